// The game's leaderboard client over the real HTTP client against the real deepdig-leaderboard service, on
// 127.0.0.1, with a temporary SQLite file and again with a redis-server that the test starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "LiveWorld.h"
#include "ChildProcess.h"
#include "RedisProcess.h"
#include "TempDir.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Reachability.h"
#include "online/Analytics.h"
#include "online/HttpAnalyticsSink.h"
#include "online/Leaderboard.h"
#include "online/LeaderboardProtocol.h"
#include "progress/Progress.h"

namespace {

enum class Storage { Sqlite, Redis };

// The service and the client must be given the same word, since score writes carry it in their
// URL.
const std::string WriteKeyWord = "pickaxe";

// The build names the service's executable; without that, the one built beside this test program is used.
std::string LeaderboardBinary() {
#ifdef DEEPDIG_LEADERBOARD_BIN
    return DEEPDIG_LEADERBOARD_BIN;
#else
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A test program at /build/tests/run looks for /build/server/deepdig-leaderboard. If the link
    // can't be read or the file is not executable, the empty result makes SetUp skip the test.
    const auto sibling = self.parent_path().parent_path() / "server" / "deepdig-leaderboard";
    return !ec && access(sibling.c_str(), X_OK) == 0 ? sibling.string() : std::string();
#endif
}

// A file that can't be opened reads as empty text, so a caller may poll for a log that does not
// exist yet.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own storage, service process and client world. SetUp starts them in the
// order in which they depend on each other, and TearDown stops them in reverse. A skip in SetUp
// keeps the test body from running, but TearDown still runs; resetting pointers that were never
// filled does nothing.
class LeaderboardIntegration : public testing::TestWithParam<Storage> {
protected:
    void SetUp() override {
        if (LeaderboardBinary().empty()) {
            GTEST_SKIP() << "the deepdig-leaderboard executable was not found: build the target deepdig-leaderboard "
                            "(or define DEEPDIG_LEADERBOARD_BIN) to run the end-to-end tests";
        }
        // Port 0 lets the system choose a free port, which is read back below from the service's
        // first line.
        std::vector<std::string> arguments{"--listen", "127.0.0.1", "--port", "0"};
        if (GetParam() == Storage::Redis) {
            if (!RedisProcess::IsAvailable()) {
                GTEST_SKIP() << "redis-server is not installed";
            }
            redisProcess = std::make_unique<RedisProcess>();
            arguments.insert(arguments.end(), {"--redis", "127.0.0.1:" + std::to_string(redisProcess->Port())});
        } else {
            arguments.insert(arguments.end(), {"--db", (dir / "leaderboard.db").string()});
        }
        service = std::make_unique<ChildProcess>(LeaderboardBinary(), arguments,
                                                 std::vector<std::string>{"DEEPDIG_WRITE_KEY=" + WriteKeyWord},
                                                 (dir / "service.log").string());
        const auto line = service->ReadLine(std::chrono::seconds(20));
        const std::string prefix = "listening on 127.0.0.1:";
        ASSERT_TRUE(line && line->rfind(prefix, 0) == 0) << "the service did not start: " << line.value_or("");
        root = "http://127.0.0.1:" + line->substr(prefix.size());

        live = std::make_unique<LiveWorld>(root + "/leaderboard/");
        live->World.State<OnlineSettings>().LeaderboardWriteKey = WriteKeyWord;
    }

    void TearDown() override {
        // The client goes before the service it calls, and the service before the Redis process it
        // stores in.
        live.reset();
        service.reset();
        redisProcess.reset();
    }

