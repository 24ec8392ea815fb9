// The clock check: its rules over the fake HTTP client, then the real HTTP client against the real
// deepdig-leaderboard service's Date header and against peers that are down, hung or wrong.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/net/LocalHttpServer.h"
#include "engine/time/SystemClock.h"
#include "online/LiveWorld.h"
#include "online/OnlineSettings.h"
#include "rewards/TrustedClock.h"
#include "scenes/BuildSettings.h"
#include "support/GameWorldFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Outcome = TrustedClock::Outcome;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// Outcome grows; "?" is reached only for a value without a case.
const char* Name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Pending:
        return "Pending";
    case Outcome::Trusted:
        return "Trusted";
    case Outcome::Tampered:
        return "Tampered";
    case Outcome::NoNetwork:
        return "NoNetwork";
    case Outcome::RequestFailed:
        return "RequestFailed";
    case Outcome::BadDate:
        return "BadDate";
    }
    return "?";
}

// A component that checks the clock the way the reward features do, from its own timed sequence.
class ClockUser : public engine::Component {
public:
    // Stays Pending until Run has seen the check finish, so a test can tell "not yet answered"
    // from any real result.
    Outcome Seen = Outcome::Pending;

    void Begin() { StartCoroutine(Run()); }

private:
    // The handle is a local of the coroutine, so it lives across the wait and the lambda may hold
    // it by reference. If the sequence is dropped while waiting, the handle goes with it and Seen
    // is not written.
    engine::Task Run() {
        TrustedClock::Request check = TrustedClock::Check(GetWorld());
        co_await engine::WaitUntil([&] { return check.Done(); });
        Seen = check.Result();
    }
};

class TrustedClockTest : public GameWorldFixture {
protected:
    // Puts a known address in the settings before any test body runs; the tests compare it with
    // the URL of the recorded request.
    TrustedClockTest() {
        GetWorld().State<OnlineSettings>().TimeServerUrl = "http://time.test/";
        // Most cases want the device reading to stay put while the answer travels.
        GetClock().SetFollowFrames(false);
    }

    // Now() is the local reading, so the zone offset has to come off before it can be compared
    // with a Date header: 21:00 in a zone 9 h east is 12:00 UTC.
    DateTime DeviceUtc() { return GetClock().Now() - GetClock().LocalOffset(); }

    // Answers every open request with a Date header and lets one frame deliver it.
    void AnswerDate(const std::string& date, long status = 200) {
        Http().RespondAll(status, "ok", {{"Date", date}});
        RunFrames(1);
    }
    // An HTTP date holds whole seconds only, so any fraction in utc is lost on the way into the
    // header.
    void AnswerDate(DateTime utc) { AnswerDate(utc.ToHttpDate()); }

    std::size_t RequestCount() { return Http().Requests().size(); }
};

