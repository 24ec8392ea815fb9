#include "RedisBackend.h"

#include "BackendUnavailable.h"
#include "RedisScore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <hiredis/hiredis.h>
#include <random>
#include <semaphore>
#include <stdexcept>
#include <tuple>

namespace {

const std::string ScoresKey = "{deepdig}:scores";
const std::string RowsKey = "{deepdig}:rows";
const std::string ReachedKey = "{deepdig}:reached";
const std::string TopVersionKey = "{deepdig}:top_version";
const std::string VersionKey = "{deepdig}:version";
const std::string ChangesKey = "{deepdig}:changes";
const std::string EpochKey = "{deepdig}:epoch";
// The older layout's names and score texts, moved into RowsKey at start.
const std::string NamesKey = "{deepdig}:names";
const std::string BestKey = "{deepdig}:best";
const std::string StatsPrefix = "{deepdig}:stats:";
const std::string AnalyticsPrefix = "{deepdig}:analytics:";
const std::string TieRange = std::to_string(RedisScore::TieRange);

// KEYS: scores, rows, reached, top version, version, changes. ARGV: device, name, score, tie range, cached top
// size, change stream length.
// string.format('%.0f') writes the encoded value exactly; it stays below 2^53.
// A write that leaves the device among the cached top rows changed them (its name or score, or who dropped
// out): it moves the top version on, which every service instance reading this Redis checks before it uses
// its cached top list.
// Every write moves the version on and logs the device's resulting row and sorted-set score as entry
// 0-<version>, so that an instance's copy replays exactly the writes it has not seen, and sees a gap when the
// stream lost some.
const std::string SaveScoreScript = R"lua(
local tie = tonumber(ARGV[4])
local score = tonumber(ARGV[3])
local old = redis.call('ZSCORE', KEYS[1], ARGV[1])
local kept = old and math.floor(tonumber(old) / tie)
local encoded = old
if (not kept) or kept < score then
    local ordinal = redis.call('HINCRBY', KEYS[3], ARGV[3], 1)
    if ordinal > tie then ordinal = tie end
    encoded = string.format('%.0f', score * tie + (tie - ordinal))
    redis.call('ZADD', KEYS[1], encoded, ARGV[1])
    kept = score
end
local row = string.format('%.0f', kept) .. ':' .. ARGV[2]
redis.call('HSET', KEYS[2], ARGV[1], row)
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
if rank and rank < tonumber(ARGV[5]) then
    redis.call('INCR', KEYS[4])
end
local version = redis.call('INCR', KEYS[5])
local id = '0-' .. version
local added = redis.pcall('XADD', KEYS[6], 'MAXLEN', '~', ARGV[6], id, 'd', ARGV[1], 's', encoded, 'r', row)
if type(added) == 'table' and added.err then
    -- The stream runs past the version (it was set back by hand): start it over; every copy sees the gap.
    redis.call('DEL', KEYS[6])
    redis.call('XADD', KEYS[6], 'MAXLEN', '~', ARGV[6], id, 'd', ARGV[1], 's', encoded, 'r', row)
end
return 1
)lua";

// KEYS: old names, rows, scores. ARGV: cursor, batch size, tie range. One step of moving the older layout into
// the rows: the score comes from the sorted set, which ranked the player. A row already there was written by a
// newer service and stays. A name without a score was never a player and stays behind. Returns the next cursor
// and how many rows it wrote.
const std::string MigrateScript = R"lua(
local tie = tonumber(ARGV[3])
local step = redis.call('HSCAN', KEYS[1], ARGV[1], 'COUNT', ARGV[2])
local fields = step[2]
local written = 0
for i = 1, #fields, 2 do
    local encoded = redis.call('ZSCORE', KEYS[3], fields[i])
    if encoded then
        local score = string.format('%.0f', math.floor(tonumber(encoded) / tie))
        written = written + redis.call('HSETNX', KEYS[2], fields[i], score .. ':' .. fields[i + 1])
    end
end
return {step[1], written}
)lua";

// The cached top rows cover this many places; writes below them leave the cache alone.
constexpr int CachedTopSize = 50;
const std::string CachedTopSizeText = std::to_string(CachedTopSize);

bool IsNoScript(const BackendUnavailable& error) {
    return std::string_view(error.what()).find("NOSCRIPT") != std::string_view::npos;
}

std::string Text(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS) {
        return std::string(reply->str, reply->len);
    }
    if (reply->type == REDIS_REPLY_INTEGER) {
        return std::to_string(reply->integer);
    }
    return {};
}

std::int64_t Integer(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_INTEGER) {
        return reply->integer;
    }
    if (reply->type == REDIS_REPLY_STRING) {
        std::int64_t value = 0;
        std::from_chars(reply->str, reply->str + reply->len, value);
        return value;
    }
    return 0;
}

// A sorted-set score as Redis writes it, decoded back to the game's score.
std::int32_t EncodedScore(const redisReply* reply) {
    const auto text = Text(reply);
    return RedisScore::Decode(std::strtod(text.c_str(), nullptr));
}

void ExpectArray(const redisReply* reply, size_t minimum) {
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < minimum) {
        throw BackendUnavailable("redis: unexpected reply shape");
    }
}

// A row "<score>:<name>" as the score script writes it; anything else counts as no row, and the caller reads the
// player from the sorted set and the older layout instead.
std::optional<std::pair<std::int32_t, std::string>> ParseRow(const redisReply* reply) {
    if (reply->type != REDIS_REPLY_STRING) {
        return std::nullopt;
    }
    const auto parsed = RedisMirror::ParseRow(std::string_view(reply->str, reply->len));
    if (!parsed) {
        return std::nullopt;
    }
    return std::pair{parsed->first, std::string(parsed->second)};
}

