/*
 * Maps a tier number to one of eight fixed colours and tints the marker's image with it.
 */
#include "common/kit/QualityMarker.h"

#include <algorithm>
#include <array>

#include "engine/ui/Image.h"

engine::Color QualityMarker::ColorOf(int tier) {
    static constexpr std::array<engine::Color, Tiers> Colors{{
        {0.72f, 0.72f, 0.70f, 1.0f}, // common
        {0.36f, 0.80f, 0.36f, 1.0f}, // good
        {0.30f, 0.58f, 1.00f, 1.0f}, // rare
        {0.70f, 0.38f, 0.95f, 1.0f}, // epic
        {1.00f, 0.62f, 0.16f, 1.0f}, // legendary
        {0.95f, 0.26f, 0.26f, 1.0f},
        {1.00f, 0.45f, 0.75f, 1.0f},
        {1.00f, 0.86f, 0.30f, 1.0f},
    }};
    // Tiers outside the table take the nearest end: -1 reads entry 0 and 12 reads entry 7.
    return Colors[static_cast<std::size_t>(std::clamp(tier, 0, Tiers - 1))];
}

void QualityMarker::Set(int value) {
    // Clamped here too, so that Tier() names the colour shown.
    tier = std::clamp(value, 0, Tiers - 1);
    if (Image) {
        Image->Color = ColorOf(tier);
    }
}
