// A Redis read must not hold the event thread it came in on: with a single event thread and Redis paused, the
// service still answers requests that need no storage at once, and the held reads are answered once Redis goes on.
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>

namespace {

using namespace std::chrono_literals;

TEST(RedisReadTest, AReadWaitingForRedisLeavesItsEventThreadFree) {
    if (!RedisProcess::IsAvailable()) {
        GTEST_SKIP() << "redis-server is not installed";
    }
    TempDir dir;
    RedisProcess redis;
    ServerProcess server({"--redis", "127.0.0.1:" + std::to_string(redis.Port()), "--threads", "1"},
                         (dir / "stderr.log").string());
    ASSERT_EQ(server
                  .Get("/leaderboard/miner_setvalue.php?key=" + std::string(ServerProcess::Key) +
                       "&deviceid=d&username=N&score=5")
                  ->status,
              200);
    // Fills the top list's cache, so that the held top list waits only for its version check.
    ASSERT_EQ(server.Get("/leaderboard/miner_getvalues_50.php")->status, 200);

    redisContext* context = redisConnect("127.0.0.1", redis.Port());
    ASSERT_TRUE(context != nullptr && context->err == 0);
    freeReplyObject(redisCommand(context, "CLIENT PAUSE 600 ALL"));
    redisFree(context);

    const auto get = [&](std::string target) {
        return std::async(std::launch::async, [port = server.Port(), target] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(5, 0);
            auto result = client.Get(target);
            return result ? result->status * 1000 + static_cast<int>(result->body.size()) : -1;
        });
    };
    const auto start = std::chrono::steady_clock::now();
    auto top = get("/leaderboard/miner_getvalues_50.php");
    auto place = get("/leaderboard/miner_get_score_and_position.php?device=d");
    auto row = get("/leaderboard/miner_getvalue.php?device=d");
    std::this_thread::sleep_for(100ms);
    httplib::Client client("127.0.0.1", server.Port());
    const auto root = client.Get("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms) << "the event thread waited for Redis";
    EXPECT_EQ(top.wait_for(0s), std::future_status::timeout) << "Redis was not paused";

    // Each held read is answered, with its body, once Redis goes on.
    EXPECT_EQ(top.get(), 200 * 1000 + static_cast<int>(std::string("d[delim]N[delim]5[endl]").size()));
    EXPECT_EQ(place.get(), 200 * 1000 + static_cast<int>(std::string("d[delim]N[delim]5[delim]1").size()));
    EXPECT_EQ(row.get(), 200 * 1000 + static_cast<int>(std::string("d[delim]N[delim]5").size()));
}

// Every connection the service opens, the event loops' own included, must log in first: reads, writes and the
// health check all work against a Redis that asks for a password, and fail without it.
TEST(RedisReadTest, EveryConnectionLogsInToARedisThatAsksForAPassword) {
    if (!RedisProcess::IsAvailable()) {
        GTEST_SKIP() << "redis-server is not installed";
    }
    TempDir dir;
    RedisProcess redis("hunter2-redis");
    const std::string key = std::string("DEEPDIG_WRITE_KEY=") + ServerProcess::Key;
    ServerProcess server({"--redis", "127.0.0.1:" + std::to_string(redis.Port()), "--threads", "2"},
                         (dir / "stderr.log").string(), {key, "DEEPDIG_REDIS_PASSWORD=hunter2-redis"});
    ASSERT_EQ(server
                  .Get("/leaderboard/miner_setvalue.php?key=" + std::string(ServerProcess::Key) +
                       "&deviceid=d&username=N&score=5")
                  ->status,
              200);
    for (int i = 0; i < 4; ++i) {
        httplib::Client client("127.0.0.1", server.Port());
        const auto top = client.Get("/leaderboard/miner_getvalues_50.php");
        ASSERT_TRUE(top);
        EXPECT_EQ(top->status, 200);
        EXPECT_EQ(top->body, "d[delim]N[delim]5[endl]");
        const auto place = client.Get("/leaderboard/miner_get_score_and_position.php?device=d");
        ASSERT_TRUE(place);
        EXPECT_EQ(place->body, "d[delim]N[delim]5[delim]1");
    }

    TempDir other;
    const auto refused = [&] {
        try {
            ServerProcess wrong({"--redis", "127.0.0.1:" + std::to_string(redis.Port())},
                                (other / "stderr.log").string(), {key, "DEEPDIG_REDIS_PASSWORD=wrong"});
            return wrong.Get("/leaderboard/miner_getvalues_50.php")->status != 200;
        } catch (const std::exception&) {
            return true; // refused to start
        }
    }();
    EXPECT_TRUE(refused) << "a wrong password was let through";
}

} // namespace
