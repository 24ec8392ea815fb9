// Each instance's in-memory copy of the Redis ranking against Redis itself (a backend that reads only Redis):
// through writes of two instances, a change stream that lost entries, a Redis that lost everything, hand edits,
// entries the service did not write, and while a copy cannot load.
#include "RedisBackend.h"
#include "RedisProcess.h"
#include "RedisTestClient.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;

class RedisCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RedisProcess::IsAvailable()) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        client = std::make_unique<RedisTestClient>(redis->Port());
        ASSERT_TRUE(client->Ok());
        RedisBackend::Settings settings;
        settings.Port = redis->Port();
        settings.Note = [this](const std::string& message) {
            if (message.find("dropped") != std::string::npos) {
                ++dropped;
            }
        };
        first = std::make_unique<RedisBackend>(settings);
        second = std::make_unique<RedisBackend>(settings);
        // Reads Redis alone, and without the top list cache, which hand edits would get past.
        settings.TopCacheTime = 0ms;
        truth = std::make_unique<RedisBackend>(settings);
        WaitForCopies();
    }

    void Command(const std::vector<std::string>& arguments) { client->Command(arguments); }

    void WaitForCopies() {
        for (int i = 0; i < 500 && !(first->IsMirrorReady() && second->IsMirrorReady()); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(first->IsMirrorReady() && second->IsMirrorReady()) << "the copies did not load";
    }

    // Both instances answer as Redis does, for every device asked and the top lists.
    void ExpectAsRedis(const std::vector<std::string>& devices, const std::string& after) {
        for (auto* backend : {first.get(), second.get()}) {
            for (const auto& device : devices) {
                ASSERT_EQ(backend->GetPlayerWithPlace(device), truth->GetPlayerWithPlace(device))
                    << device << " after " << after;
                ASSERT_EQ(backend->GetPlayer(device), truth->GetPlayer(device)) << device << " after " << after;
            }
            ASSERT_EQ(backend->GetTop(50), truth->GetTop(50)) << "after " << after;
            ASSERT_EQ(backend->GetTop(7), truth->GetTop(7)) << "after " << after;
        }
    }

    std::atomic<int> dropped{0};
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<RedisTestClient> client;
    std::unique_ptr<RedisBackend> first;
    std::unique_ptr<RedisBackend> second;
    std::unique_ptr<RedisBackend> truth;
};

TEST_F(RedisCopyTest, AgreesWithRedisThroughTheWritesOfTwoInstances) {
    std::mt19937 random(14);
    std::vector<std::string> devices;
    for (int i = 0; i < 80; ++i) {
        devices.push_back("d" + std::to_string(i));
    }
    devices.push_back("never written");
    // Few scores, so that ties by reach come up; raises, lower scores that only rename, and newcomers.
    for (int step = 0; step < 400; ++step) {
        auto& writer = step % 3 == 0 ? *second : *first;
        const auto& device = devices[random() % 80];
        const auto score = static_cast<std::int32_t>(random() % 40);
        writer.SaveScore(ScoreWrite{device, "N" + std::to_string(step), score});
        if (step % 10 == 0) {
            ExpectAsRedis(devices, device + " at " + std::to_string(score));
            if (HasFatalFailure()) {
                return;
            }
        } else {
            const auto& asked = devices[random() % devices.size()];
            ASSERT_EQ((step % 2 == 0 ? first : second)->GetPlayerWithPlace(asked), truth->GetPlayerWithPlace(asked))
                << asked << " at step " << step;
        }
    }
    EXPECT_TRUE(first->IsMirrorReady() && second->IsMirrorReady()) << "a copy was dropped without cause";
    // A batch of writes at once.
    std::vector<ScoreWrite> batch;
    for (int i = 0; i < 300; ++i) {
        batch.push_back({"b" + std::to_string(i), "B", 20 + i % 25});
        devices.push_back("b" + std::to_string(i));
    }
    second->SaveScores(batch);
    ExpectAsRedis(devices, "a batch");
}

