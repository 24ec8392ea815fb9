// The storage contract, run against SQLite and a real redis-server alike.
#include "RedisBackend.h"
#include "RedisProcess.h"
#include "SqliteBackend.h"
#include "StorageKind.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <map>

namespace {

// The system clock, not the steady one, because the result is compared with ReceivedAtMs, which
// counts from the epoch.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The test bodies run once per storage and reach it through the LeaderboardBackend interface, so
// what they check has to hold for both.
class BackendTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        if (GetParam() == StorageKind::Sqlite) {
            backend = std::make_unique<SqliteBackend>((dir / "board.db").string());
            return;
        }
        if (!RedisProcess::IsAvailable()) {
            // Skipping in SetUp also keeps the test body from running, which matters because
            // backend is still null here.
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        RedisBackend::Settings settings;
        settings.Port = redis->Port();
        backend = std::make_unique<RedisBackend>(settings);
    }

    void Save(const std::string& device, const std::string& name, std::int32_t score) {
        backend->SaveScore(ScoreWrite{device, name, score});
    }

    std::vector<std::string> TopDevices(int limit) {
        std::vector<std::string> devices;
        for (const auto& row : backend->GetTop(limit)) {
            devices.push_back(row.DeviceId);
        }
        return devices;
    }

    // Members are destroyed in reverse order: the backend goes first, while its server or database
    // file still exists, then the server, then the folder.
    TempDir dir;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<LeaderboardBackend> backend;
};

TEST_P(BackendTest, RanksBestFirstAndEarlierReachFirstOnTies) {
    EXPECT_TRUE(backend->GetTop(50).empty());
    // The largest 32-bit score, so that the tie-break is checked at the upper limit too. Sorted by
    // id, first-max would wrongly come ahead.
    Save("late-max", "L", 2147483647);
    Save("a", "A", 10);
    Save("b", "B", 30);
    Save("c", "C", 10);
    Save("d", "D", 5);
    Save("first-max", "F", 2147483647); // reached the top score after late-max
    // "d" reaches 10 after "a" and "c" did; re-sending an equal score keeps the original reach.
    Save("d", "D", 10);
    Save("a", "A renamed", 10);

    // The devices a, c and d all hold 10 and rank by when they got there: with the second, fourth
    // and seventh save. The repeated 10 for a changes its name but not its rank.
    EXPECT_EQ(TopDevices(50), (std::vector<std::string>{"late-max", "first-max", "b", "a", "c", "d"}));
    EXPECT_EQ(TopDevices(2), (std::vector<std::string>{"late-max", "first-max"}));
    const auto top = backend->GetTop(50);
    EXPECT_EQ(top[0].Score, 2147483647);
    EXPECT_EQ(top[3].UserName, "A renamed");

    // Tied players do not share a place: the three with 10 points stand at 4, 5 and 6.
    const std::map<std::string, std::int64_t> expected{{"late-max", 1}, {"first-max", 2}, {"b", 3},
                                                       {"a", 4},        {"c", 5},         {"d", 6}};
    for (const auto& [device, place] : expected) {
        const auto row = backend->GetPlayerWithPlace(device);
        ASSERT_TRUE(row) << device;
        EXPECT_EQ(row->Place, place) << device;
    }
    EXPECT_FALSE(backend->GetPlayerWithPlace("nobody"));
    EXPECT_FALSE(backend->GetPlayer("nobody"));
}

TEST_P(BackendTest, ScoreOnlyRisesWhileTheNameFollowsTheLatestWrite) {
    Save("dev", "Miner", 120);
    Save("dev", "Renamed", 80);
    // 80 is below 120, so the score stays while the new name is taken. The last field is the
    // place, which GetPlayer leaves at 0.
    EXPECT_EQ(backend->GetPlayer("dev"), (PlayerRow{"dev", "Renamed", 120, 0}));
    Save("dev", "Renamed", 121);
    EXPECT_EQ(backend->GetPlayer("dev")->Score, 121);
}

