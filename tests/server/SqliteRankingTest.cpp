// The in-memory ranking against counting by brute force, through enough changes to split and empty its blocks.
#include "SqliteRanking.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using Key = SqliteRanking::Key;

// The reference answer: a linear count that needs no sorting and also works for a key that is not
// in the list.
std::int64_t CountedAbove(const std::vector<Key>& keys, const Key& key) {
    return std::count_if(keys.begin(), keys.end(), [&](const Key& other) { return SqliteRanking::Above(other, key); });
}

TEST(SqliteRankingTest, CountsAsBruteForceThroughInsertsRaisesAndErases) {
    // The fixed seed repeats the same sequence of steps on every run, so a failing step number can
    // be reproduced.
    std::mt19937 random(14);
    // Few scores and some repeated reaches, so that ties, full ties and block edges all come up.
    auto randomKey = [&] {
        return Key{static_cast<std::int64_t>(random() % 40) - 2, static_cast<std::int64_t>(random() % 3000)};
    };
    std::vector<Key> keys;
    for (int i = 0; i < 1500; ++i) {
        keys.push_back(randomKey());
    }
    SqliteRanking ranking;
    ranking.Assign(keys);
    for (int step = 0; step < 6000; ++step) {
        // Four in ten steps insert, four raise and two erase. The list thus grows by about 0.2
        // keys per step, from 1500 to roughly 2700.
        const auto choice = random() % 10;
        if (choice < 4 || keys.empty()) {
            const auto key = randomKey();
            ranking.Insert(key);
            keys.push_back(key);
        } else if (choice < 8) {
            // A raise: the old key goes, a better one comes.
            const auto index = random() % keys.size();
            ASSERT_TRUE(ranking.Erase(keys[index]));
            keys[index].Score += 1 + static_cast<std::int64_t>(random() % 5);
            ranking.Insert(keys[index]);
        } else {
            const auto index = random() % keys.size();
            ASSERT_TRUE(ranking.Erase(keys[index]));
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // Counting by brute force is slow, so only every 97th step is checked, with 50 probes each
        // time.
        if (step % 97 == 0) {
            ASSERT_EQ(ranking.Size(), static_cast<std::int64_t>(keys.size()));
            for (int probe = 0; probe < 50; ++probe) {
                // Even probes use a key the ranking holds, odd ones a random key that may be
                // absent; CountAbove must answer for both.
                const auto key = probe % 2 == 0 && !keys.empty() ? keys[random() % keys.size()] : randomKey();
                ASSERT_EQ(ranking.CountAbove(key), CountedAbove(keys, key)) << "step " << step;
            }
        }
    }
    // Down to nothing and up again.
    for (const auto& key : keys) {
        // The list may hold equal keys, so each Erase must remove just one copy or a later one
        // would fail.
        ASSERT_TRUE(ranking.Erase(key));
    }
    EXPECT_EQ(ranking.Size(), 0);
    EXPECT_EQ(ranking.CountAbove(Key{5, 5}), 0);
    ranking.Insert(Key{5, 5});
    ranking.Insert(Key{7, 9});
    // An equal key does not count as above itself. With equal scores the lower reach wins, so {5,
    // 4} has only {7, 9} above it, while {5, 6} has both keys.
    EXPECT_EQ(ranking.CountAbove(Key{5, 5}), 1);
    EXPECT_EQ(ranking.CountAbove(Key{5, 4}), 1);
    EXPECT_EQ(ranking.CountAbove(Key{5, 6}), 2);
}

TEST(SqliteRankingTest, RefusesToEraseAKeyItDoesNotHold) {
    SqliteRanking ranking;
    EXPECT_FALSE(ranking.Erase(Key{1, 1}));
    ranking.Assign({{10, 1}, {10, 2}, {3, 4}});
    // The three misses fall between held keys, below the lowest and above the highest, so the
    // search has to cope with every position.
    EXPECT_FALSE(ranking.Erase(Key{10, 3}));
    EXPECT_FALSE(ranking.Erase(Key{2, 1}));
    EXPECT_FALSE(ranking.Erase(Key{11, 1}));
    EXPECT_EQ(ranking.Size(), 3);
    EXPECT_TRUE(ranking.Erase(Key{10, 2}));
    // Only {10, 1} is left above {3, 4}, which shows that the erase took the right one of the two
    // tied scores.
    EXPECT_EQ(ranking.CountAbove(Key{3, 4}), 1);
}

} // namespace
