// The shared Redis connections against a real redis-server: every request gets its own replies, in order, however
// the requests meet in groups; an error reply fails only its own request; a lost connection fails the requests it
// held and the next ones reconnect.
#include "RedisBatcher.h"
#include "BackendUnavailable.h"
#include "RedisProcess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Makes replies comparable as text: INCR answers with an integer and GET with a string, yet both
// become "5". A reply without text becomes an empty string.
std::string Text(const RedisConnection::Reply& reply) {
    if (reply->type == REDIS_REPLY_INTEGER) {
        return std::to_string(reply->integer);
    }
    return reply->str != nullptr ? std::string(reply->str, reply->len) : std::string();
}

class RedisBatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisProcess::IsAvailable()) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        const int port = redis->Port();
        // The batcher keeps this factory for opening connections later, after a loss, so the port
        // is captured by value: the local variable is gone once SetUp returns.
        batcher = std::make_unique<RedisBatcher>(
            [port] {
                return std::make_unique<RedisConnection>("127.0.0.1", port, std::chrono::milliseconds(1000), "");
            },
            2);
    }

    // Declared before the batcher and so destroyed after it: the server outlives the connections
    // to it.
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<RedisBatcher> batcher;
};

// Each thread counts on a key of its own, so it can work out the value it must see. A reply handed
// to the wrong request shows up as another thread's count or key.
TEST_F(RedisBatcherTest, EveryRequestGetsItsOwnRepliesWhileErrorsStayWithTheirRequest) {
    constexpr int Threads = 24;
    constexpr int Rounds = 300;
    std::atomic<int> mismatches{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            const auto key = "counter:" + std::to_string(t);
            const auto list = "list:" + std::to_string(t);
            for (int round = 1; round <= Rounds; ++round) {
                // Some requests carry a command Redis refuses (INCR on a list) in the middle of their own.
                if (round % 10 == 0) {
                    try {
                        // RPUSH first makes the key a list, so INCR on it is refused, and GET
                        // still follows in the same request. Run has to throw for the whole
                        // request; reaching the next line counts as a mismatch.
                        batcher->Run({{"RPUSH", list, "x"}, {"INCR", list}, {"GET", key}});
                        ++mismatches;
                    } catch (const BackendUnavailable&) {
                        ++refused;
                    }
                    continue;
                }
                const auto replies = batcher->Run({{"INCR", key}, {"GET", key}, {"ECHO", key}});
                // Every tenth round leaves the counter alone, so its value lags behind the round:
                // in round 25 it is 25 - 2 = 23.
                const auto expected = std::to_string(round - round / 10);
                // The size is checked first, so a short answer counts as a mismatch instead of
                // being read past its end.
                if (replies.size() != 3 || Text(replies[0]) != expected || Text(replies[1]) != expected ||
                    Text(replies[2]) != key) {
                    ++mismatches;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    // 24 threads with 30 refused rounds each make 720.
    EXPECT_EQ(refused.load(), Threads * Rounds / 10);
}

TEST_F(RedisBatcherTest, AsynchronousRequestsGetTheirOwnRepliesOnTheConnectionsThreads) {
    constexpr int Threads = 8;
    constexpr int Rounds = 500;
    // Every seventh round is refused and does not count: 500 - 71 = 429 increments per thread.
    constexpr int Counted = Rounds - Rounds / 7;
    std::atomic<int> mismatches{0};
    std::atomic<int> refused{0};
    std::atomic<int> answered{0};
    std::atomic<int> waitedInside{0};
    // Replies to one thread's requests may arrive on different connection threads, so its list
    // needs a lock even though the sender is a single thread.
    std::mutex countsMutex;
    std::vector<std::vector<int>> counts(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            const auto key = "async:" + std::to_string(t);
            for (int round = 1; round <= Rounds; ++round) {
                // The arguments go out of scope before the request is sent.
                {
                    // Unique to one request, so the echoed token proves that the callback got its
                    // own replies and not those of another round.
                    const auto token = std::to_string(t) + ":" + std::to_string(round);
                    const auto list = "async-list:" + token;
                    std::vector<RedisBatcher::Command> commands{{"INCR", key}, {"ECHO", token}};
                    if (round % 7 == 0) {
                        commands = {{"RPUSH", list, "x"}, {"INCR", list}};
                    }
                    // The callback may run after this round has ended, so t, round and token are
                    // captured by value; the counters are shared by reference.
                    batcher->RunAsync(commands,
                                      [&, t, round, token](std::exception_ptr error, RedisBatcher::Replies replies) {
                                          if (round % 7 == 0) {
                                              error ? ++refused : ++mismatches;
                                          } else if (error || replies.size() != 2 || Text(replies[1]) != token) {
                                              ++mismatches;
                                          } else {
                                              std::lock_guard lock(countsMutex);
                                              // Collected rather than compared with the round,
                                              // because nothing here fixes the order in which
                                              // requests reach Redis.
                                              counts[t].push_back(std::stoi(Text(replies[0])));
                                          }
                                          if (round == Rounds) {
                                              // Waiting for a reply here would wait for this very thread.
                                              try {
                                                  batcher->Run({{"PING"}});
                                              } catch (const std::logic_error&) {
                                                  ++waitedInside;
                                              }
                                          }
                                          // Raised last, so that once it reaches the full number,
                                          // the other counters and lists are final too.
                                          ++answered;
                                      });
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Joining the threads shows that the requests were handed over, not that they were answered,
    // so this waits up to ten seconds for the remaining callbacks.
    for (int i = 0; i < 1000 && answered < Threads * Rounds; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(answered.load(), Threads * Rounds);
    EXPECT_EQ(mismatches.load(), 0);
    // 500 / 7 rounds down to 71, which makes 568 refusals over 8 threads.
    EXPECT_EQ(refused.load(), Threads * (Rounds / 7));
    EXPECT_EQ(waitedInside.load(), Threads);
    // Every increment of a thread's counter came back to exactly one of its requests.
    std::vector<int> expected(Counted);
    std::iota(expected.begin(), expected.end(), 1);
    for (auto& seen : counts) {
        // Once sorted, the values must be exactly 1 to 429; a lost or doubled reply would leave a
        // gap, a repeat or a wrong length.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(RedisBatcherTest, FailsWhileRedisIsDownAndReconnectsAfter) {
    EXPECT_EQ(Text(batcher->Run({{"SET", "k", "v"}, {"GET", "k"}})[1]), "v");
    redis->Stop();
    // Repeated, so that later requests, which find the connection already lost, have to fail with
    // the same exception as the first.
    for (int i = 0; i < 4; ++i) {
        EXPECT_THROW(batcher->Run({{"GET", "k"}}), BackendUnavailable);
    }
    // The factory holds a fixed port, so Redis must come back on the same one for the batcher to
    // find it.
    redis->Start();
    // Each connection notices the loss on its next use and then opens a fresh one.
    for (int i = 0; i < 4; ++i) {
        // Failures are accepted in this loop, where the losses are still being noticed; the two
        // requests after it must succeed.
        try {
            batcher->Run({{"PING"}});
        } catch (const BackendUnavailable&) {
        }
    }
    EXPECT_EQ(Text(batcher->Run({{"PING"}}).front()), "PONG");
    EXPECT_EQ(Text(batcher->Run({{"PING"}}).front()), "PONG");
}

} // namespace