TEST_P(BackendTest, PlacesMatchAModelOfFiveThousandPlayers) {
    // About seven players per score, scores across several blocks of 1024 and more reaches than one block of
    // 4096 holds; then a round of raises that moves players to other scores and blocks.
    struct Model {
        std::string Device;
        std::int32_t Score;
        int Reach;
    };
    std::vector<Model> model;
    std::vector<ScoreWrite> writes;
    int reach = 0;
    for (int i = 0; i < 5000; ++i) {
        // The remainder is taken before the multiplication, so scores are 1 + 9k with k from 0 to
        // 699, at most 6292. For i = 1, 7919 % 700 = 219 gives 1972. As 7919 and 700 share no
        // factor, 700 successive values of i hit every k once, which spreads the players evenly.
        const auto score = 1 + (i * 7919) % 700 * 9;
        model.push_back({"p" + std::to_string(i), score, reach++});
        writes.push_back({model.back().Device, "Player" + std::to_string(i), score});
    }
    backend->SaveScores(writes);
    for (int i = 0; i < 5000; i += 9) {
        // Even players gain 1061, more than a block of 1024, so they surely change block. Odd ones
        // gain 9, one step of the score grid, and mostly join an existing tie, where their fresh
        // reach must put them last.
        model[i].Score += i % 2 == 0 ? 1024 + 37 : 9;
        model[i].Reach = reach++;
        Save(model[i].Device, "Raised" + std::to_string(i), model[i].Score);
    }
    // Reach values are unique, so no two players compare equal and the unstable std::sort still
    // gives one definite order.
    std::sort(model.begin(), model.end(), [](const Model& x, const Model& y) {
        return x.Score != y.Score ? x.Score > y.Score : x.Reach < y.Reach;
    });

    for (size_t place = 1; place <= model.size(); ++place) {
        const auto row = backend->GetPlayerWithPlace(model[place - 1].Device);
        ASSERT_TRUE(row);
        ASSERT_EQ(row->Place, static_cast<std::int64_t>(place)) << model[place - 1].Device;
        ASSERT_EQ(row->Score, model[place - 1].Score);
    }
    EXPECT_EQ(backend->GetPlayerWithPlace(model[1233].Device)->Place, 1234);
    const auto top = TopDevices(50);
    ASSERT_EQ(top.size(), 50u);
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i], model[i].Device) << i;
    }
}

TEST_P(BackendTest, KeepsOnlyTheLatestStatisticsLineWithItsTime) {
    EXPECT_FALSE(backend->GetStatistics("dev"));
    backend->SaveStatistics({"dev", 10, 2, "1*2*0-3=10", 600, "0_0", 0});
    const auto before = NowMs();
    // The trailing 0 stands where the receive time goes; the backend has to put its own time
    // there, between the two clock readings around this call.
    backend->SaveStatistics({"dev", 55, 7, "60*5*0-10=55.5", 1200, "12.5_3", 0});
    const auto after = NowMs();
    const auto line = backend->GetStatistics("dev");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Gems, 55);
    EXPECT_EQ(line->Weapons, 7);
    EXPECT_EQ(line->GemsDetails, "60*5*0-10=55.5");
    EXPECT_EQ(line->TimeDetails, 1200);
    EXPECT_EQ(line->PrestigeDetails, "12.5_3");
    EXPECT_GE(line->ReceivedAtMs, before);
    EXPECT_LE(line->ReceivedAtMs, after);
    EXPECT_FALSE(backend->GetStatistics("other"));
}

TEST_P(BackendTest, CountsEventsPerDayNameAndParameter) {
    backend->CountEvent("2025-01-01", {"Funnel_Init", "", "", 0});
    backend->CountEvent("2025-01-01", {"Funnel_Init", "", "", 0});
    backend->CountEvent("2025-01-01", {"AD_Gift_Gems", "", "", 0});
    backend->CountEvent("2025-01-01", {"Shop", "item", "gems_1", 0});
    backend->CountEvent("2025-01-02", {"Funnel_Init", "", "", 0});
    // The count passed in is 0, and each call adds one. Rows come back sorted by name, not by
    // arrival: AD_Gift_Gems was counted after Funnel_Init but is listed first.
    EXPECT_EQ(backend->GetEventCounts("2025-01-01"),
              (std::vector<AnalyticsEvent>{
                  {"AD_Gift_Gems", "", "", 1}, {"Funnel_Init", "", "", 2}, {"Shop", "item", "gems_1", 1}}));
    EXPECT_EQ(backend->GetEventCounts("2025-01-02"), (std::vector<AnalyticsEvent>{{"Funnel_Init", "", "", 1}}));
    EXPECT_TRUE(backend->GetEventCounts("2025-01-03").empty());
}

TEST_P(BackendTest, StoresHostileTextAsPlainData) {
    const std::vector<std::string> names{"Robert'); DROP TABLE players;--", "$(rm -rf /)`id`;|&>", "\"%s%n\\",
                                         "日本語の名前", "{deepdig}:scores"};
    for (size_t i = 0; i < names.size(); ++i) {
        // The text serves as both id and name. Scores fall from 100 by one per entry, so the top
        // list must return the entries in the order of the vector.
        Save(names[i], names[i], static_cast<std::int32_t>(100 - i));
    }
    const auto top = backend->GetTop(50);
    ASSERT_EQ(top.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(top[i].DeviceId, names[i]);
        EXPECT_EQ(top[i].UserName, names[i]);
    }
    EXPECT_TRUE(backend->IsReachable());
}

// The generator adds the storage's name to each test's name, so a failure tells which backend
// broke the contract.
INSTANTIATE_TEST_SUITE_P(Storages, BackendTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Redis),
                         [](const auto& info) { return StorageName(info.param); });

} // namespace
