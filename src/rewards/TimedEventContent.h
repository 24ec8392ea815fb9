#pragma once

#include "engine/core/Component.h"
#include "progress/TimedEventType.h"

// Event content shown only while its event runs. Only New Year content is switched; Easter content stays as laid
// out.
class TimedEventContent : public engine::Component {
public:
    TimedEventType Event = TimedEventType::NewYear;
    bool NeedOnlyOneLogin = false;

    void OnEnable() override;
};
