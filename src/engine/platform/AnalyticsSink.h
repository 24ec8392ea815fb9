#pragma once

#include <string>

namespace engine {

// Where analytics events go. A sink must never throw.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // parameterName is empty for an event without a parameter.
    virtual void Send(const std::string& name, const std::string& parameterName, const std::string& parameterValue) = 0;
    virtual void Poll() {}
};

class NullAnalyticsSink : public AnalyticsSink {
public:
    void Send(const std::string&, const std::string&, const std::string&) override {}
};

} // namespace engine
