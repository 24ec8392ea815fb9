#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AnalyticsSink.h"
#include "online/AnalyticsPrerequisites.h"

namespace engine {
class World;
}

// Sends each event to the service's analytics endpoint as GET url?name=…[&param=…&value=…], over the World's
// HTTP client, fire and forget. Events wait in a bounded queue while the device is offline; when it is full the
// oldest are dropped, so a device that never goes online cannot grow its memory. A few requests are in flight
// at a time. Failures are logged under "[ANALYTICS Error] ", once until a send succeeds again.
class HttpAnalyticsSink : public engine::AnalyticsSink, public AnalyticsPrerequisites {
public:
    static constexpr std::size_t DefaultMaxQueued = 256;
    static constexpr std::size_t MaxInFlight = 4;

    HttpAnalyticsSink(std::string url, engine::World& world, std::size_t maxQueued = DefaultMaxQueued);

    void Send(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;
    void Poll() override;
    std::optional<std::string> CheckPrerequisites() override;

    std::size_t QueuedCount() const { return queue.size(); }
    std::size_t DroppedCount() const { return dropped; }
    std::size_t InFlightCount() const { return state->InFlight; }

    // The request URL for one event.
    static std::string EventUrl(const std::string& url, const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue);

private:
    // Shared with the callbacks of requests in flight, which may finish after the sink is gone.
    struct SharedState {
        std::size_t InFlight = 0;
        bool Failing = false;
    };

    std::string url;
    engine::World& world;
    std::size_t maxQueued;
    std::deque<std::string> queue;
    std::size_t dropped = 0;
    std::shared_ptr<SharedState> state = std::make_shared<SharedState>();
};