// Waits on the calling thread for an asynchronous read.
template <typename Result> class Awaited {
public:
    auto Callback() {
        return [this](std::exception_ptr failure, Result received) {
            error = failure;
            result = std::move(received);
            answered.release();
        };
    }
    Result Get() {
        answered.acquire();
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(result);
    }

private:
    std::binary_semaphore answered{0};
    std::exception_ptr error;
    Result result{};
};

std::string AnalyticsField(const AnalyticsEvent& event) {
    return event.Name + '\t' + event.Param + '\t' + event.Value;
}

} // namespace

RedisBackend::RedisBackend(Settings settings)
    : settings(std::move(settings)), writers([this] { return Connect(); }),
      batcher([this] { return Connect(); }, this->settings.Connections,
              this->settings.LoopConnections
                  ? std::make_shared<const RedisLoopLink::Target>(RedisLoopLink::Target{
                        this->settings.Host, this->settings.Port, this->settings.Timeout, this->settings.Password})
                  : nullptr) {
    for (int lane = 0; lane < batcher.Lanes(); ++lane) {
        checkShards.push_back(std::make_shared<CheckShard>());
        checkShards.back()->Lane = lane;
    }
    try {
        MigrateLayout();
    } catch (const BackendUnavailable&) {
        // Redis is not there yet: devices without a row are read from the older layout, and the next start
        // carries on moving them.
    }
    // Epoch tokens only need to differ between writers and between the writes of one: a random prefix per
    // instance and a counter.
    std::random_device entropy;
    tokenPrefix = std::to_string(entropy()) + std::to_string(entropy()) + ":";
    // Without any cache time, reads must see even changes made past the script at once: only Redis answers.
    if (this->settings.Mirror && this->settings.TopCacheTime.count() > 0) {
        loadWanted = true;
        loader = std::thread([this] { Load(); });
    }
}

std::unique_ptr<RedisConnection> RedisBackend::Connect() const {
    return std::make_unique<RedisConnection>(settings.Host, settings.Port, settings.Timeout, settings.Password);
}

void RedisBackend::ExpectOffOwnThread() {
    if (batcher.IsOwnThread()) {
        throw std::logic_error("redis: a reply handler waited for a read");
    }
    if (batcher.LoopSlot() != nullptr) {
        // The reply would come through this very loop.
        throw std::logic_error("redis: an event loop waited for its own read");
    }
}

std::int64_t RedisBackend::MigrateLayout() {
    if (Integer(batcher.Run({{"EXISTS", NamesKey}}).front().get()) == 0) {
        return 0;
    }
    std::int64_t written = 0;
    std::string cursor = "0";
    do {
        const auto replies =
            batcher.Run({{"EVAL", MigrateScript, "3", NamesKey, RowsKey, ScoresKey, cursor, "1000", TieRange}});
        const auto* step = replies.front().get();
        ExpectArray(step, 2);
        cursor = Text(step->element[0]);
        written += Integer(step->element[1]);
    } while (cursor != "0");
    // Only once every name has its row: an interrupted move starts over from the names at the next start.
    batcher.Run({{"DEL", BestKey, NamesKey}});
    // The rows changed underneath any cached top list, and without the change stream: copies load again.
    batcher.Run({{"INCR", TopVersionKey}});
    batcher.Run({{"INCR", VersionKey}});
    return written;
}

void RedisBackend::ReadPlayer(std::string device, bool withPlace, RowDone done) {
    // One lookup gives the score and the name. MULTI/EXEC gives row and rank from one moment; the batcher sends
    // them with the commands of the other requests waiting at the time. Plain commands cost Redis far less time
    // than a script that does the same.
    std::vector<RedisBatcher::Command> commands;
    if (withPlace) {
        commands = {{"MULTI"}, {"HGET", RowsKey, device}, {"ZREVRANK", ScoresKey, device}, {"EXEC"}};
    } else {
        commands = {{"HGET", RowsKey, device}};
    }
    batcher.RunAsync(commands, [this, device, withPlace, done = std::move(done)](
                                   std::exception_ptr error, RedisBatcher::Replies replies) mutable {
        if (error) {
            done(error, std::nullopt);
            return;
        }
        std::optional<PlayerRow> row;
        try {
            const redisReply* stored = replies.front().get();
            const redisReply* rank = nullptr;
            if (withPlace) {
                const auto* results = replies.back().get();
                ExpectArray(results, 2);
                stored = results->element[0];
                rank = results->element[1];
                if (rank->type == REDIS_REPLY_NIL) {
                    done(nullptr, std::nullopt);
                    return;
                }
            }
            const auto parsed = ParseRow(stored);
            if (!parsed) {
                ReadOldLayout(std::move(device), withPlace, std::move(done));
                return;
            }
            row = PlayerRow{device, parsed->second, parsed->first, withPlace ? Integer(rank) + 1 : 0};
        } catch (...) {
            done(std::current_exception(), std::nullopt);
            return;
        }
        done(nullptr, std::move(row));
    });
}

void RedisBackend::ReadOldLayout(std::string device, bool withPlace, RowDone done) {
    // A device that no score write of this service touched yet: its score lives only in the sorted set and its
    // name, if any, in the older names hash.
    std::vector<RedisBatcher::Command> commands{{"MULTI"}, {"ZSCORE", ScoresKey, device}, {"HGET", NamesKey, device}};
    if (withPlace) {
        commands.push_back({"ZREVRANK", ScoresKey, device});
    }
    commands.push_back({"EXEC"});
    batcher.RunAsync(
        commands, [device, withPlace, done = std::move(done)](std::exception_ptr error, RedisBatcher::Replies replies) {
            if (error) {
                done(error, std::nullopt);
                return;
            }
            std::optional<PlayerRow> row;
            try {
                const auto* results = replies.back().get();
                ExpectArray(results, withPlace ? 3 : 2);
                if (results->element[0]->type != REDIS_REPLY_NIL) {
                    row = PlayerRow{device, Text(results->element[1]), EncodedScore(results->element[0]),
                                    withPlace ? Integer(results->element[2]) + 1 : 0};
                }
            } catch (...) {
                done(std::current_exception(), std::nullopt);
                return;
            }
            done(nullptr, std::move(row));
        });
}

