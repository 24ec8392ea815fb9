#pragma once

#include "ConnectionPool.h"
#include "LeaderboardBackend.h"
#include "SqliteConnection.h"
#include "SqliteRanking.h"
#include "SqliteWriter.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

// The embedded default: one SQLite file in WAL mode. Readers run in parallel on their own connections; the
// request writes go through one writer thread that commits them in groups (see SqliteWriter).
//
// The ranking lives in memory (SqliteRanking, with the top 50 beside it), built from the players table at start
// and moved on by the writer after each commit, before any of its writes is answered; a batch that rolls back
// leaves it as it was. So a place is one row read plus a lookup, and a score write changes only the player's
// row in the file. A trigger counts every change of the players table in `counters` (player_edits), edits by hand
// with the sqlite3 tool included; a read whose snapshot holds another count than the ranking reflects has the
// writer catch up first (rebuilding from the file when the change was not its own), so an answer always matches
// one committed state of the file.
//
// The top 50 is served from memory. Checking it against the file's count costs one small read, done at most
// once per `topCacheTime`: the time bound covers only rows edited by hand outside the service.
class SqliteBackend : public LeaderboardBackend {
public:
    static constexpr int CachedTopSize = 50;

    // Opens or creates the file and its schema and builds the ranking. Throws std::runtime_error with a readable
    // message when the file cannot be used (unreadable, not a database, written by a newer version). A file of an
    // older schema version is migrated in one transaction.
    // `walReserve` bytes are set aside for the WAL file (see ReserveWal in the source); 0 for none.
    explicit SqliteBackend(std::string path, std::chrono::milliseconds topCacheTime = std::chrono::milliseconds(1000),
                           std::int64_t walReserve = 0);

    std::optional<PlayerRow> GetPlayer(std::string_view deviceId) override;
    std::optional<PlayerRow> GetPlayerWithPlace(std::string_view deviceId) override;
    std::vector<PlayerRow> GetTop(int limit) override;
    void GetTopAsync(int limit, TopDone done) override;
    void SaveScore(const ScoreWrite& write) override;
    void SaveScoreAsync(const ScoreWrite& write, WriteDone done) override;
    void SaveScores(std::span<const ScoreWrite> writes) override;
    void SaveStatistics(const StatisticsLine& line) override;
    std::optional<StatisticsLine> GetStatistics(std::string_view deviceId) override;
    void CountEvent(std::string_view day, const AnalyticsEvent& event) override;
    std::vector<AnalyticsEvent> GetEventCounts(std::string_view day) override;
    bool IsReachable() override;
    std::string Describe() const override;

    // 3 keeps the ranking in memory: no count tables, no rank index, a count of player edits. Files of versions
    // 1 and 2 are migrated at start.
    static constexpr int SchemaVersion = 3;

private:
    struct TopEntry {
        std::string Device;
        std::string Name;
        SqliteRanking::Key Key;
    };
    // One score write's effect on the ranking, kept until its transaction commits.
    struct Change {
        std::string Device;
        std::string Name;
        std::optional<SqliteRanking::Key> Removed;
        std::optional<SqliteRanking::Key> Added;
    };

    // Runs inside a transaction: migrates or creates the schema, checks it and builds the ranking.
    void CreateSchema(SqliteConnection& connection);
    // Rewrites a file of larger pages with SqliteConnection::FilePageSize; leaves it as it is when that cannot be
    // done now (another process has it open, the disk is full), since it only costs speed.
    void ShrinkPages(SqliteConnection& connection);
    // Everything below that takes a connection runs on the writer's side (writer thread or before it started).
    // Rebuilds the ranking and the top list from the file as the current transaction sees it.
    void Rebuild(SqliteConnection& connection);
    void BeginWrites(SqliteConnection& connection);
    void BeforeCommit(SqliteConnection& connection);
    void Committed() noexcept;
    void ApplyScore(SqliteConnection& connection, const ScoreWrite& write, std::int64_t nowMs);
    // Folds one change into the writer's top list; true when the list changed.
    bool UpdateTop(const Change& change);
    void PublishTop();
    // Has the writer catch up with the file; false when it cannot run.
    bool CatchUp();
    std::vector<PlayerRow> ReadTop(int limit);
    TopRows Top(int limit);
    std::optional<PlayerRow> CountPlace(std::string_view deviceId);

    std::string path;
    std::chrono::milliseconds topCacheTime;
    ConnectionPool<SqliteConnection> pool;
    std::mutex writeMutex;

    // What readers see, guarded by rankingMutex; changed only on the writer's side.
    mutable std::shared_mutex rankingMutex;
    SqliteRanking ranking;
    // The player_edits count that ranking and topRows reflect; -1 when they must be rebuilt.
    std::int64_t rankingEdits = -1;
    std::shared_ptr<const std::vector<PlayerRow>> topRows = std::make_shared<std::vector<PlayerRow>>();
    // When the published state was last known to match the file, in steady-clock milliseconds.
    std::atomic<std::int64_t> confirmedAtMs{0};

    // The writer's side, guarded by writeMutex.
    // The last reach number handed out, read from the counters table at the first write.
    std::optional<std::int64_t> reachCounter;
    bool reachCounterDirty = false;
    std::vector<TopEntry> top;
    std::vector<Change> pending;
    std::int64_t pendingEdits = -1;
    std::unique_ptr<SqliteWriter> writer;
};