    // Other players' scores, written through the service's own write route: "seed-i" scores 2·i.
    void SeedPlayers(int count) {
        auto& http = live->World.Http();
        int sent = 0;
        int answered = 0;
        int failed = 0;
        engine::HttpRequestOptions options;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (answered < count && std::chrono::steady_clock::now() < deadline) {
            // Keeps at most 16 requests unanswered: after 16 are sent the loop waits, and three
            // answers make room for three more. Ids start at 1, so 2000 players hold the even
            // scores 2 to 4000.
            while (sent < count && sent - answered < 16) {
                ++sent;
                const std::string url = LeaderboardProtocol::SetValueUrl(root + "/leaderboard/", WriteKeyWord,
                                                                         "seed-" + std::to_string(sent),
                                                                         "Seed " + std::to_string(sent), 2 * sent);
                http.Get(url, options, [&](const engine::HttpResponse& r) {
                    // Failed answers count as answered too, so a service that refuses the writes
                    // still ends the loop before the deadline.
                    ++answered;
                    failed += r.Ok && r.Status == 200 ? 0 : 1;
                });
            }
            http.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(answered, count) << "seeding timed out";
        ASSERT_EQ(failed, 0);
    }

    // Declared first and so destroyed last: the database and the log lie in it while the service
    // runs.
    TempDir dir;
    std::unique_ptr<RedisProcess> redisProcess;
    std::unique_ptr<ChildProcess> service;
    std::string root;
    std::unique_ptr<LiveWorld> live;
};

TEST_P(LeaderboardIntegration, ScoresTopListOwnPlaceAndNameChanges) {
    SeedPlayers(2000);
    auto& game = Progress::game();
    const std::string name = "Tom & Jerry \xE5\xA4\xAA\xE9\x83\x8E";
    game.UserName = name;
    // 1233 seeded players score above 1535 (1536 … 4000, even numbers): the player stands at place 1234.
    game.SetTopScoreValue(1535);
    auto* leaderboard = Leaderboard::Instance();
    leaderboard->SaveUserScore();
    // The write has to finish before the reads start, or they could be answered without the new
    // score.
    ASSERT_TRUE(live->Settle());

    leaderboard->GetTopScores();
    leaderboard->GetPlayerScoreAndPlace("me-device");
    ASSERT_TRUE(live->Settle());
    ASSERT_EQ(leaderboard->UsersData.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        // The highest seeds come first: i = 0 is seed-2000 with 4000 points, i = 49 is seed-1951
        // with 3902.
        const int index = 2000 - static_cast<int>(i);
        EXPECT_EQ(leaderboard->UsersData[i],
                  (LeaderboardData{"seed-" + std::to_string(index), "Seed " + std::to_string(index), 2 * index, -1}));
    }
    ASSERT_TRUE(leaderboard->PlayerData.has_value());
    EXPECT_EQ(*leaderboard->PlayerData, (LeaderboardData{"me-device", name, 1535, 1234}));

    // The name comes back intact, and a changed name replaces it.
    std::vector<std::string> loaded;
    leaderboard->LoadNickName([&](const std::string& n) { loaded.push_back(n); });
    ASSERT_TRUE(live->Settle());
    EXPECT_EQ(loaded, std::vector<std::string>{name});

    game.UserName = "Digger Dan";
    // LoadNickName put the old name in both places, so both are changed. The score stays 1535, and
    // with it place 1234.
    Leaderboard::LoadedNickName() = "Digger Dan";
    leaderboard->SaveUserScore();
    ASSERT_TRUE(live->Settle());
    leaderboard->GetPlayerScoreAndPlace("me-device");
    ASSERT_TRUE(live->Settle());
    EXPECT_EQ(*leaderboard->PlayerData, (LeaderboardData{"me-device", "Digger Dan", 1535, 1234}));

    // A better score moves the player into the top list.
    game.SetTopScoreValue(5000);
    leaderboard->SaveUserScore();
    ASSERT_TRUE(live->Settle());
    leaderboard->GetTopScores();
    leaderboard->GetPlayerScoreAndPlace("me-device");
    ASSERT_TRUE(live->Settle());
    EXPECT_EQ(leaderboard->UsersData.front(), (LeaderboardData{"me-device", "Digger Dan", 5000, -1}));
    EXPECT_EQ(leaderboard->PlayerData->Place, 1);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(live->Log().empty()) << live->Log().front();
}

TEST_P(LeaderboardIntegration, StatisticsAndAnalyticsReachTheService) {
    auto& game = Progress::game();
    game.SetTopScoreValue(250);
    game.PremiumMoneyEarned = 120;
    game.PremiumMoneyEarnedQuests = 30;
    game.PremiumMoneySpent = 45;
    game.SetPremiumMoneyValue(105.5);
    game.SetPrestigePointsValue(2500);
    Leaderboard::Instance()->SendDataInfo(105, 7);
    ASSERT_TRUE(live->Settle());

    live->World.SetAnalytics(std::make_unique<HttpAnalyticsSink>(root + "/analytics", live->World));
    Analytics::LogFunnel("Init");
    Analytics::LogFunnel("Level_35");
    Analytics::LogFunnel("Level_35");
    Analytics::LogEvent("AD_Shop_Money", "where", "gem shop & more");
    live->World.Step(1.0f / 60.0f);
    ASSERT_TRUE(live->Settle());
    EXPECT_TRUE(std::none_of(live->Log().begin(), live->Log().end(),
                             [](const std::string& line) { return line.rfind("[ANALYTICS Error]", 0) == 0; }));

    std::optional<engine::HttpResponse> summary;
    live->World.Http().Get(root + "/analytics/summary", {}, [&](const engine::HttpResponse& r) { summary = r; });
    ASSERT_TRUE(live->RunUntil([&] { return summary.has_value(); }));
    ASSERT_TRUE(summary->Ok);
    EXPECT_EQ(summary->Status, 200);
    // Each summary line holds event, parameter name, value and count, split by tabs; a funnel step
    // leaves the middle two empty. The line break in the searched text keeps a count of 1 from
    // matching 10.
    EXPECT_NE(summary->Body.find("Funnel_Init\t\t\t1\n"), std::string::npos) << summary->Body;
    EXPECT_NE(summary->Body.find("Funnel_Level_35\t\t\t2\n"), std::string::npos) << summary->Body;
    EXPECT_NE(summary->Body.find("AD_Shop_Money\twhere\tgem shop & more\t1\n"), std::string::npos) << summary->Body;

    // The service logs each request with its status; the statistics line was accepted. Its log is written by a
    // thread of its own, so the line may land a moment after the answer.
    const std::string accepted = "miner_setvalue_info_new.php?deviceid=me-device&gems=105&weapons=7"
                                 "&gemsdetails=120%2A30%2A0-45%3D105.5&timedetails=0&prestigedetails=2500_0 200";
    // The expected request has the gems details "120*30*0-45=105.5" in escaped form and ends with
    // the status 200. Up to 500 waits of 10 ms give the log about five seconds to catch up.
    std::string serviceLog = ReadFile(dir / "service.log");
    for (int i = 0; i < 500 && serviceLog.find(accepted) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        serviceLog = ReadFile(dir / "service.log");
    }
    EXPECT_NE(serviceLog.find(accepted), std::string::npos) << serviceLog;
}

INSTANTIATE_TEST_SUITE_P(Storage, LeaderboardIntegration, testing::Values(Storage::Sqlite, Storage::Redis),
                         [](const testing::TestParamInfo<Storage>& info) {
                             // Without this function the tests would be named by index, 0 and 1,
                             // instead of by storage.
                             return info.param == Storage::Sqlite ? std::string("Sqlite") : std::string("Redis");
                         });

} // namespace