std::optional<PlayerRow> RedisBackend::GetPlayer(std::string_view deviceId) {
    ExpectOffOwnThread();
    Awaited<std::optional<PlayerRow>> read;
    GetPlayerAsync(deviceId, false, read.Callback());
    return read.Get();
}

std::optional<PlayerRow> RedisBackend::GetPlayerWithPlace(std::string_view deviceId) {
    ExpectOffOwnThread();
    Awaited<std::optional<PlayerRow>> read;
    GetPlayerAsync(deviceId, true, read.Callback());
    return read.Get();
}

std::vector<PlayerRow> RedisBackend::GetTop(int limit) {
    ExpectOffOwnThread();
    Awaited<TopRows> read;
    GetTopAsync(limit, read.Callback());
    const auto rows = read.Get();
    return rows ? *rows : std::vector<PlayerRow>{};
}

void RedisBackend::GetPlayerAsync(std::string_view deviceId, bool withPlace, RowDone done) {
    if (mirrorReady.load(std::memory_order_acquire)) {
        Enqueue(MirrorRead{std::string(deviceId), withPlace, 0, std::move(done), nullptr, RedisLoopPost::Current()});
        return;
    }
    ReadPlayer(std::string(deviceId), withPlace, std::move(done));
}

void RedisBackend::GetTopAsync(int limit, TopDone done) {
    if (limit <= 0) {
        done(nullptr, std::make_shared<const std::vector<PlayerRow>>());
        return;
    }
    if (mirrorReady.load(std::memory_order_acquire)) {
        Enqueue(MirrorRead{{}, false, limit, nullptr, std::move(done), RedisLoopPost::Current()});
        return;
    }
    ReadTop(limit, std::move(done));
}

void RedisBackend::ReadTop(int limit, TopDone done) {
    auto waiters = std::make_shared<std::vector<TopWaiter>>();
    waiters->push_back(TopWaiter{limit, std::move(done)});
    if (limit > CachedTopSize) {
        FetchTop(limit, std::move(waiters));
        return;
    }
    std::shared_ptr<const TopCache> cached;
    {
        std::lock_guard lock(topMutex);
        cached = topCache;
    }
    if (!cached) {
        FetchTop(CachedTopSize, std::move(waiters));
        return;
    }
    std::shared_ptr<CheckShard> chosen;
    if (auto* slot = batcher.LoopSlot()) {
        if (!*slot) {
            auto own = std::make_shared<CheckShard>();
            own->Lane = -1;
            *slot = own;
        }
        chosen = std::static_pointer_cast<CheckShard>(*slot);
    } else {
        chosen = checkShards[nextShard.fetch_add(1, std::memory_order_relaxed) % checkShards.size()];
    }
    auto& shard = *chosen;
    {
        std::lock_guard lock(shard.Mutex);
        // A check on its way was sent before this request came; the next one is sent after it, so whatever was
        // acknowledged before this request shows in that one.
        shard.Next->push_back(std::move(waiters->front()));
        if (shard.Checking) {
            return;
        }
        shard.Checking = true;
        waiters = std::exchange(shard.Next, std::make_shared<std::vector<TopWaiter>>());
    }
    CheckTopVersion(std::move(chosen), std::move(waiters));
}

void RedisBackend::CheckTopVersion(std::shared_ptr<CheckShard> shard, Waiters waiters) {
    // One cheap GET for every request that came while the previous one was on its way, instead of a range and a
    // lookup of 50 fields each. The age bound covers changes made without the script (by hand, or by an older
    // service), which do not move the version.
    batcher.RunAsync(
        {{"GET", TopVersionKey}},
        [this, shard, waiters](std::exception_ptr error, RedisBatcher::Replies replies) {
            Waiters following;
            {
                std::lock_guard lock(shard->Mutex);
                if (shard->Next->empty()) {
                    shard->Checking = false;
                } else {
                    following = std::exchange(shard->Next, std::make_shared<std::vector<TopWaiter>>());
                }
            }
            if (following) {
                CheckTopVersion(shard, std::move(following));
            }
            if (error) {
                FailTop(error, waiters);
                return;
            }
            std::shared_ptr<const TopCache> cached;
            {
                std::lock_guard lock(topMutex);
                cached = topCache;
            }
            if (cached && Text(replies.front().get()) == cached->Version &&
                std::chrono::steady_clock::now() - cached->ReadAt < settings.TopCacheTime) {
                ServeTop(cached->Rows, waiters);
                return;
            }
            FetchTop(CachedTopSize, waiters);
        },
        shard->Lane);
}

