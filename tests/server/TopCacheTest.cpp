// The cached top list of both storages against a second backend on the same data that never caches: after
// every acknowledged write, and from any thread, the cached list must equal a fresh read.
#include "RedisBackend.h"
#include "RedisProcess.h"
#include "SqliteBackend.h"
#include "StorageKind.h"
#include "TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <semaphore>
#include <sqlite3.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough that only the version can make a cached list go.
constexpr auto LongCache = std::chrono::hours(1);

// Holds two backends on the same data, one that keeps its top list for an hour and one with a
// cache time of zero. A write that the first list misses stays missing for the whole test, so a
// comparison of the two finds it.
class TopCacheTest : public ::testing::TestWithParam<StorageKind> {
protected:
    void SetUp() override {
        if (GetParam() == StorageKind::Sqlite) {
            const auto path = (dir / "board.db").string();
            cached = std::make_unique<SqliteBackend>(path, LongCache);
            fresh = std::make_unique<SqliteBackend>(path, 0ms);
            return;
        }
        // Skipping in SetUp also keeps the test body from running, so the backends left null here
        // are not used.
        if (!RedisProcess::IsAvailable()) {
            GTEST_SKIP() << "redis-server is not installed";
        }
        redis = std::make_unique<RedisProcess>();
        RedisBackend::Settings settings;
        settings.Port = redis->Port();
        settings.TopCacheTime = LongCache;
        cached = std::make_unique<RedisBackend>(settings);
        settings.TopCacheTime = 0ms;
        fresh = std::make_unique<RedisBackend>(settings);
    }

    // The reason is passed in so that a failure names the write that caused it. The second
    // comparison asks for three rows after fifty were read, so a shorter list has to be right as
    // well.
    void ExpectSameTop(const std::string& after) {
        const auto top = cached->GetTop(50);
        ASSERT_EQ(top, fresh->GetTop(50)) << "after " << after;
        ASSERT_EQ(cached->GetTop(3), fresh->GetTop(3)) << "after " << after;
    }

    // Members are destroyed in reverse order: the backends go first, then the Redis process, and
    // the directory with the database file last.
    TempDir dir;
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<LeaderboardBackend> cached;
    std::unique_ptr<LeaderboardBackend> fresh;
};

TEST_P(TopCacheTest, ShowsEveryWriteThatChangesTheTopListAtOnce) {
    ExpectSameTop("nothing");
    // Fewer than 50 players: every newcomer is in the list.
    for (int i = 0; i < 60; ++i) {
        // The scores rise from 1000 to 1590, so each newcomer goes straight to the top. From the
        // 51st on, each also pushes the lowest row out of the list.
        cached->SaveScore(ScoreWrite{"p" + std::to_string(i), "P", 1000 + 10 * i});
        ExpectSameTop("newcomer " + std::to_string(i));
    }
    // The 50th place has 1100. A tie with it ranks below, a rename inside the list shows, a raise from below
    // enters, and a lower score keeps the stored one while the name follows.
    const std::vector<ScoreWrite> writes{
        {"below", "B", 1100},     {"p59", "Renamed", 5}, {"p10", "Raised", 1105}, {"p0", "Low", 1},
        {"p55", "Top", 99999},    {"new", "N", 1101},    {"p10", "Raised", 1095}, {"p11", "Same", 1110},
        {"below", "B2", 1100000}, {"p30", "Tie", 1300},  {"p59", "Again", 1600},  {"edge", "E", 1103},
    };
    // Compared after each single write, since a later one could refresh the list and hide that an
    // earlier change was missed.
    for (const auto& write : writes) {
        cached->SaveScore(write);
        ExpectSameTop(write.DeviceId + " " + write.UserName + " " + std::to_string(write.Score));
    }
    // The asynchronous write is answered only once its change shows.
    std::atomic<bool> done{false};
    // The list is read inside the callback itself, so the new row must be visible before the write
    // is reported as done. 2000000 is above the highest score so far, 1100000, so the row has to
    // be first.
    cached->SaveScoreAsync(ScoreWrite{"async", "A", 2000000}, [&](std::exception_ptr error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(cached->GetTop(1).front().DeviceId, "async");
        done = true;
    });
    // Waits at most about five seconds, so a callback that never comes fails the test instead of
    // hanging it.
    for (int i = 0; i < 500 && !done; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(done);
    ExpectSameTop("async");
}

TEST_P(TopCacheTest, StaysRightUnderConcurrentReadsAndWrites) {
    std::vector<ScoreWrite> seed;
    for (int i = 0; i < 500; ++i) {
        seed.push_back({"s" + std::to_string(i), "S", 1 + i * 3});
    }
    cached->SaveScores(seed);
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    // The readers keep asking for the list during the writes, so a read begun before a write may
    // finish after it. Its older rows must not then be kept as the current list.
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                cached->GetTop(50);
            }
        });
    }
    std::mt19937 random(14);
    for (int i = 0; i < 300; ++i) {
        // Numbers from 500 to 599 are not among the seeded players, so new players are mixed in
        // with changes to existing ones.
        const auto device = "s" + std::to_string(random() % 600);
        const auto score = static_cast<std::int32_t>(1 + random() % 1700);
        cached->SaveScore(ScoreWrite{device, "W" + std::to_string(i), score});
        ExpectSameTop(device + " at " + std::to_string(score));
        // An ASSERT inside ExpectSameTop leaves only that helper. The loop is left with break and
        // not return because the readers must still be stopped and joined: destroying a running
        // std::thread ends the program.
        if (HasFatalFailure()) {
            break;
        }
    }
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
}

