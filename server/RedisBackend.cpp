#include "RedisBackend.h"

#include "BackendUnavailable.h"
#include "RedisScore.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <hiredis/hiredis.h>
#include <tuple>

namespace {

const std::string ScoresKey = "{deepdig}:scores";
const std::string NamesKey = "{deepdig}:names";
const std::string ReachedKey = "{deepdig}:reached";
const std::string BestKey = "{deepdig}:best";
const std::string TopVersionKey = "{deepdig}:top_version";
const std::string StatsPrefix = "{deepdig}:stats:";
const std::string AnalyticsPrefix = "{deepdig}:analytics:";
const std::string TieRange = std::to_string(RedisScore::TieRange);

// KEYS: scores, names, reached, best, top version. ARGV: device, name, score, tie range, cached top size.
// string.format('%.0f') writes the encoded value exactly; it stays below 2^53.
// A write that leaves the device among the cached top rows changed them (its name or score, or who dropped
// out): it moves the top version on, which every service instance reading this Redis checks before it uses
// its cached top list.
const std::string SaveScoreScript = R"lua(
local tie = tonumber(ARGV[4])
local score = tonumber(ARGV[3])
local old = redis.call('ZSCORE', KEYS[1], ARGV[1])
if (not old) or math.floor(tonumber(old) / tie) < score then
    local ordinal = redis.call('HINCRBY', KEYS[3], ARGV[3], 1)
    if ordinal > tie then ordinal = tie end
    redis.call('ZADD', KEYS[1], string.format('%.0f', score * tie + (tie - ordinal)), ARGV[1])
    redis.call('HSET', KEYS[4], ARGV[1], ARGV[3])
end
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
if rank and rank < tonumber(ARGV[5]) then
    redis.call('INCR', KEYS[5])
end
return 1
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

std::int32_t Score(const redisReply* reply) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Integer(reply), INT32_MIN, INT32_MAX));
}

void ExpectArray(const redisReply* reply, size_t minimum) {
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < minimum) {
        throw BackendUnavailable("redis: unexpected reply shape");
    }
}

std::string AnalyticsField(const AnalyticsEvent& event) {
    return event.Name + '\t' + event.Param + '\t' + event.Value;
}

} // namespace

RedisBackend::RedisBackend(Settings settings)
    : settings(std::move(settings)), writers([this] { return Connect(); }),
      batcher([this] { return Connect(); }, this->settings.Connections) {}

std::unique_ptr<RedisConnection> RedisBackend::Connect() const {
    return std::make_unique<RedisConnection>(settings.Host, settings.Port, settings.Timeout, settings.Password);
}

std::optional<PlayerRow> RedisBackend::ReadPlayer(std::string_view deviceId, bool withPlace) {
    // MULTI/EXEC reads score, name and rank from one moment; the batcher sends them with the commands of the
    // other requests waiting at the time. Plain commands cost Redis far less time than a script that does the
    // same.
    std::vector<RedisBatcher::Command> commands{
        {"MULTI"}, {"ZSCORE", ScoresKey, deviceId}, {"HGET", NamesKey, deviceId}};
    if (withPlace) {
        commands.push_back({"ZREVRANK", ScoresKey, deviceId});
    }
    commands.push_back({"EXEC"});
    const auto replies = batcher.Run(commands);
    const auto* results = replies.back().get();
    ExpectArray(results, withPlace ? 3 : 2);
    if (results->element[0]->type == REDIS_REPLY_NIL) {
        return std::nullopt;
    }
    PlayerRow row{std::string(deviceId), Text(results->element[1]), EncodedScore(results->element[0]), 0};
    if (withPlace) {
        row.Place = Integer(results->element[2]) + 1;
    }
    return row;
}

std::optional<PlayerRow> RedisBackend::GetPlayer(std::string_view deviceId) {
    return ReadPlayer(deviceId, false);
}

std::optional<PlayerRow> RedisBackend::GetPlayerWithPlace(std::string_view deviceId) {
    return ReadPlayer(deviceId, true);
}

std::vector<PlayerRow> RedisBackend::GetTop(int limit) {
    if (limit <= 0) {
        return {};
    }
    if (limit > CachedTopSize) {
        return ReadTop(limit).second;
    }
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<const TopCache> cached;
    {
        std::lock_guard lock(topMutex);
        cached = topCache;
    }
    // One cheap GET instead of a range and two lookups of 50 fields. The age bound covers changes made without
    // the script (by hand, or by an older service), which do not move the version.
    if (cached && now - cached->ReadAt < settings.TopCacheTime) {
        if (Text(batcher.Run({{"GET", TopVersionKey}}).front().get()) == cached->Version) {
            return std::vector<PlayerRow>(cached->Rows.begin(),
                                          cached->Rows.begin() + std::min<size_t>(limit, cached->Rows.size()));
        }
    }
    auto [version, rows] = ReadTop(CachedTopSize);
    auto fresh = std::make_shared<TopCache>(TopCache{version, now, rows});
    {
        std::lock_guard lock(topMutex);
        topCache = fresh;
    }
    rows.resize(std::min<size_t>(limit, rows.size()));
    return rows;
}

std::pair<std::string, std::vector<PlayerRow>> RedisBackend::ReadTop(int limit) {
    const auto last = std::to_string(limit - 1);
    // The version is read first: a write landing after it makes the rows newer than their version, never older,
    // so a cached list is never served past a change.
    auto first = batcher.Run({{"GET", TopVersionKey}, {"ZREVRANGE", ScoresKey, "0", last}});
    const auto version = Text(first[0].get());
    const auto* ranked = first[1].get();
    ExpectArray(ranked, 0);
    std::vector<PlayerRow> rows;
    if (ranked->elements == 0) {
        return {version, rows};
    }
    // Scores come from the plain "best" hash: formatting 50 sorted-set doubles costs Redis more than the rest
    // of the request.
    RedisBatcher::Command names{"HMGET", NamesKey};
    RedisBatcher::Command best{"HMGET", BestKey};
    for (size_t i = 0; i < ranked->elements; ++i) {
        names.emplace_back(ranked->element[i]->str, ranked->element[i]->len);
        best.emplace_back(ranked->element[i]->str, ranked->element[i]->len);
    }
    // A rename landing between the two steps only shows the newer name.
    const auto replies = batcher.Run({names, best});
    ExpectArray(replies[0].get(), ranked->elements);
    ExpectArray(replies[1].get(), ranked->elements);
    for (size_t i = 0; i < ranked->elements; ++i) {
        const auto* score = replies[1]->element[i];
        rows.push_back(PlayerRow{Text(ranked->element[i]), Text(replies[0]->element[i]),
                                 score->type == REDIS_REPLY_NIL ? 0 : Score(score), 0});
        if (score->type == REDIS_REPLY_NIL) {
            // Not written by this server: the sorted set still knows the score.
            rows.back().Score = EncodedScore(batcher.Run({{"ZSCORE", ScoresKey, rows.back().DeviceId}}).front().get());
        }
    }
    return {version, rows};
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
        commands.push_back({"EVALSHA", sha, "5", ScoresKey, NamesKey, ReachedKey, BestKey, TopVersionKey,
                            write.DeviceId, write.UserName, scores.back(), TieRange, CachedTopSizeText});
    }
    // Score writes are bound by the script's time in Redis, not by round trips: grouping them with other
    // requests only made each wait for the others (a fifth fewer writes a second at 8 connections). Each
    // writing thread keeps a connection of its own; a failed one is dropped.
    auto connection = writers.Acquire();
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