void RedisBackend::FetchTop(int limit, Waiters waiters) {
    const auto started = std::chrono::steady_clock::now();
    const auto last = std::to_string(limit - 1);
    // The version is read first: a write landing after it makes the rows newer than their version, never older,
    // so a cached list is never served past a change.
    batcher.RunAsync(
        {{"GET", TopVersionKey}, {"ZREVRANGE", ScoresKey, "0", last}},
        [this, limit, started, waiters](std::exception_ptr error, RedisBatcher::Replies replies) {
            if (error) {
                FailTop(error, waiters);
                return;
            }
            try {
                auto version = Text(replies[0].get());
                const auto* ranked = replies[1].get();
                ExpectArray(ranked, 0);
                if (ranked->elements == 0) {
                    FinishTop(limit, started, std::move(version), {}, waiters);
                    return;
                }
                auto devices = std::make_shared<std::vector<std::string>>();
                for (size_t i = 0; i < ranked->elements; ++i) {
                    devices->emplace_back(ranked->element[i]->str, ranked->element[i]->len);
                }
                // A rename landing between the two steps only shows the newer name.
                RedisBatcher::Command lookup{"HMGET", RowsKey};
                lookup.insert(lookup.end(), devices->begin(), devices->end());
                batcher.RunAsync({lookup}, [this, limit, started, version, devices,
                                            waiters](std::exception_ptr error, RedisBatcher::Replies replies) {
                    if (error) {
                        FailTop(error, waiters);
                        return;
                    }
                    try {
                        const auto* stored = replies.front().get();
                        ExpectArray(stored, devices->size());
                        std::vector<PlayerRow> rows;
                        std::vector<size_t> missing;
                        for (size_t i = 0; i < devices->size(); ++i) {
                            const auto parsed = ParseRow(stored->element[i]);
                            rows.push_back(parsed ? PlayerRow{(*devices)[i], parsed->second, parsed->first, 0}
                                                  : PlayerRow{(*devices)[i], "", 0, 0});
                            if (!parsed) {
                                missing.push_back(i);
                            }
                        }
                        if (missing.empty()) {
                            FinishTop(limit, started, version, std::move(rows), waiters);
                            return;
                        }
                        // Players no score write of this service touched yet: the sorted set knows the score, the
                        // older names hash the name.
                        std::vector<RedisBatcher::Command> lookups;
                        for (const auto i : missing) {
                            lookups.push_back({"ZSCORE", ScoresKey, (*devices)[i]});
                            lookups.push_back({"HGET", NamesKey, (*devices)[i]});
                        }
                        auto partial = std::make_shared<std::vector<PlayerRow>>(std::move(rows));
                        batcher.RunAsync(lookups, [this, limit, started, version, partial, missing,
                                                   waiters](std::exception_ptr error, RedisBatcher::Replies replies) {
                            if (error) {
                                FailTop(error, waiters);
                                return;
                            }
                            for (size_t k = 0; k < missing.size(); ++k) {
                                auto& row = (*partial)[missing[k]];
                                row.Score = EncodedScore(replies[2 * k].get());
                                row.UserName = Text(replies[2 * k + 1].get());
                            }
                            FinishTop(limit, started, version, std::move(*partial), waiters);
                        });
                    } catch (...) {
                        FailTop(std::current_exception(), waiters);
                    }
                });
            } catch (...) {
                FailTop(std::current_exception(), waiters);
            }
        });
}

void RedisBackend::FinishTop(int limit, std::chrono::steady_clock::time_point started, std::string version,
                             std::vector<PlayerRow> rows, const Waiters& waiters) {
    auto shared = std::make_shared<const std::vector<PlayerRow>>(std::move(rows));
    if (limit == CachedTopSize) {
        auto fresh = std::make_shared<const TopCache>(TopCache{std::move(version), started, shared});
        std::lock_guard lock(topMutex);
        topCache = std::move(fresh);
    }
    ServeTop(shared, waiters);
}

void RedisBackend::ServeTop(const TopRows& rows, const Waiters& waiters) {
    for (auto& waiter : *waiters) {
        try {
            if (static_cast<size_t>(waiter.Limit) >= rows->size()) {
                waiter.Done(nullptr, rows);
            } else {
                waiter.Done(nullptr, std::make_shared<const std::vector<PlayerRow>>(rows->begin(),
                                                                                    rows->begin() + waiter.Limit));
            }
        } catch (...) {
            // One caller's failure must not keep the others waiting.
        }
    }
}

void RedisBackend::FailTop(std::exception_ptr error, const Waiters& waiters) {
    for (auto& waiter : *waiters) {
        try {
            waiter.Done(error, nullptr);
        } catch (...) {
        }
    }
}

void RedisBackend::SaveScore(const ScoreWrite& write) {
    SaveScores(std::span(&write, 1));
}

std::string RedisBackend::ScriptSha() {
    {
        std::lock_guard lock(shaMutex);
        if (!scriptSha.empty()) {
            return scriptSha;
        }
    }
    auto sha = Text(batcher.Run({{"SCRIPT", "LOAD", SaveScoreScript}}).front().get());
    std::lock_guard lock(shaMutex);
    scriptSha = sha;
    return sha;
}

void RedisBackend::SaveScoreBatch(std::span<const ScoreWrite> writes) {
    // EVALSHA sends 40 bytes instead of the script, which Redis would also hash on every call.
    const auto sha = ScriptSha();
    std::vector<std::string> scores;
    scores.reserve(writes.size());
    const auto logLength = std::to_string(settings.ChangeLogLength);
    std::vector<std::vector<std::string_view>> commands;
    commands.reserve(writes.size());
    for (const auto& write : writes) {
        scores.push_back(std::to_string(write.Score));
        commands.push_back({"EVALSHA", sha, "6", ScoresKey, RowsKey, ReachedKey, TopVersionKey, VersionKey, ChangesKey,
                            write.DeviceId, write.UserName, scores.back(), TieRange, CachedTopSizeText, logLength});
    }
    // Score writes are bound by the script's time in Redis, not by round trips: grouping them with other
    // requests only made each wait for the others (a fifth fewer writes a second at 8 connections). Each
    // writing thread keeps a connection of its own; a failed one is dropped.
    auto connection = writers.Acquire();
    // Idle connections that Redis closed meanwhile (a restart) are dropped before they fail a write.
    while (connection->IsClosedByPeer()) {
        connection.Discard();
        connection = writers.Acquire();
    }
    try {
        connection->Pipeline(commands);
    } catch (...) {
        connection.Discard();
        throw;
    }
}

