// An event loop's own Redis connection against a real redis-server, driven by an io_context on the test's thread:
// the commands of every request of one turn go out together and each request gets its own replies, in order; an
// error reply fails only its request; a lost connection fails what it carried and the next request reconnects;
// a Redis that stops answering fails its requests within the timeout.
#include "RedisLoopLink.h"
#include "BackendUnavailable.h"
#include "RedisProcess.h"

#include <utility>

#include <boost/asio.hpp>

#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace asio = boost::asio;

std::string Wire(const std::vector<std::string>& command) {
    std::string wire = "*" + std::to_string(command.size()) + "\r\n";
    for (const auto& argument : command) {
        wire += "$" + std::to_string(argument.size()) + "\r\n" + argument + "\r\n";
    }
    return wire;
}

std::string Wire(const std::vector<std::vector<std::string>>& commands) {
    std::string wire;
    for (const auto& command : commands) {
        wire += Wire(command);
    }
    return wire;
}

std::string Text(const RedisConnection::Reply& reply) {
    if (reply->type == REDIS_REPLY_INTEGER) {
        return std::to_string(reply->integer);
    }
    return reply->str != nullptr ? std::string(reply->str, reply->len) : std::string();
}

// What one request got back.
struct Outcome {
    bool Answered = false;
    std::string Error;
    std::vector<std::string> Texts;
};

class RedisLoopLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisProcess::IsAvailable()) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        target = Target(redis->Port(), std::chrono::milliseconds(1000));
    }

    static std::shared_ptr<const RedisLoopLink::Target> Target(int port, std::chrono::milliseconds timeout) {
        return std::make_shared<const RedisLoopLink::Target>(RedisLoopLink::Target{"127.0.0.1", port, timeout, ""});
    }

    // Queues a request whose outcome lands in `outcomes` at the index it had when queued, and remembers the order
    // in which the requests were answered.
    void Run(RedisLoopLink& link, const std::vector<std::vector<std::string>>& commands) {
        const auto index = outcomes.size();
        outcomes.emplace_back();
        link.Run(Wire(commands), commands.size(),
                 [this, index](std::exception_ptr error, RedisLoopLink::Replies replies) {
                     auto& outcome = outcomes[index];
                     outcome.Answered = true;
                     order.push_back(index);
                     if (error) {
                         try {
                             std::rethrow_exception(error);
                         } catch (const BackendUnavailable& failure) {
                             outcome.Error = failure.what();
                         }
                         return;
                     }
                     for (const auto& reply : replies) {
                         outcome.Texts.push_back(Text(reply));
                     }
                 });
    }

    // Runs the loop until every request queued so far is answered, or the time is up.
    void Settle(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until && order.size() < outcomes.size()) {
            loop.restart();
            loop.run_for(std::chrono::milliseconds(10));
        }
    }

    std::unique_ptr<RedisProcess> redis;
    std::shared_ptr<const RedisLoopLink::Target> target;
    asio::io_context loop{1};
    // A deque keeps the outcomes in place while requests are added from inside a handler.
    std::deque<Outcome> outcomes;
    std::vector<std::size_t> order;
};

TEST_F(RedisLoopLinkTest, AnswersEveryRequestOfATurnInOrderWithItsOwnReplies) {
    auto& link = RedisLoopLink::Of(loop, this, target);
    EXPECT_EQ(&link, &RedisLoopLink::Of(loop, this, target));
    constexpr int Requests = 500;
    // All queued in one turn, before the connection is even open; and more queued from inside a handler.
    for (int i = 1; i <= Requests; ++i) {
        Run(link, {{"INCR", "counter"}, {"ECHO", "request " + std::to_string(i)}});
    }
    Settle();
    Run(link, {{"GET", "counter"}});
    link.Run(Wire(std::vector<std::string>{"INCR", "counter"}), 1, [&](std::exception_ptr, RedisLoopLink::Replies) {
        Run(link, {{"GET", "counter"}});
    });
    Settle();
    ASSERT_EQ(outcomes.size(), Requests + 2u);
    for (int i = 1; i <= Requests; ++i) {
        const auto& outcome = outcomes[i - 1];
        ASSERT_TRUE(outcome.Error.empty()) << outcome.Error;
        EXPECT_EQ(outcome.Texts, (std::vector<std::string>{std::to_string(i), "request " + std::to_string(i)}));
    }
    EXPECT_EQ(outcomes[Requests].Texts, std::vector<std::string>{std::to_string(Requests)});
    EXPECT_EQ(outcomes[Requests + 1].Texts, std::vector<std::string>{std::to_string(Requests + 1)});
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i);
    }
}

TEST_F(RedisLoopLinkTest, AnErrorReplyFailsOnlyItsOwnRequest) {
    auto& link = RedisLoopLink::Of(loop, this, target);
    Run(link, {{"SET", "k", "v"}});
    // The error sits in the middle of the request's own replies; they are all read before the next request's.
    Run(link, {{"RPUSH", "list", "x"}, {"INCR", "list"}, {"GET", "k"}});
    Run(link, {{"GET", "k"}});
    Settle();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_TRUE(outcomes[0].Error.empty());
    EXPECT_NE(outcomes[1].Error.find("WRONGTYPE"), std::string::npos) << outcomes[1].Error;
    EXPECT_TRUE(outcomes[1].Texts.empty());
    EXPECT_EQ(outcomes[2].Texts, std::vector<std::string>{"v"});
}

TEST_F(RedisLoopLinkTest, ALostConnectionFailsWhatItCarriedAndTheNextRequestReconnects) {
    auto& link = RedisLoopLink::Of(loop, this, target);
    Run(link, {{"SET", "k", "v"}});
    Settle();
    // Both on their way when Redis goes: the first holds the connection, the second waits behind it.
    Run(link, {{"BLPOP", "nothing", "10"}});
    Run(link, {{"GET", "k"}});
    loop.restart();
    loop.run_for(std::chrono::milliseconds(100));
    EXPECT_EQ(order.size(), 1u);
    redis->Stop();
    Settle();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_FALSE(outcomes[1].Error.empty());
    EXPECT_FALSE(outcomes[2].Error.empty());
    // Still down: a new connection is refused, and the request fails instead of waiting.
    Run(link, {{"PING"}});
    Settle();
    EXPECT_FALSE(outcomes[3].Error.empty());
    redis->Start();
    Run(link, {{"PING"}});
    Run(link, {{"SET", "k", "w"}, {"GET", "k"}});
    Settle();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(outcomes[4].Texts, std::vector<std::string>{"PONG"});
    EXPECT_EQ(outcomes[5].Texts, (std::vector<std::string>{"OK", "w"}));
}

TEST_F(RedisLoopLinkTest, ARedisThatStopsAnsweringFailsItsRequestsWithinTheTimeout) {
    // Accepts and reads, never answers.
    asio::ip::tcp::acceptor silent(loop, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ip::tcp::socket accepted(loop);
    silent.async_accept(accepted, [](const boost::system::error_code&) {});
    auto& link =
        RedisLoopLink::Of(loop, &silent, Target(silent.local_endpoint().port(), std::chrono::milliseconds(200)));
    const auto started = std::chrono::steady_clock::now();
    Run(link, {{"PING"}});
    Run(link, {{"GET", "k"}});
    Settle();
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(order.size(), 2u);
    EXPECT_NE(outcomes[0].Error.find("timed out"), std::string::npos) << outcomes[0].Error;
    EXPECT_NE(outcomes[1].Error.find("timed out"), std::string::npos) << outcomes[1].Error;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

} // namespace
