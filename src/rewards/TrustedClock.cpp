#include "rewards/TrustedClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Reachability.h"
#include "engine/time/Clock.h"
#include "online/OnlineSettings.h"

namespace {

constexpr const char* ErrorPrefix = "[Server] ERROR TrustedClock: ";
constexpr const char* NoInternet = "No internet, Aborting";

// Every game timer reads the local wall clock; the check compares that very reading, taken back to UTC.
engine::DateTime DeviceUtc(const engine::Clock& clock) {
    return clock.Now() - clock.LocalOffset();
}

} // namespace

struct TrustedClock::Answer {
    Outcome Result = Outcome::Pending;
    engine::DateTime NetworkTime;
    engine::TimeSpan Skew;
    // The device clock, as UTC, when the request went out, and the longest the HTTP client lets it travel.
    engine::DateTime SentUtc;
    engine::TimeSpan MaxTravel;
};

struct TrustedClock::Shared {
    // The check on its way, which new callers join.
    std::shared_ptr<Answer> InFlight;
    // The last Trusted or Tampered answer and when it arrived, on both clocks.
    std::shared_ptr<const Answer> Last;
    engine::DateTime LastDeviceUtc;
    double LastFrameTime = 0.0;
};

namespace {

std::shared_ptr<const TrustedClock::Answer> Finished(TrustedClock::Outcome outcome) {
    auto answer = std::make_shared<TrustedClock::Answer>();
    answer->Result = outcome;
    return answer;
}

void Settle(engine::World& world, TrustedClock::Answer& answer, const engine::HttpResponse& response) {
    if (!response.Ok) {
        world.Log(ErrorPrefix + response.Error);
        answer.Result = TrustedClock::Outcome::RequestFailed;
        return;
    }
    // An error status means the address is wrong or the server is in trouble; its Date is not worth trusting.
    if (response.Status < 200 || response.Status >= 300) {
        world.Log(ErrorPrefix + std::string("HTTP status ") + std::to_string(response.Status));
        answer.Result = TrustedClock::Outcome::RequestFailed;
        return;
    }
    const auto header = response.Headers.find("date");
    if (header == response.Headers.end()) {
        world.Log(ErrorPrefix + std::string("the answer has no date header"));
        answer.Result = TrustedClock::Outcome::BadDate;
        return;
    }
    const std::optional<engine::DateTime> network = engine::DateTime::ParseHttpDate(header->second);
    if (!network) {
        // The value itself is not logged: it is text from outside, of any length.
        world.Log(ErrorPrefix + std::string("the date header is not an HTTP date"));
        answer.Result = TrustedClock::Outcome::BadDate;
        return;
    }
    answer.NetworkTime = *network;
    // The travel time is read on the device clock under test, so it is held to what the HTTP client allows: a
    // clock moved ahead while the answer travels is caught all the same.
    const engine::DateTime answeredUtc = DeviceUtc(world.GetClock());
    const engine::TimeSpan travel = std::min(answeredUtc - answer.SentUtc, answer.MaxTravel);
    answer.Skew = TrustedClock::MeasureSkew(answeredUtc, travel, *network);
    answer.Result =
        TrustedClock::IsTampered(answer.Skew) ? TrustedClock::Outcome::Tampered : TrustedClock::Outcome::Trusted;
}

} // namespace

bool TrustedClock::Request::Done() const {
    assert(answer && "an empty TrustedClock::Request was asked");
    return !answer || answer->Result != Outcome::Pending;
}

TrustedClock::Outcome TrustedClock::Request::Result() const {
    assert(answer && "an empty TrustedClock::Request was asked");
    return answer ? answer->Result : Outcome::RequestFailed;
}

engine::DateTime TrustedClock::Request::NetworkTime() const {
    return answer ? answer->NetworkTime : engine::DateTime::MinValue();
}

engine::TimeSpan TrustedClock::Request::Skew() const {
    return answer ? answer->Skew : engine::TimeSpan::Zero();
}

bool TrustedClock::IsTampered(engine::TimeSpan skew) {
    return skew.Duration() > Tolerance;
}

engine::TimeSpan TrustedClock::MeasureSkew(engine::DateTime answeredUtc, engine::TimeSpan travel,
                                           engine::DateTime date) {
    // The server stamped its Date at some instant of the travel and cut it to whole seconds, so when the answer
    // came the server's clock read at least `date` and less than date + 1 s + travel.
    if (travel < engine::TimeSpan::Zero()) {
        travel = engine::TimeSpan::Zero();
    }
    const engine::TimeSpan low = answeredUtc - (date + engine::TimeSpan(0, 0, 1) + travel);
    const engine::TimeSpan high = answeredUtc - date;
    if (low > engine::TimeSpan::Zero()) {
        return low;
    }
    if (high < engine::TimeSpan::Zero()) {
        return high;
    }
    return engine::TimeSpan::Zero();
}

TrustedClock::Request TrustedClock::Check(engine::World& world) {
    std::shared_ptr<Shared>& shared = world.State<TrustedClock>().shared;
    if (!shared) {
        shared = std::make_shared<Shared>();
    }
    if (!world.GetReachability().IsReachable()) {
        world.Log(NoInternet);
        return Request(Finished(Outcome::NoNetwork));
    }
    if (shared->InFlight) {
        return Request(shared->InFlight);
    }
    if (shared->Last) {
        const double byDevice = (DeviceUtc(world.GetClock()) - shared->LastDeviceUtc).TotalSeconds();
        const double byFrames = world.Time().UnscaledTime - shared->LastFrameTime;
        if (byFrames >= 0.0 && byFrames <= ReuseTime.TotalSeconds() &&
            std::abs(byDevice - byFrames) <= ReusePace.TotalSeconds()) {
            return Request(shared->Last);
        }
        shared->Last.reset();
    }

    auto answer = std::make_shared<Answer>();
    shared->InFlight = answer;
    const OnlineSettings& settings = world.State<OnlineSettings>();
    engine::HttpRequestOptions options;
    options.ConnectTimeoutSeconds = settings.ConnectTimeoutSeconds;
    options.TotalTimeoutSeconds = settings.TotalTimeoutSeconds;
    answer->SentUtc = DeviceUtc(world.GetClock());
    answer->MaxTravel = engine::TimeSpan::FromSeconds(options.TotalTimeoutSeconds);
    // The World owns the HTTP client and callbacks run only inside its Poll, so the World outlives this callback.
    // The service may not: it is reached only through a weak pointer.
    std::weak_ptr<Shared> weak = shared;
    world.Http().Get(settings.TimeServerUrl, options, [&world, weak, answer](const engine::HttpResponse& response) {
        Settle(world, *answer, response);
        const std::shared_ptr<Shared> owner = weak.lock();
        if (!owner) {
            return;
        }
        if (owner->InFlight == answer) {
            owner->InFlight.reset();
        }
        if (answer->Result == Outcome::Trusted || answer->Result == Outcome::Tampered) {
            owner->Last = answer;
            owner->LastDeviceUtc = DeviceUtc(world.GetClock());
            owner->LastFrameTime = world.Time().UnscaledTime;
        }
    });
    return Request(answer);
}