void RedisBackend::SaveScores(std::span<const ScoreWrite> writes) {
    constexpr size_t Batch = 1000;
    for (size_t start = 0; start < writes.size(); start += Batch) {
        const auto batch = writes.subspan(start, std::min(Batch, writes.size() - start));
        try {
            SaveScoreBatch(batch);
        } catch (const BackendUnavailable& error) {
            if (!IsNoScript(error)) {
                throw;
            }
            // Redis restarted or its scripts were flushed. Nothing of the batch ran; load the script again.
            {
                std::lock_guard lock(shaMutex);
                scriptSha.clear();
            }
            SaveScoreBatch(batch);
        }
    }
}

void RedisBackend::SaveStatistics(const StatisticsLine& line) {
    {
        const auto key = StatsPrefix + line.DeviceId;
        const auto gems = std::to_string(line.Gems);
        const auto weapons = std::to_string(line.Weapons);
        const auto timeDetails = std::to_string(line.TimeDetails);
        const auto receivedAt =
            std::to_string(line.ReceivedAtMs != 0 ? line.ReceivedAtMs
                                                  : std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::system_clock::now().time_since_epoch())
                                                        .count());
        batcher.Run({{"HSET", key, "gems", gems, "weapons", weapons, "gems_details", line.GemsDetails, "time_details",
                      timeDetails, "prestige_details", line.PrestigeDetails, "received_at", receivedAt}});
    }
}

std::optional<StatisticsLine> RedisBackend::GetStatistics(std::string_view deviceId) {
    {
        const auto key = StatsPrefix + std::string(deviceId);
        auto replies = batcher.Run(
            {{"HMGET", key, "gems", "weapons", "gems_details", "time_details", "prestige_details", "received_at"}});
        const auto& reply = replies.front();
        ExpectArray(reply.get(), 6);
        if (reply->element[5]->type == REDIS_REPLY_NIL) {
            return std::nullopt;
        }
        return StatisticsLine{std::string(deviceId),     Integer(reply->element[0]), Integer(reply->element[1]),
                              Text(reply->element[2]),   Integer(reply->element[3]), Text(reply->element[4]),
                              Integer(reply->element[5])};
    }
}

void RedisBackend::CountEvent(std::string_view day, const AnalyticsEvent& event) {
    const auto key = AnalyticsPrefix + std::string(day);
    const auto field = AnalyticsField(event);
    batcher.Run({{"HINCRBY", key, field, "1"}});
}

std::vector<AnalyticsEvent> RedisBackend::GetEventCounts(std::string_view day) {
    {
        const auto key = AnalyticsPrefix + std::string(day);
        auto replies = batcher.Run({{"HGETALL", key}});
        const auto& reply = replies.front();
        ExpectArray(reply.get(), 0);
        std::vector<AnalyticsEvent> counts;
        for (size_t i = 0; i + 1 < reply->elements; i += 2) {
            const auto field = Text(reply->element[i]);
            const auto first = field.find('\t');
            const auto second = first == std::string::npos ? std::string::npos : field.find('\t', first + 1);
            if (second == std::string::npos) {
                continue; // not written by this server
            }
            counts.push_back(AnalyticsEvent{field.substr(0, first), field.substr(first + 1, second - first - 1),
                                            field.substr(second + 1), Integer(reply->element[i + 1])});
        }
        std::sort(counts.begin(), counts.end(), [](const AnalyticsEvent& a, const AnalyticsEvent& b) {
            return std::tie(a.Name, a.Param, a.Value) < std::tie(b.Name, b.Param, b.Value);
        });
        return counts;
    }
}

bool RedisBackend::IsReachable() {
    try {
        return Text(batcher.Run({{"PING"}}).front().get()) == "PONG";
    } catch (const std::exception&) {
        return false;
    }
}

std::string RedisBackend::Describe() const {
    return "redis:" + settings.Host + ":" + std::to_string(settings.Port);
}