TEST_P(TopCacheTest, AReadStartedAfterAnAcknowledgedWriteShowsItWhileReadsShareTheirChecks) {
    // On Redis the writes go through the other instance, as behind a load balancer.
    auto& writer = GetParam() == StorageKind::Redis ? *fresh : *cached;
    std::vector<ScoreWrite> seed;
    for (int i = 0; i < 100; ++i) {
        seed.push_back({"s" + std::to_string(i), "S", 1000 + i});
    }
    cached->SaveScores(seed);
    // Readers that keep many reads in flight at once, so that most of them wait for a check already on its way.
    std::atomic<bool> stop{false};
    std::atomic<int> inFlight{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                // The limit is loose: several threads can see 63 and each start another read,
                // which does no harm here.
                if (inFlight < 64) {
                    ++inFlight;
                    cached->GetTopAsync(50, [&](std::exception_ptr, LeaderboardBackend::TopRows) { --inFlight; });
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }
    constexpr int Writers = 4;
    constexpr int Rounds = 60;
    std::atomic<int> stale{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            const auto device = "w" + std::to_string(w);
            for (int round = 1; round <= Rounds; ++round) {
                // Each round beats the last and the writer's number keeps the scores apart: writer
                // 3 has 100023 in round 2. With seeds of at most 1099 and only four writers, a row
                // just written always belongs in the top 50.
                const auto score = 100000 + round * 10 + w;
                writer.SaveScore(ScoreWrite{device, "R" + std::to_string(round), score});
                // The callback refers to this round's variables, so the round must not end before
                // the answer has come.
                std::binary_semaphore answered{0};
                cached->GetTopAsync(50, [&](std::exception_ptr error, LeaderboardBackend::TopRows rows) {
                    if (error || !rows) {
                        ++failed;
                    } else if (std::none_of(rows->begin(), rows->end(), [&](const PlayerRow& row) {
                                   return row.DeviceId == device && row.Score >= score;
                               })) {
                        // Inside the threads the outcome is only counted; the checks are made
                        // after the joins, so each writer finishes its rounds even if one read is
                        // wrong.
                        ++stale;
                    }
                    answered.release();
                });
                answered.acquire();
            }
        });
    }
    for (auto& thread : writers) {
        thread.join();
    }
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    // Stopping the readers does not end the reads they started. Those callbacks still use the
    // counter, so they are waited for before it goes out of scope.
    for (int i = 0; i < 500 && inFlight > 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(inFlight.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(stale.load(), 0);
    ExpectSameTop("the writers");
}

TEST(SqliteTopCacheTest, ForgetsRowsEditedByHandAfterItsTime) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    SqliteBackend backend(path, 200ms);
    backend.SaveScore(ScoreWrite{"a", "Before", 10});
    // This read also fills the cached list with the old name, without which the edit below would
    // have nothing to outlast.
    ASSERT_EQ(backend.GetTop(50).front().UserName, "Before");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE players SET name = 'After'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // 300 ms is longer than the 200 ms the list may be kept, so the next read has to go back to
    // the file.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(backend.GetTop(50).front().UserName, "After");
}

INSTANTIATE_TEST_SUITE_P(Storages, TopCacheTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Redis),
                         [](const auto& info) { return StorageName(info.param); });

} // namespace
