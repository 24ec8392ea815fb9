// The game's requests against the real executable, once with SQLite and once with Redis.
#include "RedisBackend.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "SqliteBackend.h"
#include "StorageKind.h"
#include "TempDir.h"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>

namespace {

// Runs each test against a server and storage of its own, because GoogleTest builds a new fixture
// for every test and parameter. Tests can therefore expect an empty board at the start and reuse
// device ids freely.
class ServerProtocolTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        std::vector<std::string> arguments{"--log-file", (dir / "requests.log").string()};
        if (GetParam() == StorageKind::Redis) {
            // GTEST_SKIP returns from SetUp, and GoogleTest then leaves out the test body, so the
            // null server pointer is not used.
            if (!RedisProcess::IsAvailable()) {
                GTEST_SKIP() << "redis-server is not installed";
            }
            // Redis has to be up before the server's arguments are complete, since its port is
            // known only from the running process.
            redis = std::make_unique<RedisProcess>();
            arguments.insert(arguments.end(), {"--redis", "127.0.0.1:" + std::to_string(redis->Port())});
        } else {
            arguments.insert(arguments.end(), {"--db", (dir / "board.db").string()});
        }
        server = std::make_unique<ServerProcess>(arguments, (dir / "stderr.log").string());
    }

    // Opens the server's own storage directly, to seed it or to look at what a request stored.
    std::unique_ptr<LeaderboardBackend> Storage() {
        // Each call opens a new connection next to the running server's. In an expression such as
        // Storage()->SaveScores(writes) the backend is destroyed at the end of the statement,
        // before the next request goes out.
        if (GetParam() == StorageKind::Redis) {
            RedisBackend::Settings settings;
            settings.Port = redis->Port();
            return std::make_unique<RedisBackend>(settings);
        }
        return std::make_unique<SqliteBackend>((dir / "board.db").string());
    }

    // Returns the response body and checks the status on the way. Both checks are non-fatal, so a
    // test goes on after a mismatch. Without a response the result is an empty string; the
    // recorded failure keeps that from passing as a truly empty body in tests that expect "".
    std::string Body(const std::string& target, int expectedStatus = 200) {
        auto result = server->Get(target);
        if (!result) {
            ADD_FAILURE() << "no response to " << target;
            return {};
        }
        EXPECT_EQ(result->status, expectedStatus) << target << " -> " << result->body;
        return result->body;
    }

    // Device and name are encoded here, but the score goes into the target as given, so it must
    // already be valid query text.
    std::string SetValue(const std::string& device, const std::string& name, const std::string& score,
                         int expectedStatus = 200) {
        return Body("/leaderboard/miner_setvalue.php?key=" + std::string(ServerProcess::Key) +
                        "&deviceid=" + UrlEncode(device) + "&username=" + UrlEncode(name) + "&score=" + score,
                    expectedStatus);
    }

    // Members are destroyed in reverse order: first the server, then Redis, then the directory
    // that holds the database and logs. Moving the directory down would remove it while the
    // processes still use it.
    TempDir dir;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<ServerProcess> server;
};

TEST_P(ServerProtocolTest, AnswersInTheTextFormatsTheGameParses) {
    // An empty board is a 200 with an empty body, not an error.
    EXPECT_EQ(Body("/leaderboard/miner_getvalues_50.php"), "");
    EXPECT_EQ(SetValue("dev-1", "A & B c+d", "40"), "OK");
    EXPECT_EQ(SetValue("dev-2", "Zoë", "55"), "OK");
    // Ties with dev-1 at 40 but arrives later, so the expected order is dev-2 with 55, dev-1,
    // dev-3, and dev-3 holds place 3.
    EXPECT_EQ(SetValue("dev-3", "Third", "40"), "OK");

    EXPECT_EQ(Body("/leaderboard/miner_getvalue.php?device=dev-1"), "dev-1[delim]A & B c+d[delim]40");
    EXPECT_EQ(Body("/leaderboard/miner_get_score_and_position.php?device=dev-3"), "dev-3[delim]Third[delim]40[delim]3");
    EXPECT_EQ(Body("/leaderboard/miner_getvalues_50.php"),
              "dev-2[delim]Zoë[delim]55[endl]dev-1[delim]A & B c+d[delim]40[endl]dev-3[delim]Third[delim]40[endl]");

    // No row: a body without the separator, for both row requests.
    const auto none = Body("/leaderboard/miner_getvalue.php?device=unknown");
    EXPECT_EQ(none.find("[delim]"), std::string::npos);
    EXPECT_EQ(Body("/leaderboard/miner_get_score_and_position.php?device=unknown"), none);

    // A raw "+" in a query is a space; "%2B" and "%26" are "+" and "&".
    EXPECT_EQ(Body("/leaderboard/miner_setvalue.php?key=pickaxe&deviceid=dev-4&username=a+b%2Bc%26d&score=1"), "OK");
    EXPECT_EQ(Body("/leaderboard/miner_getvalue.php?device=dev-4"), "dev-4[delim]a b+c&d[delim]1");
}