namespace {

// A version as Redis holds it: none counts as 0, anything but a whole number as broken (-1).
std::int64_t VersionOf(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_NIL) {
        return 0;
    }
    if (reply->type != REDIS_REPLY_STRING) {
        return -1;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(reply->str, reply->str + reply->len, value);
    return error == std::errc() && end == reply->str + reply->len && value >= 0 ? value : -1;
}

// A sorted-set score as Redis writes it; none when it is no number.
std::optional<double> ScoreOf(const redisReply* reply) {
    if (reply->type != REDIS_REPLY_STRING || reply->len == 0) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(reply->str, reply->str + reply->len, value);
    if (error != std::errc() || end != reply->str + reply->len || std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

std::string_view View(const redisReply* reply) {
    return {reply->str, reply->len};
}

// How many entries one read of the change stream takes, and how many members one step of a scan.
constexpr int ChangesPerRead = 10000;
const std::string ChangesPerReadText = std::to_string(ChangesPerRead);
const std::string ScanCount = "1000";

} // namespace

RedisBackend::~RedisBackend() {
    {
        std::lock_guard lock(loadMutex);
        stopping = true;
    }
    loadWake.notify_all();
    if (loader.joinable()) {
        loader.join();
    }
}

std::string RedisBackend::NextToken() {
    return tokenPrefix + std::to_string(tokenCount.fetch_add(1, std::memory_order_relaxed));
}

void RedisBackend::Enqueue(MirrorRead read) {
    MirrorReads batch;
    int lane = 0;
    {
        std::lock_guard lock(checkMutex);
        // A check on its way was sent before this read came; the next one is sent after it, so whatever was
        // acknowledged before this read shows in that one.
        mirrorNext.push_back(std::move(read));
        if (mirrorChecks >= batcher.Lanes()) {
            return;
        }
        ++mirrorChecks;
        lane = static_cast<int>(checkLane++ % static_cast<unsigned>(batcher.Lanes()));
        batch = std::make_shared<std::vector<MirrorRead>>(std::exchange(mirrorNext, {}));
    }
    CheckMirror(std::move(batch), lane);
}

void RedisBackend::NextCheck(int lane) {
    MirrorReads batch;
    {
        std::lock_guard lock(checkMutex);
        if (mirrorNext.empty()) {
            --mirrorChecks;
            return;
        }
        batch = std::make_shared<std::vector<MirrorRead>>(std::exchange(mirrorNext, {}));
    }
    CheckMirror(std::move(batch), lane);
}

void RedisBackend::CheckMirror(MirrorReads reads, int lane) {
    std::int64_t sentAt = 0;
    {
        std::shared_lock lock(mirrorMutex);
        sentAt = mirror ? mirror->Version : 0;
    }
    // At most one check at a time on each shared connection, whichever loop asked: a read that comes while all
    // are on their way waits for the next one sent. With one check for the whole process, a read waited for the
    // one on its way and then for its own, half a round trip more (a tenth to a fifth fewer reads a second); sent
    // through a loop's own connection, a check waited for that loop's turn both ways (a third fewer places a
    // second), and one check per loop made Redis's work grow with the loops (a p99 of 11 ms at 8 loops). So
    // Redis sees at most --redis-connections checks per round trip, however many loops there are.
    batcher.RunAsync(
        {{"MGET", VersionKey, EpochKey}, {"EXISTS", NamesKey}},
        [this, reads, lane, sentAt](std::exception_ptr error, RedisBatcher::Replies replies) {
            if (error) {
                NextCheck(lane);
                FailReads(error, reads);
                return;
            }
            if (Integer(replies[1].get()) != 0) {
                // An older service is writing its layout next to this one, past the change stream.
                NextCheck(lane);
                AnswerFromRedis(reads);
                return;
            }
            enum class Seen { Same, Ahead, Lost } seen = Seen::Lost;
            std::int64_t version = -1;
            const auto* values = replies.front().get();
            if (values->type == REDIS_REPLY_ARRAY && values->elements == 2) {
                version = VersionOf(values->element[0]);
                const auto* epoch = values->element[1];
                std::shared_lock lock(mirrorMutex);
                if (mirror && version >= 0 && epoch->type == REDIS_REPLY_STRING && View(epoch) == mirror->Epoch) {
                    // Behind the copy but not behind where it stood when this check went out: another check's
                    // catch-up overtook it, and the copy is new enough for these reads. Behind that, the version
                    // went back.
                    seen = version > mirror->Version ? Seen::Ahead : version >= sentAt ? Seen::Same : Seen::Lost;
                } else if (!mirror) {
                    // A load is on its way.
                    lock.unlock();
                    NextCheck(lane);
                    AnswerFromRedis(reads);
                    return;
                }
            }
            switch (seen) {
            case Seen::Same:
                NextCheck(lane);
                AnswerOnLoops(reads);
                return;
            case Seen::Ahead:
                // This connection's next check waits for the catch-up; one on another connection that finds the
                // copy moved on meanwhile applies nothing twice.
                CatchUp(version, reads, lane);
                return;
            case Seen::Lost:
                // Redis lost its data, or was changed by hand without the stream.
                Reload();
                NextCheck(lane);
                AnswerFromRedis(reads);
                return;
            }
        },
        lane);
}

void RedisBackend::CatchUp(std::int64_t target, MirrorReads reads, int lane) {
    std::int64_t from = 0;
    {
        std::shared_lock lock(mirrorMutex);
        if (!mirror) {
            lock.unlock();
            NextCheck(lane);
            AnswerFromRedis(reads);
            return;
        }
        if (mirror->Version >= target) {
            lock.unlock();
            NextCheck(lane);
            AnswerOnLoops(reads);
            return;
        }
        from = mirror->Version + 1;
    }
    batcher.RunAsync(
        {{"XRANGE", ChangesKey, "0-" + std::to_string(from), "0-" + std::to_string(target), "COUNT",
          ChangesPerReadText}},
        [this, target, from, reads, lane](std::exception_ptr error, RedisBatcher::Replies replies) {
            if (error) {
                NextCheck(lane);
                FailReads(error, reads);
                return;
            }
            auto applied = Applied::Broken;
            {
                std::unique_lock lock(mirrorMutex);
                if (!mirror) {
                    lock.unlock();
                    NextCheck(lane);
                    AnswerFromRedis(reads);
                    return;
                }
                if (mirror->Version == from - 1) {
                    applied = ApplyChanges(*mirror, replies.front().get());
                    std::lock_guard rows(topRowsMutex);
                    mirrorTop = nullptr;
                } else {
                    // The loader put in a newer copy meanwhile.
                    applied = Applied::Done;
                }
            }
            if (applied == Applied::Broken) {
                Reload();
                NextCheck(lane);
                AnswerFromRedis(reads);
                return;
            }
            // Further entries than one read takes come in the next round.
            CatchUp(target, reads, lane);
        },
        lane);
}

RedisBackend::Applied RedisBackend::ApplyChanges(RedisMirror& mirror, const redisReply* entries) {
    if (entries->type != REDIS_REPLY_ARRAY || entries->elements == 0) {
        // The version moved on without its entry: trimmed, or changed by hand.
        return Applied::Broken;
    }
    for (size_t i = 0; i < entries->elements; ++i) {
        const auto* entry = entries->element[i];
        if (entry->type != REDIS_REPLY_ARRAY || entry->elements != 2 || entry->element[0]->type != REDIS_REPLY_STRING ||
            entry->element[1]->type != REDIS_REPLY_ARRAY) {
            return Applied::Broken;
        }
        // Ids are 0-<version>, one for each version.
        const auto id = View(entry->element[0]);
        std::int64_t version = -1;
        if (!id.starts_with("0-") ||
            std::from_chars(id.data() + 2, id.data() + id.size(), version).ptr != id.data() + id.size() ||
            version != mirror.Version + 1) {
            return Applied::Broken;
        }
        const auto* fields = entry->element[1];
        const redisReply* device = nullptr;
        const redisReply* score = nullptr;
        const redisReply* row = nullptr;
        for (size_t f = 0; f + 1 < fields->elements; f += 2) {
            if (fields->element[f]->type != REDIS_REPLY_STRING) {
                return Applied::Broken;
            }
            const auto name = View(fields->element[f]);
            const auto* value = fields->element[f + 1];
            if (name == "d") {
                device = value;
            } else if (name == "s") {
                score = value;
            } else if (name == "r") {
                row = value;
            } else {
                return Applied::Broken;
            }
        }
        const auto encoded = score ? ScoreOf(score) : std::nullopt;
        if (!device || device->type != REDIS_REPLY_STRING || !encoded || !row || row->type != REDIS_REPLY_STRING) {
            return Applied::Broken;
        }
        mirror.SetRank(encoded, View(device));
        mirror.SetRow(View(device), View(row));
        mirror.Version = version;
    }
    return Applied::Done;
}

void RedisBackend::AnswerOnLoops(const MirrorReads& reads) {
    // A handful of loops at most: a list beats a map.
    std::vector<std::pair<RedisLoopPost*, MirrorReads>> groups;
    for (auto& read : *reads) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& entry) { return entry.first == read.Loop.get(); });
        if (group == groups.end()) {
            groups.emplace_back(read.Loop.get(), std::make_shared<std::vector<MirrorRead>>());
            group = groups.end() - 1;
        }
        group->second->push_back(std::move(read));
    }
    const auto here = RedisLoopPost::Current();
    for (auto& [loop, group] : groups) {
        if (loop == nullptr || loop == here.get() || !loop->Post([this, group] { AnswerFromMirror(group); })) {
            AnswerFromMirror(group);
        }
    }
}

