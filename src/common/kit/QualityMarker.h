#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {
class Image;
}

// The coloured mark of a quality tier, the same colours wherever tiers show: grey, green, blue, purple, orange,
// then red, pink and gold for the tiers only mercenaries reach.
class QualityMarker : public engine::Component {
public:
    static constexpr int Tiers = 8;

    engine::Image* Image = nullptr;

    static engine::Color ColorOf(int tier);
    void Set(int tier);
    int Tier() const { return tier; }

private:
    int tier = 0;
};
