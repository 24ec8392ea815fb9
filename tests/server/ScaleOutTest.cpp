// Two service instances on one real redis-server, as behind a load balancer: every answer agrees with every
// acknowledged write, whichever instance took it.
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

namespace {

class ScaleOutTest : public ::testing::Test {
protected:
    // A skip in SetUp also skips the test body, so the tests never reach the null pointers left
    // behind when redis-server is missing. Port() is read after Redis was constructed, and both
    // services get the same address but separate logs.
    void SetUp() override {
        if (!RedisProcess::IsAvailable()) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        const std::vector<std::string> arguments{"--redis", "127.0.0.1:" + std::to_string(redis->Port())};
        first = std::make_unique<ServerProcess>(arguments, (dir / "first.log").string());
        second = std::make_unique<ServerProcess>(arguments, (dir / "second.log").string());
    }

    // No response records a failure and gives an empty string, so the caller's comparison goes on.
    // A status other than 200 fails too, but the body is still returned.
    static std::string Body(ServerProcess& server, const std::string& target) {
        auto result = server.Get(target);
        if (!result) {
            ADD_FAILURE() << "no response to " << target;
            return {};
        }
        EXPECT_EQ(result->status, 200) << target << " -> " << result->body;
        return result->body;
    }

    // The values go into the URL unescaped, so names and devices must be plain URL characters.
    static void Write(ServerProcess& server, const std::string& device, const std::string& name, int score) {
        EXPECT_EQ(Body(server, "/leaderboard/miner_setvalue.php?key=" + std::string(ServerProcess::Key) +
                                   "&deviceid=" + device + "&username=" + name + "&score=" + std::to_string(score)),
                  "OK");
    }

    // Uses a connection of its own, past both services. hiredis reads the text as a format and
    // splits it at spaces, so a percent sign in it would be taken as a placeholder.
    void RedisCommand(const char* command) {
        redisContext* context = redisConnect("127.0.0.1", redis->Port());
        ASSERT_TRUE(context != nullptr && context->err == 0);
        freeReplyObject(redisCommand(context, command));
        redisFree(context);
    }

    // Members are destroyed in reverse order: both services go before the Redis they talk to, and
    // the directory with their logs goes last.
    TempDir dir;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<ServerProcess> first;
    std::unique_ptr<ServerProcess> second;
};

TEST_F(ScaleOutTest, BothInstancesAnswerEveryWriteOfEitherAtOnce) {
    // Scores run from 100 to 159, so the top 50 start out as seed-10 to seed-59.
    for (int i = 0; i < 60; ++i) {
        Write(*first, "seed-" + std::to_string(i), "S" + std::to_string(i), 100 + i);
    }
    // Both instances have read (and cached) the top list before each change.
    const auto top = Body(*second, "/leaderboard/miner_getvalues_50.php");
    EXPECT_EQ(top, Body(*first, "/leaderboard/miner_getvalues_50.php"));

    struct Step {
        ServerProcess* Writer;
        ServerProcess* Reader;
        std::string Device;
        std::string Name;
        int Score;
        std::string Place;
    };
    // Place is the rank expected after the write. The lower score 10 renames new-top but leaves it
    // first. "low" has 60 seeds and new-top above it, hence 62. seed-0 at 149 comes after seed-59,
    // new-top, seed-50 to seed-58 and seed-49, which makes 12 rows, hence 13.
    const std::vector<Step> steps{
        {first.get(), second.get(), "new-top", "Climber", 500, "1"},
        {second.get(), first.get(), "new-top", "Renamed", 10, "1"}, // a rename inside the top list
        {first.get(), second.get(), "seed-59", "S59", 501, "1"},    // overtakes
        {second.get(), first.get(), "low", "Low", 5, "62"},         // below the top list
        {first.get(), second.get(), "seed-0", "S0", 149, "13"},     // into the top list, after seed-49 at 149
    };
    for (const auto& step : steps) {
        Write(*step.Writer, step.Device, step.Name, step.Score);
        // The instance that did not take the write is asked first, as its cached list is the one
        // that could be stale.
        for (auto* reader : {step.Reader, step.Writer}) {
            const auto list = Body(*reader, "/leaderboard/miner_getvalues_50.php");
            EXPECT_EQ(list, Body(*(reader == first.get() ? second : first), "/leaderboard/miner_getvalues_50.php"));
            const auto row = Body(*reader, "/leaderboard/miner_get_score_and_position.php?device=" + step.Device);
            // The delimiter is part of the match, so a place of 61 cannot pass for 1.
            EXPECT_TRUE(row.ends_with("[delim]" + step.Place)) << step.Device << ": " << row;
            // Place 62 lies below the 50 listed rows, so that device is not looked for in the
            // list.
            if (step.Place != "62") {
                EXPECT_NE(list.find(step.Device + "[delim]" + step.Name + "[delim]"), std::string::npos)
                    << step.Device << " missing from\n"
                    << list;
            }
        }
    }
}

TEST_F(ScaleOutTest, ScoreWritesSurviveRedisForgettingTheScript) {
    Write(*first, "d", "N", 3);
    // Empties Redis's script cache, so a script called by its hash is unknown until it is loaded
    // again. The next write on each instance must succeed all the same.
    RedisCommand("SCRIPT FLUSH");
    Write(*first, "d", "N", 4);
    Write(*second, "e", "M", 9);
    EXPECT_EQ(Body(*second, "/leaderboard/miner_getvalues_50.php"), "e[delim]M[delim]9[endl]d[delim]N[delim]4[endl]");
}

TEST_F(ScaleOutTest, BothInstancesShowHandEditsOnceTheVersionMoves) {
    Write(*first, "a", "Ann", 10);
    Write(*second, "b", "Bob", 20);
    EXPECT_EQ(Body(*first, "/leaderboard/miner_getvalues_50.php"),
              "b[delim]Bob[delim]20[endl]a[delim]Ann[delim]10[endl]");
    RedisCommand("HSET {deepdig}:rows a 30:Edited");
    RedisCommand("ZADD {deepdig}:scores 999999999999 a");
    // The version moves last, so an instance that reloads because of it finds both edits in place.
    RedisCommand("INCR {deepdig}:version");
    for (auto* server : {first.get(), second.get()}) {
        EXPECT_EQ(Body(*server, "/leaderboard/miner_get_score_and_position.php?device=a"),
                  "a[delim]Edited[delim]30[delim]1");
        EXPECT_EQ(Body(*server, "/leaderboard/miner_get_score_and_position.php?device=b"),
                  "b[delim]Bob[delim]20[delim]2");
    }
    // Once both have loaded again, and through later writes.
    Write(*first, "c", "Cy", 25);
    for (auto* server : {first.get(), second.get()}) {
        // Cy's 25 falls between Edited's 30 and Bob's 20, so the place is 2 only if the edited row
        // still counts.
        EXPECT_EQ(Body(*server, "/leaderboard/miner_get_score_and_position.php?device=c"),
                  "c[delim]Cy[delim]25[delim]2");
    }
}

} // namespace