void RedisBackend::AnswerFromMirror(const MirrorReads& reads) {
    struct Answer {
        RedisMirror::Found Found = RedisMirror::Found::Absent;
        PlayerRow Row;
        TopRows Rows;
    };
    std::vector<Answer> answers(reads->size());
    {
        std::shared_lock lock(mirrorMutex);
        if (!mirror) {
            lock.unlock();
            AnswerFromRedis(reads);
            return;
        }
        for (size_t i = 0; i < reads->size(); ++i) {
            const auto& read = (*reads)[i];
            auto& answer = answers[i];
            if (read.Limit == 0) {
                answer.Found = mirror->Find(read.Device, read.WithPlace, answer.Row);
                continue;
            }
            TopRows best;
            if (read.Limit <= CachedTopSize) {
                std::lock_guard rows(topRowsMutex);
                if (!mirrorTop) {
                    if (auto top = mirror->Top(CachedTopSize)) {
                        mirrorTop = std::make_shared<const std::vector<PlayerRow>>(std::move(*top));
                    }
                }
                best = mirrorTop;
            } else if (auto top = mirror->Top(read.Limit)) {
                best = std::make_shared<const std::vector<PlayerRow>>(std::move(*top));
            }
            if (!best) {
                answer.Found = RedisMirror::Found::AskRedis;
            } else {
                answer.Found = RedisMirror::Found::Row;
                answer.Rows =
                    static_cast<size_t>(read.Limit) >= best->size()
                        ? best
                        : std::make_shared<const std::vector<PlayerRow>>(best->begin(), best->begin() + read.Limit);
            }
        }
    }
    for (size_t i = 0; i < reads->size(); ++i) {
        auto& read = (*reads)[i];
        auto& answer = answers[i];
        try {
            if (answer.Found == RedisMirror::Found::AskRedis) {
                if (read.Limit > 0) {
                    ReadTop(read.Limit, std::move(read.TopAnswer));
                } else {
                    ReadPlayer(std::move(read.Device), read.WithPlace, std::move(read.RowAnswer));
                }
            } else if (read.Limit > 0) {
                read.TopAnswer(nullptr, std::move(answer.Rows));
            } else if (answer.Found == RedisMirror::Found::Row) {
                read.RowAnswer(nullptr, std::move(answer.Row));
            } else {
                read.RowAnswer(nullptr, std::nullopt);
            }
        } catch (...) {
            // One caller's failure must not keep the others waiting.
        }
    }
}

void RedisBackend::AnswerFromRedis(const MirrorReads& reads) {
    for (auto& read : *reads) {
        try {
            if (read.Limit > 0) {
                ReadTop(read.Limit, std::move(read.TopAnswer));
            } else {
                ReadPlayer(std::move(read.Device), read.WithPlace, std::move(read.RowAnswer));
            }
        } catch (...) {
        }
    }
}

void RedisBackend::FailReads(std::exception_ptr error, const MirrorReads& reads) {
    for (auto& read : *reads) {
        try {
            if (read.Limit > 0) {
                read.TopAnswer(error, nullptr);
            } else {
                read.RowAnswer(error, std::nullopt);
            }
        } catch (...) {
        }
    }
}

void RedisBackend::Reload() {
    if (mirrorReady.exchange(false) && settings.Note) {
        settings.Note("redis copy dropped: the change stream does not reach it; loading again");
    }
    std::unique_ptr<RedisMirror> dropped;
    {
        std::unique_lock lock(mirrorMutex);
        dropped = std::move(mirror);
        std::lock_guard rows(topRowsMutex);
        mirrorTop = nullptr;
    }
    {
        // The Redis path's kept top list is checked by the top version alone, which a flush starts over: Redis
        // lost changes, so a list kept from before may carry the very version the writes since brought back.
        std::lock_guard lock(topMutex);
        topCache = nullptr;
    }
    {
        std::lock_guard lock(loadMutex);
        loadWanted = true;
    }
    loadWake.notify_all();
    // `dropped` is freed here, outside the lock, so that reads do not wait for it.
}

