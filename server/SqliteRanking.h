#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Every player's place key, best first: a higher score, then an earlier reach. Kept in memory and rebuilt from the
// players table at start, so a place costs one lookup here instead of counting rows in the file.
//
// The keys sit in sorted blocks of a few hundred, with a Fenwick tree over the block sizes: finding a place is
// two binary searches and a prefix sum, and a raise moves at most two blocks' tails. 16 bytes a player, about
// 16 to 32 MB for a million, where a node-based tree would take three times that.
// Not thread-safe: the owner guards it.
class SqliteRanking {
public:
    struct Key {
        std::int64_t Score = 0;
        std::int64_t Reach = 0;
        bool operator==(const Key&) const = default;
    };

    // Ranked above: a higher score, or the same score reached earlier.
    static bool Above(const Key& a, const Key& b) { return a.Score != b.Score ? a.Score > b.Score : a.Reach < b.Reach; }

    // Replaces everything; `keys` in any order, equal keys allowed (rows edited by hand may tie fully).
    void Assign(std::vector<Key> keys);
    void Insert(const Key& key);
    // Removes one key equal to `key`; false when there is none.
    bool Erase(const Key& key);
    // How many keys rank above `key`.
    std::int64_t CountAbove(const Key& key) const;
    std::int64_t Size() const { return total; }

private:
    // The first block whose last key does not rank above `key`; blocks.size() when every key does.
    std::size_t BlockFor(const Key& key) const;
    void RebuildSums();
    void AddToSum(std::size_t block, std::int64_t delta);
    std::int64_t SumBefore(std::size_t block) const;

    std::vector<std::vector<Key>> blocks;
    // Fenwick tree over the block sizes, 1-based.
    std::vector<std::int64_t> sums;
    std::int64_t total = 0;
};