TEST_P(ServerProtocolTest, EveryResponseCarriesAnHttpDate) {
    // regex_match must cover the whole header value, so extra text before or after the date fails
    // too.
    const std::regex imfFixdate(
        R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT)");
    // The targets mix successful answers with refused ones, such as an unknown page and a wrong
    // key, because the header must not depend on the route or status.
    for (const char* target : {"/", "/health", "/leaderboard/miner_getvalues_50.php", "/leaderboard/miner_getvalue.php",
                               "/no/such/page", "/leaderboard/miner_setvalue.php?key=wrong"}) {
        const auto before = std::time(nullptr);
        auto result = server->Get(target);
        const auto after = std::time(nullptr);
        ASSERT_TRUE(result) << target;
        const auto date = result->get_header_value("Date");
        ASSERT_TRUE(std::regex_match(date, imfFixdate)) << target << ": '" << date << "'";
        // The struct is zeroed first because strptime sets only the fields named in its format.
        std::tm tm{};
        ASSERT_NE(strptime(date.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm), nullptr);
        // timegm reads the fields as UTC; mktime would shift them by the local time zone of the
        // test machine.
        const auto sent = timegm(&tm);
        // One second of slack on each side allows for whole-second timestamps and a date that is
        // slightly older than the response.
        EXPECT_GE(sent, before - 1) << target;
        EXPECT_LE(sent, after + 1) << target;
    }
}

TEST_P(ServerProtocolTest, FindsTheOwnPlaceAmongTwoThousandSeededPlayers) {
    struct Seeded {
        std::string Device;
        std::int32_t Score;
        int Order;
    };
    // The model is the expected ranking, and writes carries the same players to the storage. Order
    // remembers the position in the batch, which decides ties.
    std::vector<Seeded> model;
    std::vector<ScoreWrite> writes;
    for (int i = 0; i < 2000; ++i) {
        // 104729 and 700 share no factor, so each run of 700 consecutive values of i gives every
        // score from 1 to 700 once; i = 0 gives 1 and i = 1 gives 430. With 2000 players each
        // score occurs two or three times, so ties occur all over the board. The largest product,
        // 1999 * 104729 = 209353271, still fits in an int.
        const auto score = 1 + (i * 104729) % 700;
        model.push_back({"seed-" + std::to_string(i), score, i});
        writes.push_back({model.back().Device, "P" + std::to_string(i), score});
    }
    // The server has been running since SetUp, so it must also notice rows that another connection
    // wrote.
    Storage()->SaveScores(writes);
    // Higher scores come first, and within a score the earlier write does. No two elements compare
    // equal, so std::sort gives one definite order although it is not stable.
    std::sort(model.begin(), model.end(), [](const Seeded& a, const Seeded& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Order < b.Order;
    });

    // Places count from 1, so index 1233 is place 1234. Further down, substr(5) cuts "seed-" from
    // the device id, which leaves the number used in the player's name.
    const auto& at1234 = model[1233];
    EXPECT_EQ(Body("/leaderboard/miner_get_score_and_position.php?device=" + at1234.Device),
              at1234.Device + "[delim]P" + at1234.Device.substr(5) + "[delim]" + std::to_string(at1234.Score) +
                  "[delim]1234");

    const auto top = Body("/leaderboard/miner_getvalues_50.php");
    std::string expected;
    // The list must stop after 50 rows, since the comparison is with the whole body and any
    // further row would break it.
    for (size_t i = 0; i < 50; ++i) {
        expected += model[i].Device + "[delim]P" + model[i].Device.substr(5) + "[delim]" +
                    std::to_string(model[i].Score) + "[endl]";
    }
    EXPECT_EQ(top, expected);
}

