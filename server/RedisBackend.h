#pragma once

#include "ConnectionPool.h"
#include "LeaderboardBackend.h"
#include "RedisBatcher.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The scale path: Redis through hiredis.
//
// Keys (the "{deepdig}" hash tag keeps them in one slot, so the scripts also run on Redis Cluster):
//   {deepdig}:scores            sorted set, member = device, score = RedisScore encoding of score and reach order
//   {deepdig}:names             hash, device -> name
//   {deepdig}:best              hash, device -> score as decimal text (for cheap top lists)
//   {deepdig}:reached           hash, score -> how many devices have reached it (the reach ordinal)
//   {deepdig}:top_version       counter moved on by every write that changes the top 50
//   {deepdig}:stats:<device>    hash of the latest statistics line
//   {deepdig}:analytics:<day>   hash, "name\tparam\tvalue" -> count
//
// The score write runs as one Lua script (atomic, sent by its hash); reads use MULTI/EXEC or plain commands. All
// of them but the score writes go through a few shared connections that send the commands of every request
// waiting at the moment in one go (RedisBatcher). The top 50 is cached per instance and checked against the top version
// before each use, so instances sharing one Redis never serve a top list older than an acknowledged write. Connections
// are opened on demand; a failed one is dropped and the next request reconnects.
class RedisBackend : public LeaderboardBackend {
public:
    struct Settings {
        std::string Host = "127.0.0.1";
        int Port = 6379;
        std::chrono::milliseconds Timeout{1000};
        std::string Password;
        // Longest use of one cached top list, for changes that did not come through the script.
        std::chrono::milliseconds TopCacheTime{1000};
        // Connections shared by all requests, each batching the commands waiting for it.
        int Connections = 4;
    };

    explicit RedisBackend(Settings settings);

    std::optional<PlayerRow> GetPlayer(std::string_view deviceId) override;
    std::optional<PlayerRow> GetPlayerWithPlace(std::string_view deviceId) override;
    std::vector<PlayerRow> GetTop(int limit) override;
    void SaveScore(const ScoreWrite& write) override;
    void SaveScores(std::span<const ScoreWrite> writes) override;
    void SaveStatistics(const StatisticsLine& line) override;
    std::optional<StatisticsLine> GetStatistics(std::string_view deviceId) override;
    void CountEvent(std::string_view day, const AnalyticsEvent& event) override;
    std::vector<AnalyticsEvent> GetEventCounts(std::string_view day) override;
    bool IsReachable() override;
    std::string Describe() const override;

private:
    std::optional<PlayerRow> ReadPlayer(std::string_view deviceId, bool withPlace);
    // The top version as read before the rows, and the best `limit` rows.
    std::pair<std::string, std::vector<PlayerRow>> ReadTop(int limit);
    std::string ScriptSha();
    std::unique_ptr<RedisConnection> Connect() const;
    void SaveScoreBatch(std::span<const ScoreWrite> writes);

    struct TopCache {
        std::string Version;
        std::chrono::steady_clock::time_point ReadAt;
        std::vector<PlayerRow> Rows;
    };

    Settings settings;
    std::mutex topMutex;
    std::shared_ptr<const TopCache> topCache;
    std::mutex shaMutex;
    std::string scriptSha;
    // Score writes: a connection per writing thread.
    ConnectionPool<RedisConnection> writers;
    // Everything else: a few connections shared by all requests.
    RedisBatcher batcher;
};
