#include "RedisBackend.h"

#include "BackendUnavailable.h"
#include "RedisScore.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <hiredis/hiredis.h>
#include <semaphore>
#include <stdexcept>
#include <tuple>

namespace {

const std::string ScoresKey = "{deepdig}:scores";
const std::string RowsKey = "{deepdig}:rows";
const std::string ReachedKey = "{deepdig}:reached";
const std::string TopVersionKey = "{deepdig}:top_version";
// The older layout's names and score texts, moved into RowsKey at start.
const std::string NamesKey = "{deepdig}:names";
const std::string BestKey = "{deepdig}:best";
const std::string StatsPrefix = "{deepdig}:stats:";
const std::string AnalyticsPrefix = "{deepdig}:analytics:";
const std::string TieRange = std::to_string(RedisScore::TieRange);

// KEYS: scores, rows, reached, top version. ARGV: device, name, score, tie range, cached top size.
// string.format('%.0f') writes the encoded value exactly; it stays below 2^53.
// A write that leaves the device among the cached top rows changed them (its name or score, or who dropped
// out): it moves the top version on, which every service instance reading this Redis checks before it uses
// its cached top list.
const std::string SaveScoreScript = R"lua(
local tie = tonumber(ARGV[4])
local score = tonumber(ARGV[3])
local old = redis.call('ZSCORE', KEYS[1], ARGV[1])
local kept = old and math.floor(tonumber(old) / tie)
if (not kept) or kept < score then
    local ordinal = redis.call('HINCRBY', KEYS[3], ARGV[3], 1)
    if ordinal > tie then ordinal = tie end
    redis.call('ZADD', KEYS[1], string.format('%.0f', score * tie + (tie - ordinal)), ARGV[1])
    kept = score
end
redis.call('HSET', KEYS[2], ARGV[1], string.format('%.0f', kept) .. ':' .. ARGV[2])
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
if rank and rank < tonumber(ARGV[5]) then
    redis.call('INCR', KEYS[4])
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
    const std::string_view text(reply->str, reply->len);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    std::int64_t score = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + colon, score);
    if (error != std::errc() || end != text.data() + colon || score < 0 || score > INT32_MAX) {
        return std::nullopt;
    }
    return std::pair{static_cast<std::int32_t>(score), std::string(text.substr(colon + 1))};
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
    // The rows changed underneath any cached top list.
    batcher.Run({{"INCR", TopVersionKey}});
    return written;
}

void RedisBackend::GetPlayerAsync(std::string_view deviceId, bool withPlace, RowDone done) {
    // One lookup gives the score and the name. MULTI/EXEC gives row and rank from one moment; the batcher sends
    // them with the commands of the other requests waiting at the time. Plain commands cost Redis far less time
    // than a script that does the same.
    std::vector<RedisBatcher::Command> commands;
    if (withPlace) {
        commands = {{"MULTI"}, {"HGET", RowsKey, deviceId}, {"ZREVRANK", ScoresKey, deviceId}, {"EXEC"}};
    } else {
        commands = {{"HGET", RowsKey, deviceId}};
    }
    batcher.RunAsync(commands, [this, device = std::string(deviceId), withPlace, done = std::move(done)](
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

void RedisBackend::GetTopAsync(int limit, TopDone done) {
    if (limit <= 0) {
        done(nullptr, std::make_shared<const std::vector<PlayerRow>>());
        return;
    }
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
    std::vector<std::vector<std::string_view>> commands;
    commands.reserve(writes.size());
    for (const auto& write : writes) {
        scores.push_back(std::to_string(write.Score));
        commands.push_back({"EVALSHA", sha, "4", ScoresKey, RowsKey, ReachedKey, TopVersionKey, write.DeviceId,
                            write.UserName, scores.back(), TieRange, CachedTopSizeText});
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
