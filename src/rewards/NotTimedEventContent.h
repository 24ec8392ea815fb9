#pragma once

#include "engine/core/Component.h"
#include "progress/TimedEventType.h"

// Everyday content that steps aside during the New Year window.
class NotTimedEventContent : public engine::Component {
public:
    TimedEventType Event = TimedEventType::NewYear;

    void OnEnable() override;
};
