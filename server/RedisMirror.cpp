/*
 * Holds players' rows and ranks in memory and answers single lookups and the top list from them.
 * Intern gives each device an index into `entries`, found again through an open-addressing hash
 * table, while the texts live in arena chunks and `ranking` orders keys of score and index. Rows
 * and ranks are set separately, so one may be known without the other; a rank without a row sends
 * the caller to Redis. During the bulk phase SetRank only records values, and FinishBulk must run
 * before `ranking` reflects them.
 */
#include "RedisMirror.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

namespace {

// Arena chunks: large enough that a million players take a few dozen, small enough that the last one's spare
// room stays modest. A longer text gets a chunk of its own.
constexpr std::size_t ChunkBytes = std::size_t{1} << 20;

// Names get room in steps of this, so that most renames stay in place and a device's renames leave at most a few
// such steps behind before it reaches the longest name the service takes.
constexpr std::uint32_t NameStep = 16;

// Rounds up to a whole step: 1 and 16 give 16, 17 gives 32, and 0 stays 0.
std::uint32_t RoomFor(std::size_t length) {
    return static_cast<std::uint32_t>((length + NameStep - 1) / NameStep * NameStep);
}

} // namespace

// Splits at the first colon only, so "120:Ann:B" gives 120 and "Ann:B". The name may be empty, and
// it points into `text`.
std::optional<std::pair<std::int32_t, std::string_view>> RedisMirror::ParseRow(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    std::int64_t score = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, score);
    // The end check refuses "12x:Ann", where parsing stops early. Parsing in 64 bits lets a score
    // above INT32_MAX be refused instead of cut.
    if (error != std::errc() || end != text.data() + colon || score < 0 || score > INT32_MAX) {
        return std::nullopt;
    }
    return std::pair{static_cast<std::int32_t>(score), text.substr(colon + 1)};
}

// The slot count has to stay a power of two, because probing masks with size minus one; Grow keeps
// this by doubling.
RedisMirror::RedisMirror() : slots(1024, 0), ranking(Order{this}) {}

// Best first: the higher score, and at equal scores device "b" before "a".
bool RedisMirror::Order::operator()(const Key& a, const Key& b) const {
    if (a.Encoded != b.Encoded) {
        return a.Encoded > b.Encoded;
    }
    // ZREVRANK puts equal sorted-set scores in reverse byte order of the member.
    return Owner->DeviceOf(a.Index) > Owner->DeviceOf(b.Index);
}

namespace {

std::uint64_t HashOf(std::string_view device) {
    return std::hash<std::string_view>{}(device);
}

// The upper half keeps hash bits and the lower half the index plus one, so index 0 is stored as 1
// and a zero slot always means empty.
std::uint64_t SlotValue(std::uint64_t hash, std::uint32_t index) {
    return (hash & 0xffffffff00000000u) | (std::uint64_t{index} + 1);
}

std::uint32_t IndexIn(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot & 0xffffffffu) - 1;
}

} // namespace

std::optional<std::uint32_t> RedisMirror::IndexOf(std::string_view device) const {
    const auto hash = HashOf(device);
    const auto tag = hash & 0xffffffff00000000u;
    const auto mask = slots.size() - 1;
    for (auto slot = (hash >> 32) & mask;; slot = (slot + 1) & mask) {
        const auto value = slots[slot];
        if (value == 0) {
            return std::nullopt;
        }
        // The hash bits are compared first, so a string is read only when they match. The walk
        // ends because Intern keeps at least half of the slots empty.
        if ((value & 0xffffffff00000000u) == tag && DeviceOf(IndexIn(value)) == device) {
            return IndexIn(value);
        }
    }
}

