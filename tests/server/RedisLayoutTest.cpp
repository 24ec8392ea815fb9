// A Redis written by an older service (names and score texts in hashes of their own) against a real redis-server:
// the first start moves every player into the rows without losing a name, a score or a place, keeps rows that a
// newer service already wrote, and devices that only the older layout knows are still read.
#include "RedisBackend.h"
#include "RedisProcess.h"
#include "RedisScore.h"
#include "RedisTestClient.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RedisLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisProcess::IsAvailable()) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        client = std::make_unique<RedisTestClient>(redis->Port());
        ASSERT_TRUE(client->Ok());
    }

    long long Command(const std::vector<std::string>& arguments) { return client->Command(arguments); }

    // What the older service's score script stored for a player.
    void OldPlayer(const std::string& device, const std::string& name, int score, int ordinal) {
        char encoded[32];
        std::snprintf(encoded, sizeof encoded, "%.0f", RedisScore::Encode(score, ordinal));
        Command({"ZADD", "{deepdig}:scores", encoded, device});
        if (!name.empty()) {
            Command({"HSET", "{deepdig}:names", device, name});
            Command({"HSET", "{deepdig}:best", device, std::to_string(score)});
        }
    }

    std::unique_ptr<RedisBackend> Backend() {
        RedisBackend::Settings settings;
        settings.Port = redis->Port();
        settings.TopCacheTime = 0ms;
        return std::make_unique<RedisBackend>(settings);
    }

    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<RedisTestClient> client;
};

TEST_F(RedisLayoutTest, StartMovesTheOlderLayoutIntoRowsWithNothingLost) {
    OldPlayer("a", "Ann", 300, 1);
    OldPlayer("b", "Bob:the:miner", 300, 2);
    OldPlayer("c", "Cy", 100, 1);
    // Ranked without a name (not written by a service): it keeps its score and place, with an empty name.
    OldPlayer("d", "", 50, 1);
    // A name without a score was never a player.
    Command({"HSET", "{deepdig}:names", "orphan", "Nobody"});
    // A newer service already renamed c: its row wins over the older name.
    Command({"HSET", "{deepdig}:rows", "c", "100:Cy-new"});

    const auto backend = Backend();

    EXPECT_EQ(Command({"EXISTS", "{deepdig}:names", "{deepdig}:best"}), 0);
    EXPECT_EQ(Command({"HLEN", "{deepdig}:rows"}), 3);
    const std::vector<PlayerRow> expected{
        {"a", "Ann", 300, 1}, {"b", "Bob:the:miner", 300, 2}, {"c", "Cy-new", 100, 3}, {"d", "", 50, 4}};
    for (const auto& row : expected) {
        EXPECT_EQ(backend->GetPlayerWithPlace(row.DeviceId), row) << row.DeviceId;
        EXPECT_EQ(backend->GetPlayer(row.DeviceId), (PlayerRow{row.DeviceId, row.UserName, row.Score, 0}));
    }
    EXPECT_EQ(backend->GetPlayer("orphan"), std::nullopt);
    auto top = expected;
    for (auto& row : top) {
        row.Place = 0;
    }
    EXPECT_EQ(backend->GetTop(50), top);

    // Writes carry on from the moved rows: a lower score keeps the stored one, the name follows.
    backend->SaveScore(ScoreWrite{"a", "Ann2", 5});
    EXPECT_EQ(backend->GetPlayerWithPlace("a"), (PlayerRow{"a", "Ann2", 300, 1}));
    backend->SaveScore(ScoreWrite{"d", "Dee", 400});
    EXPECT_EQ(backend->GetPlayerWithPlace("d"), (PlayerRow{"d", "Dee", 400, 1}));
    EXPECT_EQ(backend->GetTop(1), (std::vector<PlayerRow>{{"d", "Dee", 400, 0}}));
}

TEST_F(RedisLayoutTest, PlayersOnlyTheOlderLayoutKnowsAreReadUntilTheNextMove) {
    const auto backend = Backend();
    backend->SaveScore(ScoreWrite{"new", "New", 200});
    // An older service still running wrote this player after the start.
    OldPlayer("old", "Olga", 500, 1);

    EXPECT_EQ(backend->GetPlayerWithPlace("old"), (PlayerRow{"old", "Olga", 500, 1}));
    EXPECT_EQ(backend->GetPlayer("old"), (PlayerRow{"old", "Olga", 500, 0}));
    EXPECT_EQ(backend->GetPlayerWithPlace("new"), (PlayerRow{"new", "New", 200, 2}));
    EXPECT_EQ(backend->GetTop(50), (std::vector<PlayerRow>{{"old", "Olga", 500, 0}, {"new", "New", 200, 0}}));
    EXPECT_EQ(backend->GetPlayer("nobody"), std::nullopt);
    EXPECT_EQ(backend->GetPlayerWithPlace("nobody"), std::nullopt);

    EXPECT_EQ(backend->MigrateLayout(), 1);
    EXPECT_EQ(Command({"EXISTS", "{deepdig}:names"}), 0);
    EXPECT_EQ(backend->GetPlayerWithPlace("old"), (PlayerRow{"old", "Olga", 500, 1}));
}

TEST_F(RedisLayoutTest, RowsThatAreNotTheServicesOwnAreReadFromTheSortedSet) {
    const auto backend = Backend();
    OldPlayer("x", "", 70, 1);
    for (const auto* row : {"", "junk", ":no score", "12a:bad", "99999999999:too big", "-5:negative"}) {
        Command({"HSET", "{deepdig}:rows", "x", row});
        EXPECT_EQ(backend->GetPlayerWithPlace("x"), (PlayerRow{"x", "", 70, 1})) << row;
        EXPECT_EQ(backend->GetTop(50), (std::vector<PlayerRow>{{"x", "", 70, 0}})) << row;
    }
}

} // namespace