// Many reads in flight at once, so that several checks are on their way together and their answers overtake one
// another, while the other instance writes: every read started after a write shows it, and no copy is dropped.
TEST_F(RedisCopyTest, KeepsItsCopyThroughOverlappingChecksAndWrites) {
    std::atomic<bool> stop{false};
    std::atomic<int> inFlight{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&, r] {
            int i = 0;
            while (!stop) {
                if (inFlight >= 64) {
                    std::this_thread::yield();
                    continue;
                }
                ++inFlight;
                if (++i % 2 == 0) {
                    first->GetTopAsync(50, [&](std::exception_ptr error, LeaderboardBackend::TopRows) {
                        failed += error ? 1 : 0;
                        --inFlight;
                    });
                } else {
                    first->GetPlayerAsync("w" + std::to_string(r), true,
                                          [&](std::exception_ptr error, std::optional<PlayerRow>) {
                                              failed += error ? 1 : 0;
                                              --inFlight;
                                          });
                }
            }
        });
    }
    for (int round = 1; round <= 400; ++round) {
        const auto device = "w" + std::to_string(round % 4);
        second->SaveScore(ScoreWrite{device, "R" + std::to_string(round), 1000 + round});
        const auto row = first->GetPlayerWithPlace(device);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->Score, 1000 + round);
        EXPECT_EQ(row->Place, 1);
    }
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    for (int i = 0; i < 500 && inFlight > 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(dropped.load(), 0) << "a copy was dropped without cause";
    ExpectAsRedis({"w0", "w1", "w2", "w3"}, "the writes");
}

TEST_F(RedisCopyTest, LoadsAgainWhenTheStreamOrRedisLostChanges) {
    const std::vector<std::string> devices{"a", "b", "c", "d"};
    const auto write = [&](std::string device, std::string name, int score) {
        second->SaveScore(ScoreWrite{std::move(device), std::move(name), score});
    };
    write("a", "A", 10);
    write("b", "B", 20);
    ExpectAsRedis(devices, "the first writes");

    // Entries the copies have not read yet are trimmed away.
    write("c", "C", 30);
    write("a", "A2", 40);
    Command({"XTRIM", "{deepdig}:changes", "MAXLEN", "0"});
    ExpectAsRedis(devices, "a trim");
    WaitForCopies();
    ExpectAsRedis(devices, "a trim, loaded again");

    // Redis loses everything, and as many writes as before bring the version back where it was: only the
    // epoch tells the copies apart.
    Command({"FLUSHALL"});
    write("d", "D", 5);
    write("b", "B3", 7);
    write("c", "C3", 9);
    write("a", "A3", 1);
    ExpectAsRedis(devices, "a flush");
    WaitForCopies();
    ExpectAsRedis(devices, "a flush, loaded again");

    // An empty Redis after a restart.
    redis->Stop();
    redis->Start();
    client->Reconnect();
    ASSERT_TRUE(client->Ok());
    ExpectAsRedis(devices, "a restart");
    write("b", "After", 3);
    WaitForCopies();
    ExpectAsRedis(devices, "a restart and a write");
}