void RedisMirror::Grow() {
    std::vector<std::uint64_t> larger(slots.size() * 2, 0);
    const auto mask = larger.size() - 1;
    for (const auto value : slots) {
        if (value == 0) {
            continue;
        }
        // The slot comes from the kept half of the hash: growing touches no string.
        auto slot = (value >> 32) & mask;
        while (larger[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        larger[slot] = value;
    }
    slots = std::move(larger);
}

// `room` must be at least the length of the text. Returned pointers stay valid as more is stored,
// because chunks are added and never resized.
char* RedisMirror::Store(std::string_view text, std::size_t room) {
    if (room == 0) {
        return nullptr;
    }
    // With this limit, starting a new chunk wastes less than a quarter of the old one.
    if (room > ChunkBytes / 4) {
        auto& own = oversized.emplace_back(std::make_unique<char[]>(room));
        std::memcpy(own.get(), text.data(), text.size());
        return own.get();
    }
    if (chunks.empty() || chunkUsed + room > ChunkBytes) {
        chunks.push_back(std::make_unique<char[]>(ChunkBytes));
        chunkUsed = 0;
    }
    char* at = chunks.back().get() + chunkUsed;
    std::memcpy(at, text.data(), text.size());
    chunkUsed += room;
    return at;
}

std::uint32_t RedisMirror::Intern(std::string_view device) {
    if (const auto index = IndexOf(device)) {
        return *index;
    }
    // Grows before the slot is searched, since growing changes the mask. With 1024 slots, the
    // 513th device doubles the table.
    if (2 * (entries.size() + 1) > slots.size()) {
        Grow();
    }
    const auto index = static_cast<std::uint32_t>(entries.size());
    Entry entry;
    entry.Device = Store(device, device.size());
    entry.DeviceLength = static_cast<std::uint32_t>(device.size());
    entries.push_back(entry);
    const auto hash = HashOf(device);
    const auto mask = slots.size() - 1;
    auto slot = (hash >> 32) & mask;
    while (slots[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    slots[slot] = SlotValue(hash, index);
    return index;
}

void RedisMirror::SetRow(std::string_view device, std::optional<std::string_view> text) {
    const auto parsed = text ? ParseRow(*text) : std::nullopt;
    // A missing or malformed row for an unknown device is dropped without giving the device an
    // entry.
    if (!parsed && !IndexOf(device)) {
        return;
    }
    auto& entry = entries[Intern(device)];
    if (!parsed) {
        entry.HasRow = false;
        return;
    }
    const auto name = parsed->second;
    // A name of 5 bytes has room for 16, so a rename to 12 stays in place, while one to 20 gets a
    // new piece of 32 and leaves the old one unused in the arena.
    if (name.size() > entry.NameRoom) {
        entry.NameRoom = RoomFor(name.size());
        entry.Name = Store(name, entry.NameRoom);
    } else if (!name.empty()) {
        // An empty name is skipped because the pointer is null until a first name has been stored.
        std::memcpy(entry.Name, name.data(), name.size());
    }
    entry.NameLength = static_cast<std::uint32_t>(name.size());
    entry.Score = parsed->first;
    entry.HasRow = true;
}

void RedisMirror::SetRank(std::optional<double> encoded, std::string_view device) {
    if (!encoded && !IndexOf(device)) {
        return;
    }
    const auto index = Intern(device);
    auto& entry = entries[index];
    if (bulk) {
        entry.HasRank = encoded.has_value();
        entry.Encoded = encoded.value_or(0);
        return;
    }
    if (entry.HasRank) {
        if (encoded && *encoded == entry.Encoded) {
            return;
        }
        // The key is built from the old score, under which it was ranked, so this has to happen
        // before the entry takes the new one.
        ranking.Erase(Key{entry.Encoded, index}, [](const Key& a, const Key& b) { return a.Index == b.Index; });
    }
    entry.HasRank = encoded.has_value();
    if (encoded) {
        entry.Encoded = *encoded;
        ranking.Insert(Key{entry.Encoded, index});
    }
}

void RedisMirror::FinishBulk() {
    bulk = false;
    std::vector<Key> keys;
    // Keys are collected in index order, not in rank order.
    keys.reserve(entries.size());
    for (std::uint32_t index = 0; index < entries.size(); ++index) {
        if (entries[index].HasRank) {
            keys.push_back(Key{entries[index].Encoded, index});
        }
    }
    ranking.Assign(std::move(keys));
}

RedisMirror::Found RedisMirror::Find(std::string_view device, bool withPlace, PlayerRow& row) const {
    const auto index = IndexOf(device);
    if (!index) {
        return Found::Absent;
    }
    const auto& entry = entries[*index];
    // A lookup with a place needs the rank, one without needs the row. A row without a rank is
    // therefore absent for the first and found by the second, with place 0.
    if (withPlace ? !entry.HasRank : !entry.HasRow) {
        return !withPlace && entry.HasRank ? Found::AskRedis : Found::Absent;
    }
    if (!entry.HasRow) {
        return Found::AskRedis;
    }
    row.DeviceId.assign(device);
    row.UserName.assign(std::string_view(entry.Name, entry.NameLength));
    row.Score = entry.Score;
    // Two keys above give place 3. Equal scores still get different places, because the order also
    // compares devices.
    row.Place = withPlace ? ranking.CountAbove(Key{entry.Encoded, *index}) + 1 : 0;
    return Found::Row;
}

std::optional<std::vector<PlayerRow>> RedisMirror::Top(int limit) const {
    std::vector<PlayerRow> rows;
    bool complete = true;
    // A negative limit becomes 0; cast directly, it would turn into a huge count.
    ranking.VisitBest(static_cast<std::size_t>(std::max(limit, 0)), [&](const Key& key) {
        const auto& entry = entries[key.Index];
        if (!entry.HasRow) {
            // One missing row voids the whole list, since leaving it out would silently skip a
            // ranked player.
            complete = false;
            return;
        }
        rows.push_back(PlayerRow{std::string(DeviceOf(key.Index)),
                                 std::string(std::string_view(entry.Name, entry.NameLength)), entry.Score, 0});
    });
    if (!complete) {
        return std::nullopt;
    }
    return rows;
}
