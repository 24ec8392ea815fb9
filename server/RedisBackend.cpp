#include "RedisBackend.h"

#include "BackendUnavailable.h"
#include "RedisScore.h"

#include <algorithm>
#include <charconv>
#include <hiredis/hiredis.h>
#include <tuple>

namespace {

const std::string ScoresKey = "{deepdig}:scores";
const std::string NamesKey = "{deepdig}:names";
const std::string ReachedKey = "{deepdig}:reached";
const std::string StatsPrefix = "{deepdig}:stats:";
const std::string AnalyticsPrefix = "{deepdig}:analytics:";
const std::string TieRange = std::to_string(RedisScore::TieRange);

// KEYS: scores, names, reached. ARGV: device, name, score, tie range.
// string.format('%.0f') writes the encoded value exactly; it stays below 2^53.
const std::string SaveScoreScript = R"lua(
local tie = tonumber(ARGV[4])
local score = tonumber(ARGV[3])
local old = redis.call('ZSCORE', KEYS[1], ARGV[1])
if (not old) or math.floor(tonumber(old) / tie) < score then
    local ordinal = redis.call('HINCRBY', KEYS[3], ARGV[3], 1)
    if ordinal > tie then ordinal = tie end
    redis.call('ZADD', KEYS[1], string.format('%.0f', score * tie + (tie - ordinal)), ARGV[1])
end
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2])
return 1
)lua";

// KEYS: scores, names. ARGV: device, tie range, "1" to add the place. Returns nil or {name, score[, place]}.
const std::string GetPlayerScript = R"lua(
local encoded = redis.call('ZSCORE', KEYS[1], ARGV[1])
if not encoded then return false end
local tie = tonumber(ARGV[2])
local row = {redis.call('HGET', KEYS[2], ARGV[1]) or '', math.floor(tonumber(encoded) / tie)}
if ARGV[3] == '1' then row[3] = redis.call('ZREVRANK', KEYS[1], ARGV[1]) + 1 end
return row
)lua";

// KEYS: scores, names. ARGV: limit, tie range. Returns {device, name, score, device, name, score, ...}.
const std::string GetTopScript = R"lua(
local tie = tonumber(ARGV[2])
local ranked = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[1]) - 1, 'WITHSCORES')
local rows = {}
for i = 1, #ranked, 2 do
    rows[#rows + 1] = ranked[i]
    rows[#rows + 1] = redis.call('HGET', KEYS[2], ranked[i]) or ''
    rows[#rows + 1] = math.floor(tonumber(ranked[i + 1]) / tie)
end
return rows
)lua";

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

std::int32_t Score(const redisReply* reply) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Integer(reply), INT32_MIN, INT32_MAX));
}

void ExpectArray(const redisReply* reply, size_t minimum) {
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < minimum) {
        throw BackendUnavailable("redis: unexpected reply shape");
    }
}

std::string AnalyticsField(const AnalyticsEvent& event) { return event.Name + '\t' + event.Param + '\t' + event.Value; }

} // namespace

RedisBackend::RedisBackend(Settings settings)
    : settings(std::move(settings)), pool([this] {
          return std::make_unique<RedisConnection>(this->settings.Host, this->settings.Port, this->settings.Timeout,
                                                   this->settings.Password);
      }) {}

template <class Work>
auto RedisBackend::WithConnection(Work&& work) -> decltype(work(std::declval<RedisConnection&>())) {
    auto lease = pool.Acquire();
    try {
        return work(*lease);
    } catch (...) {
        lease.Discard();
        throw;
    }
}

std::optional<PlayerRow> RedisBackend::ReadPlayer(std::string_view deviceId, bool withPlace) {
    return WithConnection([&](RedisConnection& redis) -> std::optional<PlayerRow> {
        auto reply = redis.Command(
            {"EVAL", GetPlayerScript, "2", ScoresKey, NamesKey, deviceId, TieRange, withPlace ? "1" : "0"});
        if (reply->type == REDIS_REPLY_NIL) {
            return std::nullopt;
        }
        ExpectArray(reply.get(), withPlace ? 3 : 2);
        PlayerRow row{std::string(deviceId), Text(reply->element[0]), Score(reply->element[1]), 0};
        if (withPlace) {
            row.Place = Integer(reply->element[2]);
        }
        return row;
    });
}

