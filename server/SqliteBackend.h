#pragma once

#include "ConnectionPool.h"
#include "LeaderboardBackend.h"
#include "SqliteConnection.h"
#include "SqliteWriter.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

// The embedded default: one SQLite file in WAL mode. Readers run in parallel on their own connections; the
// request writes go through one writer thread that commits them in groups (see SqliteWriter).
//
// Places come from player counts per score prefix at several grains and per block of reaches, kept by triggers,
// so finding a place reads a bounded number of rows instead of every player above.
//
// The top 50 is cached for a short time. Every write that may change it moves a version on before the write is
// answered, and the cache is used only while its version is current, so a top list is never older than an
// acknowledged write. The time bound covers rows edited by hand with the sqlite3 tool.
class SqliteBackend : public LeaderboardBackend {
public:
    static constexpr int CachedTopSize = 50;

    // Opens or creates the file and its schema. Throws std::runtime_error with a readable message when the
    // file cannot be used (unreadable, not a database, written by a newer version). A file of an older schema
    // version is migrated in one transaction.
    // `walReserve` bytes are set aside for the WAL file (see ReserveWal in the source); 0 for none.
    explicit SqliteBackend(std::string path, std::chrono::milliseconds topCacheTime = std::chrono::milliseconds(1000),
                           std::int64_t walReserve = 0);

    std::optional<PlayerRow> GetPlayer(std::string_view deviceId) override;
    std::optional<PlayerRow> GetPlayerWithPlace(std::string_view deviceId) override;
    std::vector<PlayerRow> GetTop(int limit) override;
    void SaveScore(const ScoreWrite& write) override;
    void SaveScoreAsync(const ScoreWrite& write, WriteDone done) override;
    void SaveScores(std::span<const ScoreWrite> writes) override;
    void SaveStatistics(const StatisticsLine& line) override;
    std::optional<StatisticsLine> GetStatistics(std::string_view deviceId) override;
    void CountEvent(std::string_view day, const AnalyticsEvent& event) override;
    std::vector<AnalyticsEvent> GetEventCounts(std::string_view day) override;
    bool IsReachable() override;
    std::string Describe() const override;

    // 2 counts players per score prefix at five grains (rank_counts); a file of version 1 is migrated at start.
    static constexpr int SchemaVersion = 2;

private:
    struct TopCache {
        std::uint64_t Version = 0;
        std::chrono::steady_clock::time_point ReadAt;
        std::vector<PlayerRow> Rows;
    };

    void CreateSchema(SqliteConnection& connection);
    // Both run with writeMutex held, inside a transaction.
    void ApplyScore(SqliteConnection& connection, const ScoreWrite& write, std::int64_t nowMs);
    void SaveReachCounter(SqliteConnection& connection);
    std::vector<PlayerRow> ReadTop(int limit);
    // Whether the write may change what the current cached top list shows; true whenever that cannot be told.
    bool MayChangeTop(const ScoreWrite& write);

    std::string path;
    std::chrono::milliseconds topCacheTime;
    std::atomic<std::uint64_t> topVersion{0};
    std::mutex topMutex;
    std::shared_ptr<const TopCache> topCache;
    ConnectionPool<SqliteConnection> pool;
    std::mutex writeMutex;
    // The last reach number handed out, read from the counters table at the first write; guarded by writeMutex.
    std::optional<std::int64_t> reachCounter;
    bool reachCounterDirty = false;
    std::unique_ptr<SqliteWriter> writer;
};
