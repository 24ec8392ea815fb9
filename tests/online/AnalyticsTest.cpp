/*
 * Checks the route of an analytics event from the Analytics facade through the sink installed in
 * the current world, and the start-up report made by AnalyticsManager. A recording sink shows what
 * the facade passes on and how it copes with exceptions. The JSON lines sink is tested against
 * temporary directories and the HTTP sink against recorded requests that the tests answer or fail
 * by hand. Sinks are owned by the world, and the fixtures keep a plain pointer to look inside
 * them. HTTP requests go out as frames run, so those tests step the world before they look at the
 * requests.
 */
#include "online/Analytics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "OnlineWorld.h"
#include "engine/core/SceneManager.h"
#include "online/AnalyticsManager.h"
#include "online/AnalyticsPrerequisites.h"
#include "online/HttpAnalyticsSink.h"
#include "online/JsonLinesAnalyticsSink.h"
#include "progress/Progress.h"

namespace {

// The defaulted comparison lets whole event lists be compared at once, order included.
struct Event {
    std::string Name, Param, Value;
    bool operator==(const Event&) const = default;
};

// Keeps what it is sent; can be told to fail like a broken service, or to report missing prerequisites.
class RecordingSink : public engine::AnalyticsSink, public AnalyticsPrerequisites {
public:
    // Two kinds of failure are needed because C++ can throw any type: one derives from
    // std::exception and carries a message, the other does not.
    enum class Failure { None, StdException, Other };

    void Send(const std::string& name, const std::string& param, const std::string& value) override {
        // Both throws come before the event is stored, so a failed send leaves Events unchanged.
        if (Fails == Failure::StdException) {
            throw std::runtime_error("service down");
        }
        if (Fails == Failure::Other) {
            // A thrown int is not caught by a handler for std::exception; the facade needs a
            // catch-all to stop it.
            throw 42;
        }
        Events.push_back({name, param, value});
    }
    // An empty optional means the prerequisites are met; otherwise the text is the reason they are
    // not.
    std::optional<std::string> CheckPrerequisites() override { return Problem; }

    std::vector<Event> Events;
    Failure Fails = Failure::None;
    std::optional<std::string> Problem;
};

class AnalyticsTest : public OnlineWorld {
protected:
    AnalyticsTest() {
        auto s = std::make_unique<RecordingSink>();
        // The pointer is taken before ownership moves to the world. Moving a unique_ptr leaves the
        // object where it is, so the pointer stays good for as long as the world keeps this sink.
        sink = s.get();
        world.SetAnalytics(std::move(s));
    }