std::optional<PlayerRow> RedisBackend::GetPlayer(std::string_view deviceId) { return ReadPlayer(deviceId, false); }

std::optional<PlayerRow> RedisBackend::GetPlayerWithPlace(std::string_view deviceId) {
    return ReadPlayer(deviceId, true);
}

std::vector<PlayerRow> RedisBackend::GetTop(int limit) {
    if (limit <= 0) {
        return {};
    }
    return WithConnection([&](RedisConnection& redis) {
        const auto limitText = std::to_string(limit);
        auto reply = redis.Command({"EVAL", GetTopScript, "2", ScoresKey, NamesKey, limitText, TieRange});
        ExpectArray(reply.get(), 0);
        std::vector<PlayerRow> rows;
        for (size_t i = 0; i + 2 < reply->elements; i += 3) {
            rows.push_back(PlayerRow{Text(reply->element[i]), Text(reply->element[i + 1]),
                                     Score(reply->element[i + 2]), 0});
        }
        return rows;
    });
}

void RedisBackend::SaveScore(const ScoreWrite& write) { SaveScores(std::span(&write, 1)); }

void RedisBackend::SaveScores(std::span<const ScoreWrite> writes) {
    constexpr size_t Batch = 1000;
    WithConnection([&](RedisConnection& redis) {
        for (size_t start = 0; start < writes.size(); start += Batch) {
            const auto end = std::min(writes.size(), start + Batch);
            std::vector<std::string> scores;
            scores.reserve(end - start);
            std::vector<std::vector<std::string_view>> commands;
            commands.reserve(end - start);
            for (size_t i = start; i < end; ++i) {
                scores.push_back(std::to_string(writes[i].Score));
                commands.push_back({"EVAL", SaveScoreScript, "3", ScoresKey, NamesKey, ReachedKey, writes[i].DeviceId,
                                    writes[i].UserName, scores.back(), TieRange});
            }
            redis.Pipeline(commands);
        }
    });
}

void RedisBackend::SaveStatistics(const StatisticsLine& line) {
    WithConnection([&](RedisConnection& redis) {
        const auto key = StatsPrefix + line.DeviceId;
        const auto gems = std::to_string(line.Gems);
        const auto weapons = std::to_string(line.Weapons);
        const auto timeDetails = std::to_string(line.TimeDetails);
        const auto receivedAt = std::to_string(
            line.ReceivedAtMs != 0 ? line.ReceivedAtMs
                                   : std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
        redis.Command({"HSET", key, "gems", gems, "weapons", weapons, "gems_details", line.GemsDetails, "time_details",
                       timeDetails, "prestige_details", line.PrestigeDetails, "received_at", receivedAt});
    });
}

std::optional<StatisticsLine> RedisBackend::GetStatistics(std::string_view deviceId) {
    return WithConnection([&](RedisConnection& redis) -> std::optional<StatisticsLine> {
        const auto key = StatsPrefix + std::string(deviceId);
        auto reply = redis.Command({"HMGET", key, "gems", "weapons", "gems_details", "time_details",
                                    "prestige_details", "received_at"});
        ExpectArray(reply.get(), 6);
        if (reply->element[5]->type == REDIS_REPLY_NIL) {
            return std::nullopt;
        }
        return StatisticsLine{std::string(deviceId),          Integer(reply->element[0]), Integer(reply->element[1]),
                              Text(reply->element[2]),        Integer(reply->element[3]), Text(reply->element[4]),
                              Integer(reply->element[5])};
    });
}

void RedisBackend::CountEvent(std::string_view day, const AnalyticsEvent& event) {
    WithConnection([&](RedisConnection& redis) {
        redis.Command({"HINCRBY", AnalyticsPrefix + std::string(day), AnalyticsField(event), "1"});
    });
}

std::vector<AnalyticsEvent> RedisBackend::GetEventCounts(std::string_view day) {
    return WithConnection([&](RedisConnection& redis) {
        auto reply = redis.Command({"HGETALL", AnalyticsPrefix + std::string(day)});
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
    });
}

bool RedisBackend::IsReachable() {
    try {
        return WithConnection([](RedisConnection& redis) { return Text(redis.Command({"PING"}).get()) == "PONG"; });
    } catch (const std::exception&) {
        return false;
    }
}

std::string RedisBackend::Describe() const { return "redis:" + settings.Host + ":" + std::to_string(settings.Port); }
