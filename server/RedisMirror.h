#pragma once

#include "PlayerRow.h"
#include "RankedBlocks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One service instance's copy of the ranking kept in Redis: every device's row ("<score>:<name>" as the score
// script writes it) and its sorted-set score, ranked exactly as ZREVRANK ranks them (a higher sorted-set score
// first; equal ones in reverse byte order of the device). Version and Epoch say which state of Redis it reflects.
//
// Strings sit in large arena chunks and every device costs one fixed record, one slot of an open hash table and
// one ranked key, about 130 bytes a player with its strings, instead of a node per field.
// Not thread-safe: the owner guards it.
class RedisMirror {
public:
    enum class Found {
        // Redis holds nothing for the device that this read would show.
        Absent,
        Row,
        // Only the older layout knows the device (a score without a row): Redis must answer.
        AskRedis,
    };

    // A row "<score>:<name>" as the score script writes it, with a score in 0 .. 2^31-1; anything else is none.
    static std::optional<std::pair<std::int32_t, std::string_view>> ParseRow(std::string_view text);

    RedisMirror();
    RedisMirror(const RedisMirror&) = delete;
    RedisMirror& operator=(const RedisMirror&) = delete;

    // The device's row as the rows hash holds it; text that is no row of the score script counts as none.
    void SetRow(std::string_view device, std::optional<std::string_view> text);
    // The device's sorted-set score; none when it has no place.
    void SetRank(std::optional<double> encoded, std::string_view device);

    // Between these, SetRank only notes the scores and the ranking is sorted once at the end: a load of a
    // million players takes a sort instead of a million inserts.
    void StartBulk() { bulk = true; }
    void FinishBulk();

    // The row, with its place when asked (1-based), as the Redis reads would answer.
    Found Find(std::string_view device, bool withPlace, PlayerRow& row) const;
    // The best `limit` rows, best first; none when one of them has no row (the older layout must answer).
    std::optional<std::vector<PlayerRow>> Top(int limit) const;
    std::int64_t Ranked() const { return ranking.Size(); }

    std::int64_t Version = 0;
    std::string Epoch;

private:
    struct Entry {
        const char* Device = nullptr;
        char* Name = nullptr;
        std::uint32_t DeviceLength = 0;
        std::uint32_t NameLength = 0;
        // Room kept at Name, so that a rename no longer than it stays in place.
        std::uint32_t NameRoom = 0;
        std::int32_t Score = 0;
        double Encoded = 0;
        bool HasRow = false;
        bool HasRank = false;
    };
    struct Key {
        double Encoded = 0;
        std::uint32_t Index = 0;
    };
    struct Order {
        const RedisMirror* Owner = nullptr;
        bool operator()(const Key& a, const Key& b) const;
    };

    std::string_view DeviceOf(std::uint32_t index) const {
        return {entries[index].Device, entries[index].DeviceLength};
    }
    std::optional<std::uint32_t> IndexOf(std::string_view device) const;
    std::uint32_t Intern(std::string_view device);
    // Copies `text` into `room` bytes of the arena.
    char* Store(std::string_view text, std::size_t room);
    void Grow();

    std::vector<Entry> entries;
    // Open addressing, linear probing, never more than half full: the upper half of the device's hash (where
    // the probe starts, and so that it rarely touches another entry), entry index + 1 in the lower; 0 for a free slot.
    std::vector<std::uint64_t> slots;
    std::vector<std::unique_ptr<char[]>> chunks;
    std::size_t chunkUsed = 0;
    std::vector<std::unique_ptr<char[]>> oversized;
    RankedBlocks<Key, Order> ranking;
    bool bulk = false;
};
