#pragma once

#include <memory>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace engine {
class World;
}

// The clock check that guards rewards paid for time away: it asks the time server (OnlineSettings::TimeServerUrl)
// for its Date header and compares that with the device clock that every game timer reads.
//
// How to use it, from a timed sequence of the component that wants to pay out:
//
//     engine::Task OflineEarnings::GetRealTime() {
//         TrustedClock::Request check = TrustedClock::Check(GetWorld());
//         co_await engine::WaitUntil([&] { return check.Done(); });
//         if (check.Result() != TrustedClock::Outcome::Trusted) {
//             co_return; // no reward; the check has already logged what went wrong
//         }
//         ... pay, still reading the device clock as every timer does ...
//     }
//
// Keep the lambda to reference captures, as above: g++ 12 destroys the captures of a lambda written inside a
// co_await expression twice.
//
// The request handle belongs to the caller and holds nothing of the caller, so it may die with its owner at any
// moment (a scene reload stops the sequence and destroys it): the answer then lands in the shared check and
// nowhere else. Callers that ask while a check is on its way share its single HTTP request. A Trusted or Tampered
// answer is handed to later callers for ReuseTime; failures are not kept, so the next caller asks again.
//
// The service is World state and keeps no scene component, so it survives every evacuation.
class TrustedClock {
public:
    enum class Outcome {
        Pending,       // the request is on its way
        Trusted,       // the device clock agrees with the network time within Tolerance
        Tampered,      // the device clock is off by more than Tolerance, ahead or behind
        NoNetwork,     // the device reported no reachability; nothing was sent
        RequestFailed, // transport error, error status or timeout (logged with "[Server] ERROR ")
        BadDate,       // the answer had no date header, or one that is not an IMF-fixdate
    };

    // How far the device clock may sit from the time server's clock, either way, before it counts as moved.
    // The skew is measured net of what the answer cannot tell (see MeasureSkew): the Date header's one-second
    // resolution and the time the request took, up to its total timeout. What is left is the device clock's error.
    // A phone that sets its clock from the network is within a second; one set by hand drifts by a second or two
    // a day, so a minute allows for weeks of that. A clock moved ahead to skip a timer gains at most this minute
    // (plus the travel allowance, if it is moved while the answer travels): a fifth of the shortest quest
    // (5 minutes), and next to nothing on the daily claim or on hours of offline gold.
    static constexpr engine::TimeSpan Tolerance = engine::TimeSpan(0, 1, 0);
    // How long a Trusted or Tampered answer serves later callers, on the frame time since it arrived. Reuse also
    // needs the device clock to have kept pace with the frames within ReusePace, so a clock moved after a check
    // never rides on its answer; a frame loop that lagged the wall clock only costs a new request.
    static constexpr engine::TimeSpan ReuseTime = engine::TimeSpan(0, 1, 0);
    static constexpr engine::TimeSpan ReusePace = engine::TimeSpan(0, 0, 1);

    struct Answer;

    // A caller's share of one check. Movable, not copyable; an empty (moved-from) handle is a programming error
    // to ask and reads as a failed request.
    class Request {
    public:
        Request() = default;
        Request(Request&&) noexcept = default;
        Request& operator=(Request&&) noexcept = default;
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;
        ~Request() = default;

        bool Done() const;
        Outcome Result() const;
        // The Date header as read, in UTC; MinValue() unless the result is Trusted or Tampered. A reused answer
        // carries the time it was read, at most ReuseTime ago.
        engine::DateTime NetworkTime() const;
        // How far the device clock is ahead of the network time (negative: behind), as MeasureSkew gives it.
        engine::TimeSpan Skew() const;

    private:
        friend class TrustedClock;
        explicit Request(std::shared_ptr<const Answer> answer) : answer(std::move(answer)) {}
        std::shared_ptr<const Answer> answer;
    };

    // Starts a check, joins the one on its way or hands out a recent answer. Without reachability it logs
    // "No internet, Aborting" and returns a finished NoNetwork handle without sending anything.
    static Request Check(engine::World& world);

    // The tamper rule on a measured skew: more than Tolerance either way.
    static bool IsTampered(engine::TimeSpan skew);
    // How far the device clock (as UTC) is ahead of the server's, from the device reading when the answer came,
    // the request's travel time and the answer's Date: the offset nearest zero that they allow, so zero whenever
    // the device clock could be right. Negative when the device is behind.
    static engine::TimeSpan MeasureSkew(engine::DateTime answeredUtc, engine::TimeSpan travel, engine::DateTime date);

private:
    struct Shared;
    // Answers on their way reach it only through a weak pointer, so they never write into a service that is gone.
    std::shared_ptr<Shared> shared;
};