TEST_P(ServerProtocolTest, ScoreWritesNeedTheExactKey) {
    // Covers a missing, empty, wrong, shortened, lengthened and differently cased key. Each
    // non-empty entry ends in "&" so that the remaining parameters can follow directly.
    for (const std::string query : {"", "key=&", "key=wrong&", "key=pickax&", "key=pickaxes&", "key=PICKAXE&"}) {
        EXPECT_EQ(Body("/leaderboard/miner_setvalue.php?" + query + "deviceid=d&username=N&score=9", 403), "forbidden")
            << query;
    }
    // A 403 alone does not prove that nothing was stored, so the device is looked up before the
    // correct key is used for it.
    EXPECT_EQ(Body("/leaderboard/miner_getvalue.php?device=d"), "none");
    SetValue("d", "N", "9");
    EXPECT_EQ(Body("/leaderboard/miner_getvalue.php?device=d"), "d[delim]N[delim]9");
}

TEST_P(ServerProtocolTest, StoresTheLatestStatisticsLine) {
    const std::string base = "/leaderboard/miner_setvalue_info_new.php?deviceid=dev-9&weapons=14&timedetails=7200";
    // Both requests name the same device. The second must replace the first, so gems ends at 120
    // rather than 3 or a sum of 123.
    EXPECT_EQ(Body(base + "&gems=3&gemsdetails=" + UrlEncode("5*1*0-2=3") + "&prestigedetails=0_0"), "OK");
    // The details need encoding because a raw "+" would arrive as a space; "1.5E+20_12" travels as
    // "1.5E%2B20_12".
    EXPECT_EQ(Body(base + "&gems=120&gemsdetails=" + UrlEncode("130*20*0-30=120.5") +
                   "&prestigedetails=" + UrlEncode("1.5E+20_12")),
              "OK");
    // Read straight from the storage, which shows the stored types: the counters come back as
    // numbers, the detail fields as unchanged text.
    const auto line = Storage()->GetStatistics("dev-9");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Gems, 120);
    EXPECT_EQ(line->Weapons, 14);
    EXPECT_EQ(line->GemsDetails, "130*20*0-30=120.5");
    EXPECT_EQ(line->TimeDetails, 7200);
    EXPECT_EQ(line->PrestigeDetails, "1.5E+20_12");
    EXPECT_GT(line->ReceivedAtMs, 0);
}

TEST_P(ServerProtocolTest, CountsAnalyticsEventsOfToday) {
    EXPECT_EQ(Body("/analytics?name=Funnel_Init"), "OK");
    EXPECT_EQ(Body("/analytics?name=Funnel_Init"), "OK");
    EXPECT_EQ(Body("/analytics?name=Funnel_Level_100&param=source&value=run"), "OK");
    // Each line holds name, param, value and count, separated by tabs. Funnel_Init was sent
    // without param and value, so its two middle columns are empty and three tabs stand before the
    // 2.
    EXPECT_EQ(Body("/analytics/summary"), "Funnel_Init\t\t\t2\nFunnel_Level_100\tsource\trun\t1\n");
    // A valid day without events gives an empty body with status 200; only a malformed day is
    // refused.
    EXPECT_EQ(Body("/analytics/summary?day=2001-01-01"), "");
}

TEST_P(ServerProtocolTest, HealthReportsTheStorage) {
    EXPECT_EQ(Body("/health"), "ok");
}

