#include "SqliteRanking.h"

#include <algorithm>

namespace {

// A block is split in two once it holds twice this; moving half a block's keys on an insert stays within a few
// kilobytes.
constexpr std::size_t BlockKeys = 512;

} // namespace

void SqliteRanking::Assign(std::vector<Key> keys) {
    std::sort(keys.begin(), keys.end(), Above);
    blocks.clear();
    for (std::size_t start = 0; start < keys.size(); start += BlockKeys) {
        const auto end = std::min(keys.size(), start + BlockKeys);
        blocks.emplace_back(keys.begin() + static_cast<std::ptrdiff_t>(start),
                            keys.begin() + static_cast<std::ptrdiff_t>(end));
    }
    total = static_cast<std::int64_t>(keys.size());
    RebuildSums();
}

std::size_t SqliteRanking::BlockFor(const Key& key) const {
    std::size_t low = 0;
    std::size_t high = blocks.size();
    while (low < high) {
        const auto middle = (low + high) / 2;
        if (Above(blocks[middle].back(), key)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void SqliteRanking::Insert(const Key& key) {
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
    block.insert(std::upper_bound(block.begin(), block.end(), key, Above), key);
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

bool SqliteRanking::Erase(const Key& key) {
    const auto index = BlockFor(key);
    if (index == blocks.size()) {
        return false;
    }
    auto& block = blocks[index];
    const auto found = std::lower_bound(block.begin(), block.end(), key, Above);
    if (found == block.end() || !(*found == key)) {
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

std::int64_t SqliteRanking::CountAbove(const Key& key) const {
    const auto index = BlockFor(key);
    if (index == blocks.size()) {
        return total;
    }
    const auto& block = blocks[index];
    return SumBefore(index) + (std::lower_bound(block.begin(), block.end(), key, Above) - block.begin());
}

void SqliteRanking::RebuildSums() {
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

void SqliteRanking::AddToSum(std::size_t block, std::int64_t delta) {
    for (auto i = block + 1; i < sums.size(); i += i & (~i + 1)) {
        sums[i] += delta;
    }
}

std::int64_t SqliteRanking::SumBefore(std::size_t block) const {
    std::int64_t sum = 0;
    for (auto i = block; i > 0; i -= i & (~i + 1)) {
        sum += sums[i];
    }
    return sum;
}
