/*
 * Turns events into GET requests in two stages. Send only builds the URL and queues it; Poll later
 * starts the requests, so nothing leaves the queue for the network without it. The callbacks
 * report back through SharedState, which holds the in-flight count that limits Poll and the flag
 * that keeps repeated failures out of the log.
 */
#include "online/HttpAnalyticsSink.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Reachability.h"
#include "engine/text/PercentEncoding.h"
#include "online/Analytics.h"
#include "online/OnlineSettings.h"

// A limit of 0 becomes 1; with 0, Send would call pop_front on an empty queue.
HttpAnalyticsSink::HttpAnalyticsSink(std::string u, engine::World& w, std::size_t max)
    : url(std::move(u)), world(w), maxQueued(max == 0 ? 1 : max) {}

std::string HttpAnalyticsSink::EventUrl(const std::string& url, const std::string& name,
                                        const std::string& parameterName, const std::string& parameterValue) {
    // A base URL that already has a query is extended: "u?k=1" continues with "&name=", plain "u"
    // with "?name=".
    std::string out = url + (url.find('?') == std::string::npos ? "?" : "&");
    out += "name=" + engine::PercentEncode(name);
    if (!parameterName.empty()) {
        out += "&param=" + engine::PercentEncode(parameterName) + "&value=" + engine::PercentEncode(parameterValue);
    }
    return out;
}

void HttpAnalyticsSink::Send(const std::string& name, const std::string& parameterName,
                             const std::string& parameterValue) {
    try {
        if (queue.size() >= maxQueued) {
            queue.pop_front();
            ++dropped;
        }
        queue.push_back(EventUrl(url, name, parameterName, parameterValue));
    } catch (const std::exception& error) {
        world.Log(std::string(Analytics::ErrorPrefix) + error.what());
    }
}

void HttpAnalyticsSink::Poll() {
    if (queue.empty() || !world.GetReachability().IsReachable()) {
        return;
    }
    const auto& settings = world.State<OnlineSettings>();
    engine::HttpRequestOptions options;
    options.ConnectTimeoutSeconds = settings.ConnectTimeoutSeconds;
    options.TotalTimeoutSeconds = settings.TotalTimeoutSeconds;
    options.MaxBodyBytes = 4096; // the answer is a word; nothing in it is read
    // With 1 request in flight and 10 events queued, this starts 3 and leaves 7, unless a request
    // finishes meanwhile.
    while (!queue.empty() && state->InFlight < MaxInFlight) {
        // The event leaves the queue before its result is known, so a failed request is not
        // repeated.
        std::string next = std::move(queue.front());
        queue.pop_front();
        // Counted before the call, so that even a callback run at once finds a count it can lower.
        ++state->InFlight;
        // The callback holds the state weakly: once the sink is gone, lock gives null and the
        // World pointer is not touched either.
        std::weak_ptr<SharedState> shared = state;
        engine::World* owner = &world;
        world.Http().Get(next, options, [shared, owner](const engine::HttpResponse& response) {
            auto s = shared.lock();
            if (!s) {
                return;
            }
            --s->InFlight;
            // A completed transfer with a status such as 404 is a failure too.
            const bool ok = response.Ok && response.Status >= 200 && response.Status < 300;
            if (ok) {
                s->Failing = false;
            } else if (!s->Failing) {
                s->Failing = true;
                try {
                    owner->Log(std::string(Analytics::ErrorPrefix) + "sending an event failed: " +
                               (response.Ok ? "HTTP status " + std::to_string(response.Status) : response.Error));
                } catch (...) {
                }
            }
        });
    }
}

std::optional<std::string> HttpAnalyticsSink::CheckPrerequisites() {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        return "the analytics URL \"" + url + "\" is not an http(s) URL";
    }
    return std::nullopt;
}
