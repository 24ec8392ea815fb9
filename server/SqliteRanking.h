#pragma once

#include "RankedBlocks.h"

#include <cstdint>
#include <vector>

// Every player's place key, best first: a higher score, then an earlier reach. Kept in memory and rebuilt from the
// players table at start, so a place costs one lookup here instead of counting rows in the file. 16 bytes a
// player in RankedBlocks, about 16 to 32 MB for a million.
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
    void Assign(std::vector<Key> keys) { ranked.Assign(std::move(keys)); }
    void Insert(const Key& key) { ranked.Insert(key); }
    // Removes one key equal to `key`; false when there is none.
    bool Erase(const Key& key) {
        return ranked.Erase(key, [](const Key&, const Key&) { return true; });
    }
    // How many keys rank above `key`.
    std::int64_t CountAbove(const Key& key) const { return ranked.CountAbove(key); }
    std::int64_t Size() const { return ranked.Size(); }

private:
    struct Order {
        bool operator()(const Key& a, const Key& b) const { return Above(a, b); }
    };
    RankedBlocks<Key, Order> ranked;
};
