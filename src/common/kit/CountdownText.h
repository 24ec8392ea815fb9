#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/time/DateTime.h"

namespace engine {
class Text;
}

// A countdown to a moment on the device clock, rewritten once a second while it is shown. Its text is a keyed
// template whose {0} is the time left ("new in: {0}"); at the end it shows the keyed finish text (or nothing)
// and raises OnFinished once.
class CountdownText : public engine::Component {
public:
    engine::Text* Text = nullptr;
    std::string TemplateKey;
    std::string FinishedKey;
    engine::Signal<> OnFinished;

    void SetTarget(engine::DateTime target);
    engine::DateTime Target() const { return target; }
    bool Finished() const;
    void Refresh();

    // "05:03", "1:02:03", "2d 03:04:05": hours and days only when there are any, each through keyed templates.
    static std::string FormatLeft(engine::TimeSpan left);

    void OnEnable() override;

private:
    engine::DateTime target;
    bool finishedRaised = false;
};