// With no travel time the true time lies between Date and Date + 1 s, and the skew is the distance
// of the device reading outside that span. At 61.5 s ahead it is 60.5 s, past the minute; at 61 s
// it is exactly 60 s, which still passes. Behind the Date nothing is taken off, so 60.5 s behind
// counts in full.
TEST_F(TrustedClockTest, ToleranceIsAMinuteEitherWayOnTheDeviceClockTakenToUtc) {
    const DateTime network(2026, 12, 23, 12, 0, 0);
    struct Case {
        const char* Name;
        DateTime DeviceLocal;
        TimeSpan Offset;
        Outcome Expected;
        TimeSpan Skew;
    };
    // The same nine hours serve three rows: taken off a local reading they give no skew, read as
    // zone 0 they give 9 h less the one second, and taken off a clock already at UTC they give -9
    // h.
    const TimeSpan nine(9, 0, 0);
    // The device reading stands still while the answer travels, so only the Date's own second is allowed for.
    const Case cases[] = {
        {"in step", network, {}, Outcome::Trusted, TimeSpan()},
        {"within the Date's second", network.AddMilliseconds(900), {}, Outcome::Trusted, TimeSpan()},
        {"61 s ahead", network.AddSeconds(61), {}, Outcome::Trusted, TimeSpan(0, 1, 0)},
        {"61.5 s ahead", network.AddMilliseconds(61'500), {}, Outcome::Tampered, TimeSpan::FromSeconds(60.5)},
        {"62 s ahead", network.AddSeconds(62), {}, Outcome::Tampered, TimeSpan(0, 1, 1)},
        {"60 s behind", network.AddSeconds(-60), {}, Outcome::Trusted, -TimeSpan(0, 1, 0)},
        {"60.5 s behind", network.AddMilliseconds(-60'500), {}, Outcome::Tampered, -TimeSpan::FromSeconds(60.5)},
        {"moved a day ahead", network.AddDays(1), {}, Outcome::Tampered, TimeSpan(0, 23, 59, 59)},
        {"local time of a zone 9 h east", network + nine, nine, Outcome::Trusted, TimeSpan()},
        {"that reading in zone 0", network + nine, {}, Outcome::Tampered, TimeSpan(8, 59, 59)},
        {"zone 9 h east, clock set to UTC", network, nine, Outcome::Tampered, -nine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh World for each row: the answer of one row must not be reused by the next.
        engine::World world;
        engine::WorldScope scope(world);
        auto clock = std::make_unique<engine::ManualClock>(c.DeviceLocal);
        clock->SetFollowFrames(false);
        clock->SetLocalOffset(c.Offset);
        world.SetClock(std::move(clock));
        auto http = std::make_unique<FakeHttpClient>();
        // The World takes ownership of the client below, so the reference has to be taken before
        // the move; it stays valid as long as the World keeps this client.
        FakeHttpClient& fake = *http;
        world.SetHttp(std::move(http));

        // The check stays Pending until a frame has run after the answer, hence the two
        // expectations before RespondAll and the Step after it.
        TrustedClock::Request check = TrustedClock::Check(world);
        EXPECT_FALSE(check.Done());
        EXPECT_EQ(check.Result(), Outcome::Pending);
        fake.RespondAll(200, "", {{"Date", network.ToHttpDate()}});
        world.Step(FrameSeconds);
        ASSERT_TRUE(check.Done());
        EXPECT_EQ(check.Result(), c.Expected) << Name(check.Result());
        EXPECT_EQ(check.Skew(), c.Skew) << check.Skew().TotalSeconds();
        // NetworkTime is the Date as sent, without the allowance for its second or the travel
        // time.
        EXPECT_EQ(check.NetworkTime(), network);
        // Feeds the expected skew straight into the limit test, so the static rule and the outcome
        // of a whole check can't drift apart.
        EXPECT_EQ(TrustedClock::IsTampered(c.Skew), c.Expected == Outcome::Tampered);
    }
}

// The server may have stamped the Date at any moment of the trip, so the device reading at arrival
// may run ahead of it by the travel time plus one second. With 85 s between them and 15 s of
// travel, 85 - 15 - 1 leaves 69 s. A reading behind the Date gets no allowance: -55 s stays -55 s.
TEST_F(TrustedClockTest, TheSkewAllowsForTheTimeTheAnswerTook) {
    const DateTime date(2026, 12, 23, 12, 0, 0);
    struct Case {
        const char* Name;
        DateTime Answered;
        TimeSpan Travel;
        TimeSpan Skew;
    };
    const TimeSpan fifteen(0, 0, 15);
    const Case cases[] = {
        {"in step, stamped as it was sent", date + fifteen, fifteen, TimeSpan()},
        {"in step, stamped as it was answered", date, fifteen, TimeSpan()},
        {"70 s ahead", date + TimeSpan(0, 1, 25), fifteen, TimeSpan(0, 1, 9)},
        {"70 s behind", date - TimeSpan(0, 0, 55), fifteen, -TimeSpan(0, 0, 55)},
        {"a travel time below zero counts as none", date.AddSeconds(62), -fifteen, TimeSpan(0, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // In the last row a travel time of -15 s is raised to zero, so 62 s ahead gives 62 - 0 - 1
        // = 61 s. Adding the 15 s instead would make the device look worse than it is.
        EXPECT_EQ(TrustedClock::MeasureSkew(c.Answered, c.Travel, date), c.Skew);
    }

    // Through the service: a device 50 s ahead whose answer took 15 s is still trusted, ...
    GetClock().SetFollowFrames(true);
    // The device clock now follows the frames, so the 15 s run below count as travel. At arrival
    // the device is about 65 s ahead of the stamp; less 15 s and 1 s that is about 49 s, while
    // without the travel allowance it would be over the minute.
    TrustedClock::Request slow = TrustedClock::Check(GetWorld());
    const DateTime stamped = DeviceUtc().AddSeconds(-50);
    RunSeconds(15.0);
    AnswerDate(stamped);
    EXPECT_EQ(slow.Result(), Outcome::Trusted) << slow.Skew().TotalSeconds();

    // ... but a clock moved ahead while the answer travels gets no more than the request's timeout (20 s) for it.
    GetClock().SetFollowFrames(false);
    // The jump of an hour also keeps the answer of the slow check from being reused, so the next
    // Check sends a request of its own.
    GetClock().SetNow(StartTime() + TimeSpan(1, 0, 0));
    TrustedClock::Request moved = TrustedClock::Check(GetWorld());
    const DateTime sent = DeviceUtc();
    // The device clock claims a trip of two hours. Only 20 s of it are allowed, so the skew is
    // 7200 - 20 - 1 = 7179 s, or 1:59:39. Without that cap the move would hide itself as travel
    // time.
    GetClock().Advance(TimeSpan(2, 0, 0));
    AnswerDate(sent);
    EXPECT_EQ(moved.Result(), Outcome::Tampered);
    EXPECT_EQ(moved.Skew(), TimeSpan(1, 59, 39));
}

TEST_F(TrustedClockTest, AsksTheTimeServerOnceWithTheConfiguredTimeouts) {
    // The settings are changed before Check because the request goes out within that call, as the
    // count of one with no frame run shows.
    GetWorld().State<OnlineSettings>().ConnectTimeoutSeconds = 3;
    GetWorld().State<OnlineSettings>().TotalTimeoutSeconds = 4;
    TrustedClock::Request check = TrustedClock::Check(GetWorld());
    ASSERT_EQ(RequestCount(), 1u);
    EXPECT_EQ(Http().Requests()[0].Url, "http://time.test/");
    EXPECT_EQ(Http().Requests()[0].Options.ConnectTimeoutSeconds, 3.0);
    EXPECT_EQ(Http().Requests()[0].Options.TotalTimeoutSeconds, 4.0);
    AnswerDate(DeviceUtc());
    EXPECT_EQ(check.Result(), Outcome::Trusted);
}

TEST_F(TrustedClockTest, TheTimeServerComesFromTheBuildSettings) {
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(BuildSettings::Parse("[time]\nserver_url = \"https://clock.example/now\"\n"
                                     "[network]\ntotal_timeout_seconds = 6\n",
                                     "t.toml", settings, error))
        << error;
    // Install comes after the fixture's constructor and so replaces the test address set there;
    // the request must carry the values of the parsed text.
    settings.Install(GetWorld());
    TrustedClock::Request check = TrustedClock::Check(GetWorld());
    ASSERT_EQ(RequestCount(), 1u);
    EXPECT_EQ(Http().Requests()[0].Url, "https://clock.example/now");
    EXPECT_EQ(Http().Requests()[0].Options.TotalTimeoutSeconds, 6.0);
}

// Only the fixed form "Wed, 23 Dec 2026 12:00:00 GMT" is accepted, and its weekday must fit the
// date: 23 December 2026 is a Wednesday, so "Thu" is refused.
TEST_F(TrustedClockTest, AMissingOrUnreadableDateIsABadDate) {
    const DateTime now = DeviceUtc();
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Headers;
    };
    const Case cases[] = {
        {"no date header", {{"Server", "x"}}},
        {"empty", {{"Date", ""}}},
        {"garbage", {{"Date", "yesterday, about noon"}}},
        {"very long", {{"Date", std::string(100'000, 'x')}}},
        {"RFC 850 form", {{"Date", "Wednesday, 23-Dec-26 12:00:00 GMT"}}},
        {"asctime form", {{"Date", "Wed Dec 23 12:00:00 2026"}}},
        {"ISO 8601", {{"Date", "2026-12-23T12:00:00Z"}}},
        {"another zone", {{"Date", "Wed, 23 Dec 2026 12:00:00 +0000"}}},
        {"wrong weekday", {{"Date", "Thu, 23 Dec 2026 12:00:00 GMT"}}},
        {"no such day", {{"Date", "Thu, 31 Feb 2026 12:00:00 GMT"}}},
        {"one digit day", {{"Date", "Wed, 3 Dec 2026 12:00:00 GMT"}}},
    };
    // Ties the rows to the device's own time. Several of them spell this very instant in another
    // form, so a more lenient parser would report Trusted and fail the row instead of passing
    // unnoticed.
    ASSERT_EQ(now.ToHttpDate(), "Wed, 23 Dec 2026 12:00:00 GMT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The responder holds the row by reference, so it is replaced on each pass, and no check
        // is made after the loop ends.
        Http().SetResponder([&](const std::string&) {
            engine::HttpResponse response;
            response.Ok = true;
            response.Status = 200;
            response.Headers = c.Headers;
            return std::optional<engine::HttpResponse>(response);
        });
        // Counting from here proves that each bad answer logs exactly one line, whatever earlier
        // rows have logged.
        const std::size_t logged = LogLines().size();
        TrustedClock::Request check = TrustedClock::Check(GetWorld());
        RunFrames(1);
        ASSERT_TRUE(check.Done());
        EXPECT_EQ(check.Result(), Outcome::BadDate) << Name(check.Result());
        // MinValue stands for "no network time known"; a caller must look at the outcome before it
        // uses NetworkTime.
        EXPECT_EQ(check.NetworkTime(), DateTime::MinValue());
        ASSERT_EQ(LogLines().size(), logged + 1);
        EXPECT_EQ(LogLines().back().rfind("[Server] ERROR TrustedClock: ", 0), 0u) << LogLines().back();
    }
    // Nothing was kept from a bad answer: every check asked again.
    EXPECT_EQ(RequestCount(), std::size(cases));
}

// A transport error is logged with the client's own text, an HTTP error with its status number.
// Both end as RequestFailed.
TEST_F(TrustedClockTest, TransportErrorsAndErrorStatusesFailTheRequestAndAreLogged) {
    TrustedClock::Request refused = TrustedClock::Check(GetWorld());
    Http().FailAll("Couldn't connect to server");
    RunFrames(1);
    EXPECT_EQ(refused.Result(), Outcome::RequestFailed);
    EXPECT_EQ(LogLines().back(), "[Server] ERROR TrustedClock: Couldn't connect to server");

    // A failure is not kept: the next caller asks again. An error page carries a Date, but no trust.
    TrustedClock::Request broken = TrustedClock::Check(GetWorld());
    EXPECT_EQ(RequestCount(), 2u);
    // The Date matches the device clock exactly, so only the status can turn this answer down;
    // NetworkTime stays at MinValue although the header is readable.
    AnswerDate(DeviceUtc().ToHttpDate(), 503);
    EXPECT_EQ(broken.Result(), Outcome::RequestFailed);
    EXPECT_EQ(LogLines().back(), "[Server] ERROR TrustedClock: HTTP status 503");
    EXPECT_EQ(broken.NetworkTime(), DateTime::MinValue());
}

// Without reachability the check is finished when Check returns, with no frame run, so callers
// must be ready for a handle that is Done from the start.
TEST_F(TrustedClockTest, WithoutReachabilityNothingIsSent) {
    GetReachability().Set(false);
    TrustedClock::Request check = TrustedClock::Check(GetWorld());
    EXPECT_TRUE(check.Done());
    EXPECT_EQ(check.Result(), Outcome::NoNetwork);
    EXPECT_EQ(RequestCount(), 0u);
    EXPECT_EQ(LogLinesWith("No internet, Aborting").size(), 1u);

    GetReachability().Set(true);
    // NoNetwork is not kept either: once reachability is back, the next check sends its request.
    TrustedClock::Request again = TrustedClock::Check(GetWorld());
    EXPECT_EQ(RequestCount(), 1u);
}

// The second caller joins three frames into the first one's request, and one answer finishes both
// handles with the same skew.
TEST_F(TrustedClockTest, CallersAtOnceShareOneRequestAndLaterOnesReuseTheAnswer) {
    TrustedClock::Request first = TrustedClock::Check(GetWorld());
    RunFrames(3);
    TrustedClock::Request second = TrustedClock::Check(GetWorld());
    EXPECT_EQ(RequestCount(), 1u);
    AnswerDate(DeviceUtc().AddSeconds(-10));
    // Goes over pointers so that the two handles themselves are looked at, not copies of them.
    for (const TrustedClock::Request* check : {&first, &second}) {
        ASSERT_TRUE(check->Done());
        EXPECT_EQ(check->Result(), Outcome::Trusted);
        EXPECT_EQ(check->Skew(), TimeSpan(0, 0, 9)); // the Date may have been stamped up to a second late
    }

    // A minute on both clocks still reuses the answer, finished at once.
    GetClock().SetFollowFrames(true);
    RunSeconds(59.0);
    TrustedClock::Request third = TrustedClock::Check(GetWorld());
    EXPECT_TRUE(third.Done());
    EXPECT_EQ(third.Result(), Outcome::Trusted);
    // The skew is the one measured when the answer came, not worked out anew, so it is still 10 -
    // 1 = 9 s after 59 s.
    EXPECT_EQ(third.Skew(), TimeSpan(0, 0, 9));
    EXPECT_EQ(RequestCount(), 1u);

    // Brings the age of the answer to about 60.5 s, past the minute for which it may be reused.
    RunSeconds(1.5);
    TrustedClock::Request fourth = TrustedClock::Check(GetWorld());
    EXPECT_FALSE(fourth.Done());
    EXPECT_EQ(RequestCount(), 2u);
}

// An answer is reused only while the device clock and the frame time have moved on by the same
// amount since it came. Either one moving alone forces a new request, even where the fresh answer
// turns out to be Trusted again.
TEST_F(TrustedClockTest, AClockMovedAfterACheckNeverRidesOnItsAnswer) {
    struct Case {
        const char* Name;
        TimeSpan DeviceMove;
        double FrameSecondsPassed;
        Outcome Fresh;
    };
    // Each comes well within ReuseTime of the answer, and each forces a new request all the same.
    const Case cases[] = {
        {"moved two hours ahead", TimeSpan(2, 0, 0), 0.0, Outcome::Tampered},
        {"moved five seconds ahead", TimeSpan(0, 0, 5), 0.0, Outcome::Trusted},
        {"moved five seconds back", -TimeSpan(0, 0, 5), 0.0, Outcome::Trusted},
        {"stopped while the game ran ten seconds", TimeSpan(), 10.0, Outcome::Trusted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::World world;
        engine::WorldScope scope(world);
        const DateTime start(2026, 12, 23, 12, 0, 0);
        auto clock = std::make_unique<engine::ManualClock>(start);
        engine::ManualClock& device = *clock;
        clock->SetFollowFrames(false);
        world.SetClock(std::move(clock));
        auto http = std::make_unique<FakeHttpClient>();
        FakeHttpClient& fake = *http;
        world.SetHttp(std::move(http));

        TrustedClock::Request first = TrustedClock::Check(world);
        // The header name is in lower case here and capitalised in other tests; HTTP header names
        // don't depend on case, so both must be found.
        fake.RespondAll(200, "", {{"date", start.ToHttpDate()}});
        world.Step(FrameSeconds);
        ASSERT_EQ(first.Result(), Outcome::Trusted);

        // Moves the device clock without running frames; the loop below does the opposite. For the
        // ten second row it makes 20 steps of 0.5 s while the device clock stands still.
        device.Advance(c.DeviceMove);
        for (double t = 0; t < c.FrameSecondsPassed; t += 0.5) {
            world.Step(0.5f);
        }
        TrustedClock::Request second = TrustedClock::Check(world);
        ASSERT_FALSE(second.Done());
        ASSERT_EQ(fake.Requests().size(), 2u);
        // The server's time follows the frames, not the device. The stopped clock is therefore 10
        // s behind and the five second moves give at most 5 s of skew, all within the minute; two
        // hours ahead is Tampered.
        const DateTime networkNow = start + TimeSpan::FromSeconds(c.FrameSecondsPassed);
        fake.RespondAll(200, "", {{"date", networkNow.ToHttpDate()}});
        world.Step(FrameSeconds);
        EXPECT_EQ(second.Result(), c.Fresh) << Name(second.Result());
    }
}

// One request serves two components and a handle that is let go at once. Neither the early drop
// nor the loss of a component may cancel it for the one still waiting.
TEST_F(TrustedClockTest, AHandleDroppedMidFlightIsSafeAndItsAnswerStillServes) {
    auto& scene = GetWorld().Scenes().ActiveRoot();
    engine::SceneObject& leaving = scene.CreateChild("Leaving");
    ClockUser& gone = leaving.AddComponent<ClockUser>();
    engine::SceneObject& staying = scene.CreateChild("Staying");
    ClockUser& stays = staying.AddComponent<ClockUser>();
    gone.Begin();
    stays.Begin();
    { TrustedClock::Request dropped = TrustedClock::Check(GetWorld()); }
    RunFrames(2);
    EXPECT_EQ(RequestCount(), 1u);

    // The owner goes away, as a scene reload takes every component, while the request is on its way.
    leaving.Destroy();
    RunFrames(2);
    AnswerDate(DeviceUtc());
    // A further frame, so that the waiting sequence can notice Done and store its result whether
    // it ran before or after the delivery in the last one.
    RunFrames(1);
    EXPECT_EQ(stays.Seen, Outcome::Trusted) << Name(stays.Seen);

    TrustedClock::Request later = TrustedClock::Check(GetWorld());
    EXPECT_EQ(later.Result(), Outcome::Trusted);
    EXPECT_EQ(RequestCount(), 1u);
}

// The World and its HTTP client are destroyed with the request still open. The handle must then
// neither reach into them nor claim a result, so it stays unfinished.
TEST_F(TrustedClockTest, AHandleMayOutliveItsWorld) {
    std::optional<TrustedClock::Request> check;
    {
        engine::World world;
        world.SetHttp(std::make_unique<FakeHttpClient>());
        check = TrustedClock::Check(world);
    }
    EXPECT_FALSE(check->Done());
}

// The real HTTP client against real peers on 127.0.0.1.

std::string LeaderboardBinary() {
#ifdef DEEPDIG_LEADERBOARD_BIN
    return DEEPDIG_LEADERBOARD_BIN;
#else
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto sibling = self.parent_path().parent_path() / "server" / "deepdig-leaderboard";
    return !ec && access(sibling.c_str(), X_OK) == 0 ? sibling.string() : std::string();
#endif
}

class TrustedClockLive : public testing::Test {
protected:
    // These cases run on real time, so the device clock is the system's own, and the timeouts
    // bound how long a failing peer can hold up a test.
    TrustedClockLive() {
        live.World.SetClock(std::make_unique<engine::SystemClock>());
        auto& settings = live.World.State<OnlineSettings>();
        settings.ConnectTimeoutSeconds = 5;
        settings.TotalTimeoutSeconds = 10;
    }

    void Use(const std::string& url) { live.World.State<OnlineSettings>().TimeServerUrl = url; }

    // A failed wait is recorded but doesn't stop the test; the handle comes back all the same, and
    // the caller's check of the outcome then shows Pending.
    TrustedClock::Request CheckAndWait() {
        TrustedClock::Request check = TrustedClock::Check(live.World);
        EXPECT_TRUE(live.RunUntil([&] { return check.Done(); })) << "the check never finished";
        return check;
    }

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const std::string& line : live.Log()) {
            // rfind with position 0 tries only the start of the line, which makes it a prefix
            // test.
            if (line.rfind("[Server] ERROR TrustedClock: ", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    LiveWorld live{"http://127.0.0.1:1/leaderboard/"};
};

TEST_F(TrustedClockLive, TheLeaderboardServiceDateIsTrustedAndAClockMovedAheadIsNot) {
    if (LeaderboardBinary().empty()) {
        GTEST_SKIP() << "the deepdig-leaderboard executable was not found: build the target deepdig-leaderboard";
    }
    // Declared before the service so that it is destroyed after it: the database and the log lie
    // in this directory while the process runs.
    TempDir dir;
    ChildProcess service(LeaderboardBinary(),
                         {"--listen", "127.0.0.1", "--port", "0", "--db", (dir / "leaderboard.db").string()},
                         {"DEEPDIG_WRITE_KEY=clock-test"}, (dir / "service.log").string());
    const auto line = service.ReadLine(std::chrono::seconds(20));
    const std::string prefix = "listening on 127.0.0.1:";
    ASSERT_TRUE(line && line->rfind(prefix, 0) == 0) << "the service did not start: " << line.value_or("");
    Use("http://127.0.0.1:" + line->substr(prefix.size()) + "/");

    TrustedClock::Request check = CheckAndWait();
    EXPECT_EQ(check.Result(), Outcome::Trusted) << Name(check.Result()) << ", skew " << check.Skew().TotalSeconds();
    // Shows that a real date was read from the header, since a failed check leaves MinValue here.
    EXPECT_GT(check.NetworkTime(), DateTime(2020, 1, 1));
    EXPECT_TRUE(ErrorLines().empty());

    // The same service seen from a device whose clock was moved two hours ahead, local time in zone +01:00.
    auto moved = std::make_unique<engine::ManualClock>();
    moved->SetFollowFrames(false);
    moved->SetLocalOffset(TimeSpan(1, 0, 0));
    // The clock holds local time: UTC + 3 h less the offset of 1 h puts the device 2 h ahead. That
    // jump also rules out reuse of the first answer.
    moved->SetNow(engine::SystemClock().UtcNow() + TimeSpan(3, 0, 0));
    live.World.SetClock(std::move(moved));
    TrustedClock::Request cheat = CheckAndWait();
    EXPECT_EQ(cheat.Result(), Outcome::Tampered) << Name(cheat.Result());
    // The bounds leave a minute on either side for the Date's second, the travel time and the real
    // time that passes while the manual clock stands still.
    EXPECT_GT(cheat.Skew(), TimeSpan(1, 59, 0));
    EXPECT_LT(cheat.Skew(), TimeSpan(2, 1, 0));
}

TEST_F(TrustedClockLive, AServerThatIsDownFailsTheRequest) {
    Use("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
    TrustedClock::Request check = CheckAndWait();
    EXPECT_EQ(check.Result(), Outcome::RequestFailed) << Name(check.Result());
    ASSERT_EQ(ErrorLines().size(), 1u);
    // The first letter is left out so that "Connect" and "connect" both match.
    EXPECT_NE(ErrorLines()[0].find("onnect"), std::string::npos) << ErrorLines()[0];
}

TEST_F(TrustedClockLive, AHungServerEndsAtTheTotalTimeout) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Hang; });
    // The peer accepts the connection but doesn't answer, so the total timeout has to end the
    // request; one second, below the connect timeout of 5 s, keeps the test short.
    live.World.State<OnlineSettings>().TotalTimeoutSeconds = 1;
    Use(server.Url("/"));
    TrustedClock::Request check = CheckAndWait();
    EXPECT_EQ(check.Result(), Outcome::RequestFailed) << Name(check.Result());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("imeout"), std::string::npos) << ErrorLines()[0];
}

TEST_F(TrustedClockLive, AServerWhoseDateIsHoursOffMakesTheDeviceClockTampered) {
    LocalHttpServer server([](const std::string&) {
        // Worked out for each request, so the Date is three hours behind the moment of the answer,
        // and a correct device clock looks three hours ahead.
        const std::string date = (engine::SystemClock().UtcNow() - TimeSpan(3, 0, 0)).ToHttpDate();
        return "HTTP/1.1 200 OK\r\nDate: " + date + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    });
    Use(server.Url("/"));
    TrustedClock::Request check = CheckAndWait();
    EXPECT_EQ(check.Result(), Outcome::Tampered) << Name(check.Result());
    EXPECT_GT(check.Skew(), TimeSpan(2, 59, 0));
    EXPECT_LT(check.Skew(), TimeSpan(3, 1, 0));
    // The whole list is compared, which also shows that the check asked just once.
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/"});
}

} // namespace
