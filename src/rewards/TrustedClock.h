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

    // How far the device clock may sit from the network time, either way, before it counts as moved.
    // The Date header has one-second resolution and is stamped somewhere between sending and the answer, which
    // may take up to the request timeout (20 s by default); a phone that syncs its clock is within a second, one
    // set by hand or by the carrier drifts by seconds a day and can be a few minutes off. Five minutes covers all
    // of that with room to spare, while a clock moved ahead to skip a timer gains at most five minutes on timers
    // that run for hours, and the offline reward that counts whole hours gains less than a tenth of one.
    static constexpr engine::TimeSpan Tolerance = engine::TimeSpan(0, 5, 0);
    // How long a Trusted or Tampered answer serves later callers, measured both on the device clock and on the
    // frame time since the answer arrived. A device clock that moved backwards, or ran ahead of the frames by
    // more than this, forces a new request, so a clock moved after a check can never ride on its answer.
    static constexpr engine::TimeSpan ReuseTime = engine::TimeSpan(0, 1, 0);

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
        // Device clock (as UTC) minus NetworkTime when the answer arrived; positive when the device is ahead.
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

private:
    struct Shared;
    // Answers on their way reach it only through a weak pointer, so they never write into a service that is gone.
    std::shared_ptr<Shared> shared;
};