    RecordingSink* sink = nullptr;
};

class TempDir {
public:
    // A directory of its own for each test, so files from parallel or earlier runs can't mix. If
    // creation fails the constructor throws and the destructor doesn't run, so nothing is removed.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "deepdig-analytics-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's writable
        // buffer, and pattern holds the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, as an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Binary mode keeps line endings as they are on disk, which matters for exact comparison. A file
// that can't be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// LogFunnel is LogEvent with "Funnel_" put before the name. A missing parameter and value reach
// the sink as empty strings, and the log line carries the name alone.
TEST_F(AnalyticsTest, FacadeNamesEventsAndLogsEachOne) {
    Analytics::LogEvent("AD_X2_Offine");
    Analytics::LogFunnel("Tutorial_1");
    Analytics::LogEvent("AD_Shop_Money", "place", "shop");
    EXPECT_EQ(sink->Events,
              (std::vector<Event>{
                  {"AD_X2_Offine", "", ""}, {"Funnel_Tutorial_1", "", ""}, {"AD_Shop_Money", "place", "shop"}}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"[ANALYTICS] AD_X2_Offine", "[ANALYTICS] Funnel_Tutorial_1",
                                               "[ANALYTICS] AD_Shop_Money"}));
}

TEST_F(AnalyticsTest, AFailingServiceNeverReachesTheCaller) {
    sink->Fails = RecordingSink::Failure::StdException;
    EXPECT_NO_THROW(Analytics::LogFunnel("Prestige_Done"));
    sink->Fails = RecordingSink::Failure::Other;
    EXPECT_NO_THROW(Analytics::LogEvent("AD_Gift_Gems"));
    // The event's own line stands before its error, so the log names the event that failed. A
    // std::exception gives its message; anything else becomes "unknown failure".
    EXPECT_EQ(Log(), (std::vector<std::string>{"[ANALYTICS] Funnel_Prestige_Done", "[ANALYTICS Error] service down",
                                               "[ANALYTICS] AD_Gift_Gems", "[ANALYTICS Error] unknown failure"}));
}

// The steps get coarser with progress. Before prestige, level 35 counts with a best of 300 but no
// longer with 301. After prestige, 100 and 200 count while 25, 35 and 150 do not. Levels between
// steps, such as 36, 55 or 325, are not reported.
TEST(AnalyticsFunnel, LevelsThatReportAFunnelStep) {
    struct Case {
        std::int32_t Level;
        bool DonePrestige;
        std::int32_t TopScore;
        bool Reported;
    };
    const Case cases[] = {
        {10, false, 10, true},    {15, false, 15, true},   {25, false, 25, true},   {35, false, 35, true},
        {36, false, 36, false},   {50, false, 50, true},   {55, false, 55, false},  {90, false, 90, true},
        {95, false, 95, false},   {125, false, 125, true}, {300, false, 300, true}, {35, true, 35, false},
        {25, true, 25, false},    {100, true, 100, true},  {200, true, 250, true},  {150, true, 150, false},
        {325, false, 325, false}, {400, false, 400, true}, {35, false, 301, false}, {35, false, 300, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Analytics::IsFunnelLevel(c.Level, c.DonePrestige, c.TopScore), c.Reported)
            << "level " << c.Level << " prestige " << c.DonePrestige << " best " << c.TopScore;
    }
}

// LogLevelFunnel takes just the level and reads the prestige flag and top score from the current
// progress record. Level 35 is therefore reported on the first call and dropped once DonePrestige
// is set, while 200 still passes.
TEST_F(AnalyticsTest, LevelFunnelReadsTheRecord) {
    auto& game = Progress::game();
    game.SetTopScoreValue(36);
    Analytics::LogLevelFunnel(35);
    Analytics::LogLevelFunnel(36);
    game.DonePrestige = true;
    Analytics::LogLevelFunnel(35);
    Analytics::LogLevelFunnel(200);
    EXPECT_EQ(sink->Events, (std::vector<Event>{{"Funnel_Level_35", "", ""}, {"Funnel_Level_200", "", ""}}));
}

TEST_F(AnalyticsTest, FirstStartReportsInitOnceAndOnlyWithNetwork) {
    struct Case {
        const char* Name;
        bool Reachable;
        std::optional<std::string> Problem;
        bool InitSent;
        bool FlagSet;
    };
    const Case cases[] = {
        {"with network", true, std::nullopt, true, true},
        {"without network the flag is still set", false, std::nullopt, false, true},
        {"prerequisites not met", true, std::string("no data directory"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        engine::World fresh;
        // The scope makes the fresh world current, so Progress::game() and the facade work on its
        // record and not on the fixture's. It is declared after the world and so ends before the
        // world is destroyed.
        engine::WorldScope freshScope(fresh);
        auto p = std::make_unique<engine::HeadlessPlatform>();
        p->SetLogSink({});
        auto* log = &p->LogLines;
        fresh.SetPlatform(std::move(p));
        fresh.SetReachability(std::make_unique<engine::FixedReachability>(c.Reachable));
        auto s = std::make_unique<RecordingSink>();
        auto* recording = s.get();
        recording->Problem = c.Problem;
        fresh.SetAnalytics(std::move(s));

        AnalyticsManager& manager = AnalyticsManager::Create();
        // The check runs as frames pass, not inside Create, so the world is stepped before Checked
        // is read.
        for (int i = 0; i < 3; ++i) {
            fresh.Step(1.0f / 60.0f);
        }
        EXPECT_TRUE(manager.Checked());
        EXPECT_EQ(manager.PrerequisitesMet(), !c.Problem.has_value());
        // The flag records that a first start was handled, not that the event was sent. Offline,
        // it is set and the event is given up; with unmet prerequisites it stays clear, so a later
        // start can still report.
        EXPECT_EQ(Progress::game().IsAnalyticsInit, c.FlagSet);
        const std::vector<Event> init{{"Funnel_Init", "", ""}};
        EXPECT_EQ(recording->Events, c.InitSent ? init : std::vector<Event>{});
        if (c.Problem) {
            EXPECT_EQ(*log,
                      std::vector<std::string>{"[ANALYTICS Error] analytics prerequisites not met: " + *c.Problem});
            // Later events still go through the facade.
            Analytics::LogEvent("AD_Booster_DPS");
            EXPECT_EQ(recording->Events.size(), 1u);
        } else {
            EXPECT_EQ(log->front(), "START ANALYTICS");
        }

        // A later start with network never reports the first start again once the flag is set.
        fresh.SetReachability(std::make_unique<engine::FixedReachability>(true));
        recording->Problem.reset();
        const std::size_t before = recording->Events.size();
        manager.Object().Destroy();
        // The step lets the destruction finish. Create returns an existing manager, so calling it
        // too early could hand back the old one, which has already made its check.
        fresh.Step(1.0f / 60.0f);
        AnalyticsManager::Create();
        for (int i = 0; i < 3; ++i) {
            fresh.Step(1.0f / 60.0f);
        }
        const bool initLater = recording->Events.size() > before;
        // Of the three cases, just the one with unmet prerequisites left the flag clear, so it
        // alone reports the first start now.
        EXPECT_EQ(initLater, !c.FlagSet);
    }
}

TEST_F(AnalyticsTest, ManagerSurvivesSceneLoads) {
    world.Scenes().RegisterScene("Level", [](engine::SceneObject&) {});
    AnalyticsManager& manager = AnalyticsManager::Create();
    // A second Create returns the same object, so callers need not check whether a manager exists.
    EXPECT_EQ(&AnalyticsManager::Create(), &manager);
    world.Scenes().LoadSceneNow("Level");
    Frames(2);
    ASSERT_TRUE(AnalyticsManager::HasInstance());
    EXPECT_EQ(AnalyticsManager::Instance(), &manager);
}

TEST(JsonLinesAnalyticsSink, EscapesTextIntoValidJson) {
    struct Case {
        std::string Text;
        std::string Json;
    };
    const Case cases[] = {
        {"Funnel_Init", R"("Funnel_Init")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"two\nlines\r\t", R"("two\nlines\r\t")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"\xE5\xA4\xAA\xE9\x83\x8E \xF0\x9F\x98\x80", "\"\xE5\xA4\xAA\xE9\x83\x8E \xF0\x9F\x98\x80\""},
        {"bad \xFF byte \xC3", "\"bad \xEF\xBF\xBD byte \xEF\xBF\xBD\""},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonLinesAnalyticsSink::JsonString(c.Text), c.Json);
    }
}

TEST_F(AnalyticsTest, JsonLinesAreAppendedAcrossRuns) {
    TempDir dir;
    {
        // The block ends the first sink before the second opens the same file, as two runs of the
        // game would. Both lines must be there afterwards, so opening doesn't empty the file.
        JsonLinesAnalyticsSink first(dir.Path(), world);
        EXPECT_FALSE(first.CheckPrerequisites().has_value());
        first.Send("Funnel_Init", "", "");
    }
    JsonLinesAnalyticsSink second(dir.Path(), world);
    second.Send("AD_Shop_Money", "where", "a \"quoted\" shop");
    EXPECT_EQ(ReadFile(dir.Path() / "analytics.jsonl"),
              "{\"time\":\"2026-12-23T12:00:00+00:00\",\"name\":\"Funnel_Init\",\"param\":\"\",\"value\":\"\"}\n"
              "{\"time\":\"2026-12-23T12:00:00+00:00\",\"name\":\"AD_Shop_Money\",\"param\":\"where\","
              "\"value\":\"a \\\"quoted\\\" shop\"}\n");
    // The events are sent straight to the sinks, past the facade, so a line in the log could come
    // just from a disk error.
    EXPECT_TRUE(Log().empty());
}

TEST_F(AnalyticsTest, JsonLinesSinkLogsDiskFailuresOnceAndNeverThrows) {
    TempDir dir;
    const auto missing = dir.Path() / "no-such-dir";
    // This local sink hides the fixture's pointer of the same name; the calls below go to the JSON
    // lines sink.
    JsonLinesAnalyticsSink sink(missing, world);
    ASSERT_TRUE(sink.CheckPrerequisites().has_value());
    EXPECT_NO_THROW(sink.Send("Funnel_Init", "", ""));
    EXPECT_NO_THROW(sink.Send("Funnel_Tutorial_1", "", ""));
    // Two failed sends leave one line, so a broken disk can't flood the log. The assertion also
    // stops the test before Log()[0] is read from an empty list.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].rfind("[ANALYTICS Error] cannot open ", 0), 0u) << Log()[0];

    // Once the disk is back, lines are written again and a later outage is reported again.
    std::filesystem::create_directory(missing);
    sink.Send("Funnel_Tutorial_2", "", "");
    EXPECT_NE(ReadFile(missing / "analytics.jsonl").find("Funnel_Tutorial_2"), std::string::npos);
    EXPECT_EQ(Log().size(), 1u);
}

// The queue limit of 3 is small enough for the offline test to overflow it with a few events.
class HttpAnalyticsSinkTest : public OnlineWorld {
protected:
    HttpAnalyticsSinkTest() {
        auto s = std::make_unique<HttpAnalyticsSink>("http://127.0.0.1:8765/analytics", world, 3);
        sink = s.get();
        world.SetAnalytics(std::move(s));
    }

    HttpAnalyticsSink* sink = nullptr;
};

TEST_F(HttpAnalyticsSinkTest, SendsEachEventWithEncodedValues) {
    Analytics::LogFunnel("Level_35");
    Analytics::LogEvent("AD_Shop_Money", "where", "gem shop & more");
    Frames(1);
    // Empty parameters are left out of the address altogether. Values are percent-encoded, so the
    // & inside the value can't be taken for the start of another parameter.
    EXPECT_EQ(Urls(), (std::vector<std::string>{"http://127.0.0.1:8765/analytics?name=Funnel_Level_35",
                                                "http://127.0.0.1:8765/analytics?name=AD_Shop_Money&param=where"
                                                "&value=gem%20shop%20%26%20more"}));
    EXPECT_EQ(http.Requests()[0].Options.TotalTimeoutSeconds, 20.0);
    EXPECT_FALSE(sink->CheckPrerequisites().has_value());
    EXPECT_TRUE(HttpAnalyticsSink("file:///tmp/x", world).CheckPrerequisites().has_value());
}

TEST_F(HttpAnalyticsSinkTest, OfflineQueueIsBoundedAndDrainsWhenOnline) {
    GetReachability().Set(false);
    // Five events meet a queue of three, so the first two are dropped and counted. Ten offline
    // frames must neither send nor lose anything more.
    for (int i = 1; i <= 5; ++i) {
        Analytics::LogFunnel("Tutorial_" + std::to_string(i));
    }
    Frames(10);
    EXPECT_TRUE((RequestCount() == 0));
    EXPECT_EQ(sink->QueuedCount(), 3u);
    EXPECT_EQ(sink->DroppedCount(), 2u);

    GetReachability().Set(true);
    Frames(1);
    // The oldest were dropped; the newest are sent in order.
    EXPECT_EQ(Urls(), (std::vector<std::string>{"http://127.0.0.1:8765/analytics?name=Funnel_Tutorial_3",
                                                "http://127.0.0.1:8765/analytics?name=Funnel_Tutorial_4",
                                                "http://127.0.0.1:8765/analytics?name=Funnel_Tutorial_5"}));
    EXPECT_EQ(sink->QueuedCount(), 0u);
}

TEST_F(HttpAnalyticsSinkTest, FewRequestsInFlightAndFailuresLoggedOncePerOutage) {
    auto big = std::make_unique<HttpAnalyticsSink>("http://127.0.0.1:8765/analytics", world, 100);
    auto* many = big.get();
    // The replacement has room for 100, so none of the ten events is dropped and the limit on open
    // requests is what holds them back. The fixture's sink pointer belongs to the replaced sink,
    // so the test uses many from here on.
    world.SetAnalytics(std::move(big));
    for (int i = 0; i < 10; ++i) {
        Analytics::LogEvent("AD_Gift_Money");
    }
    // Removes the facade's line for each event, so that what is logged afterwards comes from the
    // sink.
    GetPlatform().LogLines.clear();
    Frames(1);
    EXPECT_EQ(RequestCount(), HttpAnalyticsSink::MaxInFlight);
    EXPECT_EQ(many->InFlightCount(), HttpAnalyticsSink::MaxInFlight);

    Fail(0, "Couldn't connect to server");
    Answer(1, 500, "internal error");
    Frames(1); // both failures arrive, then the sink refills its slots
    EXPECT_EQ(Log(), std::vector<std::string>{"[ANALYTICS Error] sending an event failed: Couldn't connect to server"});
    // The first frame opened four requests; two ended, and two waiting events took their places,
    // which makes six in total.
    EXPECT_EQ(RequestCount(), 6u);

    // The success ends the outage, so the failure after it is logged as a new one. Without it, the
    // timeout would belong to the outage already reported and add no line.
    Answer(2, 200, "OK");
    Fail(3, "Timeout was reached");
    Frames(1);
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log().back(), "[ANALYTICS Error] sending an event failed: Timeout was reached");
}

} // namespace
