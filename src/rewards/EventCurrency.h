#pragma once

#include "engine/core/Component.h"
#include "progress/TimedEventType.h"

namespace engine {
class Text;
}

// The holding of an event's currency (candies, eggs), in the player's notation, kept current every frame.
class EventCurrency : public engine::Component {
public:
    TimedEventType Event = TimedEventType::NewYear;
    engine::Text* Text = nullptr;

    void Update() override;
};
