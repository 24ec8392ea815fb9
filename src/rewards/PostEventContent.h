#pragma once

#include "engine/core/Component.h"
#include "progress/TimedEventType.h"

// What stays after the New Year for a player with candies left to exchange (3 or more).
class PostEventContent : public engine::Component {
public:
    TimedEventType Event = TimedEventType::NewYear;
    bool NeedOnlyOneLogin = false;

    void OnEnable() override;
};
