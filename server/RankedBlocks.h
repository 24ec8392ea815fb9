#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Ranked keys, best first, in sorted blocks of a few hundred with a Fenwick tree over the block sizes: a place
// is two binary searches and a prefix sum, and an insert or erase moves at most one block's tail. A key is a few
// bytes, where a node-based tree would take three times that. `Above(a, b)` says a ranks above b.
// Not thread-safe: the owner guards it.
template <typename Key, typename Above> class RankedBlocks {
public:
    explicit RankedBlocks(Above above = {}) : above(std::move(above)) {}

    // Replaces everything; `keys` in any order, equal keys allowed.
    void Assign(std::vector<Key> keys) {
        std::sort(keys.begin(), keys.end(), above);
        blocks.clear();
        for (std::size_t start = 0; start < keys.size(); start += BlockKeys) {
            const auto end = std::min(keys.size(), start + BlockKeys);
            blocks.emplace_back(keys.begin() + static_cast<std::ptrdiff_t>(start),
                                keys.begin() + static_cast<std::ptrdiff_t>(end));
        }
        total = static_cast<std::int64_t>(keys.size());
        RebuildSums();
    }

    void Insert(const Key& key) {
        if (blocks.empty()) {
            blocks.emplace_back(1, key);
            total = 1;
            RebuildSums();
            return;
        }
        // A key below every other goes at the end of the last block.
        const auto index = std::min(BlockFor(key), blocks.size() - 1);
        auto& block = blocks[index];
        // After its equals, so that the earliest of fully tied keys keeps its place.
        block.insert(std::upper_bound(block.begin(), block.end(), key, above), key);
        ++total;
        if (block.size() < 2 * BlockKeys) {
            AddToSum(index, 1);
            return;
        }
        std::vector<Key> upper(block.begin() + BlockKeys, block.end());
        block.resize(BlockKeys);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(upper));
        RebuildSums();
    }

    // Removes one key equal to `key` (neither ranks above the other and `same` holds); false when there is none.
    template <typename Same> bool Erase(const Key& key, Same same) {
        const auto index = BlockFor(key);
        if (index == blocks.size()) {
            return false;
        }
        auto& block = blocks[index];
        auto found = std::lower_bound(block.begin(), block.end(), key, above);
        while (found != block.end() && !above(key, *found) && !same(*found, key)) {
            ++found;
        }
        if (found == block.end() || above(key, *found)) {
            return false;
        }
        block.erase(found);
        --total;
        if (!block.empty()) {
            AddToSum(index, -1);
            return true;
        }
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(index));
        RebuildSums();
        return true;
    }

    // How many keys rank above `key`.
    std::int64_t CountAbove(const Key& key) const {
        const auto index = BlockFor(key);
        if (index == blocks.size()) {
            return total;
        }
        const auto& block = blocks[index];
        return SumBefore(index) + (std::lower_bound(block.begin(), block.end(), key, above) - block.begin());
    }

    // Calls `visit` with the best `count` keys, best first.
    template <typename Visit> void VisitBest(std::size_t count, Visit visit) const {
        for (const auto& block : blocks) {
            for (const auto& key : block) {
                if (count-- == 0) {
                    return;
                }
                visit(key);
            }
        }
    }

    std::int64_t Size() const { return total; }

private:
    // A block is split in two once it holds twice this; moving half a block's keys on an insert stays within a
    // few kilobytes.
    static constexpr std::size_t BlockKeys = 512;

    // The first block whose last key does not rank above `key`; blocks.size() when every key does.
    std::size_t BlockFor(const Key& key) const {
        std::size_t low = 0;
        std::size_t high = blocks.size();
        while (low < high) {
            const auto middle = (low + high) / 2;
            if (above(blocks[middle].back(), key)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    void RebuildSums() {
        // Blocks are only split or dropped every few hundred changes; a linear build of the tree is cheap then.
        sums.assign(blocks.size() + 1, 0);
        for (std::size_t i = 1; i <= blocks.size(); ++i) {
            sums[i] += static_cast<std::int64_t>(blocks[i - 1].size());
            const auto parent = i + (i & (~i + 1));
            if (parent <= blocks.size()) {
                sums[parent] += sums[i];
            }
        }
    }

    void AddToSum(std::size_t block, std::int64_t delta) {
        for (auto i = block + 1; i < sums.size(); i += i & (~i + 1)) {
            sums[i] += delta;
        }
    }

    std::int64_t SumBefore(std::size_t block) const {
        std::int64_t sum = 0;
        for (auto i = block; i > 0; i -= i & (~i + 1)) {
            sum += sums[i];
        }
        return sum;
    }

    Above above;
    std::vector<std::vector<Key>> blocks;
    // Fenwick tree over the block sizes, 1-based.
    std::vector<std::int64_t> sums;
    std::int64_t total = 0;
};
