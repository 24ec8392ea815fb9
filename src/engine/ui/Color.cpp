/*
 * Turns float channels into bytes: each is capped at 1, scaled by 255 and rounded, so 0.5 becomes
 * 128.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) { // NaN and negatives
        return 0;
    }
    return static_cast<std::uint8_t>(std::nearbyint(std::min(v, 1.0f) * 255.0f));
}
} // namespace

Color32 Color::ToColor32() const {
    return Color32{ToByte(R), ToByte(G), ToByte(B), ToByte(A)};
}

} // namespace engine