void RedisBackend::Load() {
    std::unique_ptr<RedisConnection> connection;
    for (;;) {
        {
            std::unique_lock lock(loadMutex);
            loadWake.wait(lock, [this] { return loadWanted || stopping; });
            if (stopping) {
                return;
            }
            loadWanted = false;
        }
        try {
            if (!connection) {
                connection = Connect();
            }
            const auto started = std::chrono::steady_clock::now();
            auto fresh = LoadMirror(*connection);
            if (!fresh) {
                return;
            }
            if (settings.Note) {
                const auto took =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
                settings.Note("redis copy loaded: " + std::to_string(fresh->Ranked()) + " players at version " +
                              std::to_string(fresh->Version) + " in " + std::to_string(took.count()) + " ms");
            }
            {
                std::unique_lock lock(mirrorMutex);
                mirror = std::move(fresh);
                std::lock_guard rows(topRowsMutex);
                mirrorTop = nullptr;
            }
            mirrorReady.store(true, std::memory_order_release);
        } catch (const std::exception&) {
            // Redis is away or its data changed while loading: reads take the Redis path, and the load tries
            // again shortly.
            connection.reset();
            std::unique_lock lock(loadMutex);
            if (loadWake.wait_for(lock, std::chrono::seconds(1), [this] { return stopping; })) {
                return;
            }
            loadWanted = true;
        }
    }
}

std::unique_ptr<RedisMirror> RedisBackend::LoadMirror(RedisConnection& connection) {
    const auto stopRequested = [this] {
        std::lock_guard lock(loadMutex);
        return stopping;
    };
    auto fresh = std::make_unique<RedisMirror>();
    // The epoch is set by the first copy to load. A Redis that lost everything has none, which drops every copy
    // of the old data, and the next load sets a new one.
    const auto token = NextToken();
    {
        const auto replies =
            connection.Pipeline({{"MULTI"}, {"SET", EpochKey, token, "NX"}, {"MGET", VersionKey, EpochKey}, {"EXEC"}});
        const auto* results = replies.back().get();
        ExpectArray(results, 2);
        const auto* values = results->element[1];
        ExpectArray(values, 2);
        fresh->Version = VersionOf(values->element[0]);
        if (fresh->Version < 0 || values->element[1]->type != REDIS_REPLY_STRING) {
            throw BackendUnavailable("redis: the version or epoch is no number or text");
        }
        fresh->Epoch = std::string(View(values->element[1]));
    }
    // Scans in steps, so that no single command holds Redis for the other instances long. The next step is on
    // its way while this one is taken in.
    std::string rowsCursor = "0";
    std::string ranksCursor = "0";
    bool rowsDone = false;
    bool ranksDone = false;
    const auto sendSteps = [&] {
        if (!rowsDone) {
            connection.Append({"HSCAN", RowsKey, rowsCursor, "COUNT", ScanCount});
        }
        if (!ranksDone) {
            connection.Append({"ZSCAN", ScoresKey, ranksCursor, "COUNT", ScanCount});
        }
        connection.Flush();
    };
    const auto receiveStep = [&](std::string& cursor) {
        auto step = connection.ReceiveAny();
        if (step->type == REDIS_REPLY_ERROR) {
            throw BackendUnavailable("redis: " + std::string(View(step.get())));
        }
        ExpectArray(step.get(), 2);
        ExpectArray(step->element[1], 0);
        cursor = Text(step->element[0]);
        return step;
    };
    sendSteps();
    while (!rowsDone || !ranksDone) {
        if (stopRequested()) {
            return nullptr;
        }
        RedisConnection::Reply rows;
        RedisConnection::Reply ranks;
        if (!rowsDone) {
            rows = receiveStep(rowsCursor);
            rowsDone = rowsCursor == "0";
        }
        if (!ranksDone) {
            ranks = receiveStep(ranksCursor);
            ranksDone = ranksCursor == "0";
        }
        if (!rowsDone || !ranksDone) {
            sendSteps();
        }
        if (rows) {
            const auto* fields = rows->element[1];
            for (size_t i = 0; i + 1 < fields->elements; i += 2) {
                if (fields->element[i]->type == REDIS_REPLY_STRING) {
                    fresh->SetRow(View(fields->element[i]), View(fields->element[i + 1]));
                }
            }
        }
        if (ranks) {
            const auto* members = ranks->element[1];
            for (size_t i = 0; i + 1 < members->elements; i += 2) {
                if (members->element[i]->type == REDIS_REPLY_STRING) {
                    fresh->SetRank(ScoreOf(members->element[i + 1]), View(members->element[i]));
                }
            }
        }
    }
    fresh->FinishBulk();
    // Writes made while scanning: the stream from the version read first on. Entries replay absolute states, so
    // one the scan already saw changes nothing.
    for (;;) {
        const auto replies = connection.Pipeline({{"MGET", VersionKey, EpochKey}});
        const auto* values = replies.front().get();
        ExpectArray(values, 2);
        const auto version = VersionOf(values->element[0]);
        if (values->element[1]->type != REDIS_REPLY_STRING || View(values->element[1]) != fresh->Epoch ||
            version < fresh->Version) {
            throw BackendUnavailable("redis: the data changed while the copy was loading");
        }
        if (version == fresh->Version) {
            return fresh;
        }
        const auto entries = connection.Pipeline({{"XRANGE", ChangesKey, "0-" + std::to_string(fresh->Version + 1),
                                                   "0-" + std::to_string(version), "COUNT", ChangesPerReadText}});
        if (ApplyChanges(*fresh, entries.front().get()) != Applied::Done) {
            throw BackendUnavailable("redis: the change stream has a gap or an entry it did not write");
        }
    }
}
