#pragma once

#include <optional>
#include <string>

// An analytics sink that can tell, before the first event, whether it is able to deliver at all.
class AnalyticsPrerequisites {
public:
    virtual ~AnalyticsPrerequisites() = default;
    // Nothing when everything is in place; otherwise the status to report.
    virtual std::optional<std::string> CheckPrerequisites() = 0;
};