TEST_P(ServerProtocolTest, RejectsBadInputAndWritesNothing) {
    // The correct key is part of the prefix, so these requests get past the key check and fail
    // with 400 on their input rather than with 403.
    const std::string set = "/leaderboard/miner_setvalue.php?key=pickaxe";
    const std::string info = "/leaderboard/miner_setvalue_info_new.php?deviceid=bad";
    const std::string goodInfo = "&gems=1&weapons=2&gemsdetails=1*0*0-0%3D1&timedetails=3&prestigedetails=0_0";
    // One byte over the limits of 128 for device ids and 64 for names.
    const std::string long129(129, 'd');
    const std::string long65(65, 'n');
    struct Case {
        std::string Target;
        std::string Reason;
    };
    // The reason is compared with the complete body, so the texts are part of what the server
    // promises. The byte sequences %C0%AF and %ED%A0%80 are an overlong form and a surrogate,
    // while %C2%85 is well-formed UTF-8 for the control character U+0085 and so gets a different
    // reason. 2147483648 is one more than a signed 32-bit score can hold.
    const std::vector<Case> cases{
        {set + "&deviceid=&username=N&score=5", "device id is empty"},
        {set + "&deviceid=" + long129 + "&username=N&score=5", "device id is longer than 128 bytes"},
        {set + "&deviceid=a%5Bdelim%5Db&username=N&score=5", "device id holds a protocol separator"},
        {set + "&deviceid=d%00&username=N&score=5", "device id holds a control character"},
        {set + "&deviceid=bad&username=&score=5", "username is empty"},
        {set + "&deviceid=bad&username=" + long65 + "&score=5", "username is longer than 64 bytes"},
        {set + "&deviceid=bad&username=%FF%FE&score=5", "username is not valid UTF-8"},
        {set + "&deviceid=bad&username=%C0%AF&score=5", "username is not valid UTF-8"},
        {set + "&deviceid=bad&username=%ED%A0%80&score=5", "username is not valid UTF-8"},
        {set + "&deviceid=bad&username=x%5Bendl%5Dy&score=5", "username holds a protocol separator"},
        {set + "&deviceid=bad&username=x%5Bdelim%5Dy&score=5", "username holds a protocol separator"},
        {set + "&deviceid=bad&username=line%0Abreak&score=5", "username holds a control character"},
        {set + "&deviceid=bad&username=a%C2%85b&score=5", "username holds a control character"},
        {set + "&deviceid=bad&username=N&score=0", "score is not a whole number from 1 to 2147483647"},
        {set + "&deviceid=bad&username=N&score=-3", "score is not a whole number from 1 to 2147483647"},
        {set + "&deviceid=bad&username=N&score=2147483648", "score is not a whole number from 1 to 2147483647"},
        {set + "&deviceid=bad&username=N&score=12.5", "score is not a whole number from 1 to 2147483647"},
        {set + "&deviceid=bad&username=N&score=1e3", "score is not a whole number from 1 to 2147483647"},
        {set + "&deviceid=bad&username=N&score=", "score is not a whole number from 1 to 2147483647"},
        {set + "&deviceid=bad&username=N&score=5%3B%20DROP%20TABLE%20players",
         "score is not a whole number from 1 to 2147483647"},
        {set + "&username=N&score=5", "missing parameter: deviceid"},
        {set + "&deviceid=bad&score=5", "missing parameter: username"},
        {set + "&deviceid=bad&username=N", "missing parameter: score"},
        {"/leaderboard/miner_getvalue.php", "missing parameter: device"},
        {"/leaderboard/miner_get_score_and_position.php?device=", "device id is empty"},
        {"/leaderboard/miner_getvalue.php?device=" + long129, "device id is longer than 128 bytes"},
        {info + "&gems=x&weapons=2&gemsdetails=a&timedetails=3&prestigedetails=0_0", "gems is not a decimal integer"},
        {info + "&gems=1&weapons=2&gemsdetails=a&prestigedetails=0_0", "missing parameter: timedetails"},
        {info + "&gems=1&weapons=2&gemsdetails=" + std::string(129, '1') + "&timedetails=3&prestigedetails=0_0",
         "gemsdetails is longer than 128 bytes"},
        {"/leaderboard/miner_setvalue_info_new.php?deviceid=" + goodInfo, "device id is empty"},
        {"/analytics", "missing parameter: name"},
        {"/analytics?name=", "name is empty"},
        {"/analytics?name=A&value=v", "value given without param"},
        {"/analytics?name=" + long65, "name is longer than 64 bytes"},
        {"/analytics?name=A%09B", "name holds a control character"},
        {"/analytics/summary?day=2025-13-01", "day is not of the form YYYY-MM-DD"},
        {"/analytics/summary?day=2025-02-31", "day is not of the form YYYY-MM-DD"},
        {"/analytics/summary?day=..%2F..%2Fetc", "day is not of the form YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Body(c.Target, 400), c.Reason) << c.Target;
    }
    // After all the refusals the board, the statistics and the event counts must still be empty.
    // Most of the cases use the device id "bad", so that is the row to look for, along with the
    // empty id.
    EXPECT_EQ(Body("/leaderboard/miner_getvalues_50.php"), "");
    EXPECT_FALSE(Storage()->GetStatistics("bad"));
    EXPECT_FALSE(Storage()->GetStatistics(""));
    EXPECT_EQ(Body("/analytics/summary"), "");

    // The limits themselves are accepted.
    const std::string device128(128, 'd');
    // The emoji takes four bytes in UTF-8, so 60 + 4 makes exactly 64 bytes out of 61 characters.
    const std::string name64 = std::string(60, 'n') + "🙂";
    EXPECT_EQ(SetValue(device128, name64, "2147483647"), "OK");
    EXPECT_EQ(Body("/leaderboard/miner_getvalue.php?device=" + device128),
              device128 + "[delim]" + name64 + "[delim]2147483647");
}

// The last argument names each instance after its storage instead of a bare index, which makes
// failures and test filters readable.
INSTANTIATE_TEST_SUITE_P(Storages, ServerProtocolTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Redis),
                         [](const auto& info) { return StorageName(info.param); });

} // namespace
