#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "progress/TimedEventType.h"

namespace engine {
class SceneObject;
}

// An event decoration of a character skin: shown while its event runs and the skin is the one worn. The skins
// call Refresh on every change of the character skin.
class SkinEventItem : public engine::Component {
public:
    std::int32_t SkinIndex = 0;
    TimedEventType Event = TimedEventType::NewYear;
    engine::SceneObject* SkinItemTarget = nullptr;

    static bool Shown(TimedEventType event, std::int32_t skinIndex);
    void Refresh();

    void OnEnable() override { Refresh(); }
};