TEST_F(RedisCopyTest, SeesHandEditsOnceTheVersionMoves) {
    first->SaveScore(ScoreWrite{"a", "Ann", 10});
    first->SaveScore(ScoreWrite{"b", "Bob", 20});
    ExpectAsRedis({"a", "b"}, "the writes");
    Command({"HSET", "{deepdig}:rows", "a", "99:Edited"});
    Command({"ZADD", "{deepdig}:scores", "999999999999", "a"});
    Command({"HDEL", "{deepdig}:rows", "b"});
    Command({"ZREM", "{deepdig}:scores", "b"});
    // Equal sorted-set scores, which Redis ranks by the device's bytes, the longer of a shared prefix first.
    for (const auto* device : {"t", "tie", "tie2", "Tie", "u"}) {
        Command({"HSET", "{deepdig}:rows", device, "7:Tied"});
        Command({"ZADD", "{deepdig}:scores", "29360128", device});
    }
    Command({"INCR", "{deepdig}:version"});
    ExpectAsRedis({"a", "b", "t", "tie", "tie2", "Tie", "u"}, "the edits");
    EXPECT_EQ(first->GetPlayerWithPlace("a"), (PlayerRow{"a", "Edited", 99, 1}));
    WaitForCopies();
    ExpectAsRedis({"a", "b", "t", "tie", "tie2", "Tie", "u"}, "the edits, loaded again");
    EXPECT_EQ(second->GetTop(2), (std::vector<PlayerRow>{{"a", "Edited", 99, 0}, {"u", "Tied", 7, 0}}));
    EXPECT_EQ(first->GetPlayerWithPlace("Tie"), (PlayerRow{"Tie", "Tied", 7, 6}));
}

TEST_F(RedisCopyTest, RefusesStreamEntriesItDidNotWrite) {
    first->SaveScore(ScoreWrite{"a", "Ann", 10});
    ExpectAsRedis({"a"}, "the first write");
    // Each entry takes the next version, as a script would, but holds what no script writes.
    const std::vector<std::vector<std::string>> entries{
        {"d", "a", "s", "not a number", "r", "50:Bad"},
        {"d", "a", "s", "nan", "r", "50:Bad"},
        {"d", "a", "r", "50:Bad"},
        {"d", "a", "s", "41943040000", "r", "50:Bad", "extra", "field"},
        {"s", "41943040000", "r", "50:Bad"},
        {"x", "1"},
    };
    long long version = 1;
    for (const auto& fields : entries) {
        ++version;
        std::vector<std::string> command{"XADD", "{deepdig}:changes", "0-" + std::to_string(version)};
        command.insert(command.end(), fields.begin(), fields.end());
        Command(command);
        Command({"SET", "{deepdig}:version", std::to_string(version)});
        ExpectAsRedis({"a"}, "an entry of " + fields.front());
        WaitForCopies();
        ExpectAsRedis({"a"}, "an entry of " + fields.front() + ", loaded again");
    }
    // An entry id that is not the version it belongs to.
    Command({"XADD", "{deepdig}:changes", "0-" + std::to_string(version + 5), "d", "a", "s", "1", "r", "1:Skip"});
    Command({"SET", "{deepdig}:version", std::to_string(version + 1)});
    ExpectAsRedis({"a"}, "a skipped id");
    // Writes go on after all of it.
    second->SaveScore(ScoreWrite{"b", "Bob", 20});
    WaitForCopies();
    ExpectAsRedis({"a", "b"}, "a write after the bad entries");
}

TEST_F(RedisCopyTest, ReadsAreAnsweredByRedisWhileNoCopyCanLoad) {
    first->SaveScore(ScoreWrite{"a", "Ann", 10});
    first->SaveScore(ScoreWrite{"b", "Bob", 20});
    ExpectAsRedis({"a", "b"}, "the writes");
    // A version that is no number: the copies drop and cannot load until it is mended.
    Command({"SET", "{deepdig}:version", "garbage"});
    Command({"HSET", "{deepdig}:rows", "a", "15:Meanwhile"});
    for (int i = 0; i < 3; ++i) {
        ExpectAsRedis({"a", "b", "c"}, "a broken version");
        EXPECT_EQ(first->GetPlayerWithPlace("a"), (PlayerRow{"a", "Meanwhile", 15, 2}));
        EXPECT_FALSE(first->IsMirrorReady());
        EXPECT_FALSE(second->IsMirrorReady());
        std::this_thread::sleep_for(300ms);
    }
    Command({"SET", "{deepdig}:version", "100"});
    WaitForCopies();
    ExpectAsRedis({"a", "b", "c"}, "a mended version");
    first->SaveScore(ScoreWrite{"c", "Cy", 30});
    ExpectAsRedis({"a", "b", "c"}, "a write after mending");
}

} // namespace
