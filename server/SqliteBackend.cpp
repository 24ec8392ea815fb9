#include "SqliteBackend.h"

#include "BackendUnavailable.h"
#include "SqliteTransaction.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Player counts kept by triggers, so that they follow every change of players, including edits made by hand with
// the sqlite3 tool:
//   rank_counts  per score prefix at five grains: score >> 0, 6, 12, 18 and 24 (blocks of 1, 64, 4096, ... scores)
//   tie_counts   per score and block of 4096 reaches (reached_seq >> 12)
// A place adds, at each grain, the blocks above the player's own within the next coarser block (at most 63 rows
// each), then the earlier reach blocks of its score, and counts single index entries only inside its own reach
// block. A raise touches only the grains at which the old and the new score differ. Rows that drop to no players
// stay, so a write updates rows in place instead of deleting and inserting them; there are at most as many as
// scores ever held.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS players(
    device TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    reached_seq INTEGER NOT NULL,
    reached_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_rank ON players(score DESC, reached_seq ASC, device);
CREATE TABLE IF NOT EXISTS rank_counts(
    level INTEGER NOT NULL,
    prefix INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY(level, prefix)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS tie_counts(
    score INTEGER NOT NULL,
    block INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY(score, block)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS players_ranked_insert AFTER INSERT ON players BEGIN
    INSERT INTO rank_counts(level, prefix, players)
        SELECT column1, NEW.score >> column1, 1 FROM (VALUES (0), (6), (12), (18), (24)) WHERE true
        ON CONFLICT(level, prefix) DO UPDATE SET players = players + 1;
    INSERT INTO tie_counts(score, block, players) VALUES (NEW.score, NEW.reached_seq >> 12, 1)
        ON CONFLICT(score, block) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER IF NOT EXISTS players_ranked_delete AFTER DELETE ON players BEGIN
    UPDATE rank_counts SET players = players - 1
        WHERE (level, prefix) IN (SELECT column1, OLD.score >> column1 FROM (VALUES (0), (6), (12), (18), (24)));
    UPDATE tie_counts SET players = players - 1 WHERE score = OLD.score AND block = OLD.reached_seq >> 12;
    DELETE FROM tie_counts WHERE score = OLD.score AND block = OLD.reached_seq >> 12 AND players <= 0;
END;
CREATE TRIGGER IF NOT EXISTS players_ranked_update AFTER UPDATE OF score, reached_seq ON players
WHEN OLD.score <> NEW.score OR OLD.reached_seq <> NEW.reached_seq BEGIN
    UPDATE rank_counts SET players = players - 1
        WHERE (level, prefix) IN (SELECT column1, OLD.score >> column1 FROM (VALUES (0), (6), (12), (18), (24))
                                  WHERE (OLD.score >> column1) <> (NEW.score >> column1));
    INSERT INTO rank_counts(level, prefix, players)
        SELECT column1, NEW.score >> column1, 1 FROM (VALUES (0), (6), (12), (18), (24))
        WHERE (OLD.score >> column1) <> (NEW.score >> column1)
        ON CONFLICT(level, prefix) DO UPDATE SET players = players + 1;
    UPDATE tie_counts SET players = players - 1 WHERE score = OLD.score AND block = OLD.reached_seq >> 12;
    DELETE FROM tie_counts WHERE score = OLD.score AND block = OLD.reached_seq >> 12 AND players <= 0;
    INSERT INTO tie_counts(score, block, players) VALUES (NEW.score, NEW.reached_seq >> 12, 1)
        ON CONFLICT(score, block) DO UPDATE SET players = players + 1;
END;
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT OR IGNORE INTO counters(name, value) VALUES ('reached_seq', 0);
CREATE TABLE IF NOT EXISTS statistics(
    device TEXT PRIMARY KEY NOT NULL,
    gems INTEGER NOT NULL,
    weapons INTEGER NOT NULL,
    gems_details TEXT NOT NULL,
    time_details INTEGER NOT NULL,
    prestige_details TEXT NOT NULL,
    received_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS analytics_counts(
    day TEXT NOT NULL,
    name TEXT NOT NULL,
    param TEXT NOT NULL,
    value TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(day, name, param, value)
) WITHOUT ROWID;
)sql";

// The first schema counted per block of 1024 scores and per score, so a place summed up to a thousand rows.
// Its count tables and triggers give way to rank_counts, which is filled from the players themselves; tie_counts
// and everything else keep their form.
constexpr const char* DropFirstCounts = R"sql(
DROP TRIGGER IF EXISTS players_counted_insert;
DROP TRIGGER IF EXISTS players_counted_delete;
DROP TRIGGER IF EXISTS players_counted_update;
DROP TABLE IF EXISTS score_counts;
DROP TABLE IF EXISTS score_bucket_counts;
)sql";
constexpr const char* FillRankCounts = R"sql(
DELETE FROM rank_counts;
INSERT INTO rank_counts(level, prefix, players)
    SELECT l.column1, p.score >> l.column1, COUNT(*) FROM players p, (VALUES (0), (6), (12), (18), (24)) l
    GROUP BY 1, 2;
)sql";

const std::string SelectPlayer = "SELECT name, score FROM players WHERE device = ?1";

// One statement, so the row and its place come from the same snapshot. Players ranked above are those in higher
// score blocks at each grain (within the player's next coarser block), in earlier reach blocks of the same score,
// and earlier within the player's own reach block.
const std::string SelectPlayerWithPlace = R"sql(
SELECT p.name, p.score,
    1 + COALESCE((SELECT SUM(c.players) FROM rank_counts c WHERE c.level = 24 AND c.prefix > (p.score >> 24)), 0)
      + COALESCE((SELECT SUM(c.players) FROM rank_counts c WHERE c.level = 18 AND c.prefix > (p.score >> 18)
                  AND c.prefix < (((p.score >> 24) + 1) << 6)), 0)
      + COALESCE((SELECT SUM(c.players) FROM rank_counts c WHERE c.level = 12 AND c.prefix > (p.score >> 12)
                  AND c.prefix < (((p.score >> 18) + 1) << 6)), 0)
      + COALESCE((SELECT SUM(c.players) FROM rank_counts c WHERE c.level = 6 AND c.prefix > (p.score >> 6)
                  AND c.prefix < (((p.score >> 12) + 1) << 6)), 0)
      + COALESCE((SELECT SUM(c.players) FROM rank_counts c WHERE c.level = 0 AND c.prefix > p.score
                  AND c.prefix < (((p.score >> 6) + 1) << 6)), 0)
      + COALESCE((SELECT SUM(t.players) FROM tie_counts t
                  WHERE t.score = p.score AND t.block < (p.reached_seq >> 12)), 0)
      + (SELECT COUNT(*) FROM players q
         WHERE q.score = p.score AND q.reached_seq >= ((p.reached_seq >> 12) << 12) AND q.reached_seq < p.reached_seq)
FROM players p WHERE p.device = ?1
)sql";

const std::string SelectTop =
    "SELECT device, name, score FROM players ORDER BY score DESC, reached_seq ASC, device ASC LIMIT ?1";

const std::string SelectReachCounter = "SELECT value FROM counters WHERE name = 'reached_seq'";
const std::string UpdateReachCounter = "UPDATE counters SET value = max(value, ?1) WHERE name = 'reached_seq'";
// One statement per score write. The reach number offered is the next one; it is kept only when the score rose,
// which the returned value tells. A SET expression reads the row as it was before the statement, whatever the
// order of the assignments.
const std::string SaveScoreRow = R"sql(
INSERT INTO players(device, name, score, reached_seq, reached_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?5)
ON CONFLICT(device) DO UPDATE SET
    reached_seq = CASE WHEN excluded.score > score THEN excluded.reached_seq ELSE reached_seq END,
    reached_at = CASE WHEN excluded.score > score THEN excluded.reached_at ELSE reached_at END,
    score = max(score, excluded.score),
    name = excluded.name,
    updated_at = excluded.updated_at
RETURNING reached_seq
)sql";

const std::string UpsertStatistics = R"sql(
INSERT INTO statistics(device, gems, weapons, gems_details, time_details, prestige_details, received_at)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)
ON CONFLICT(device) DO UPDATE SET gems = excluded.gems, weapons = excluded.weapons,
    gems_details = excluded.gems_details, time_details = excluded.time_details,
    prestige_details = excluded.prestige_details, received_at = excluded.received_at
)sql";
const std::string SelectStatistics = "SELECT gems, weapons, gems_details, time_details, prestige_details, received_at "
                                     "FROM statistics WHERE device = ?1";

const std::string CountAnalytics = R"sql(
INSERT INTO analytics_counts(day, name, param, value, count) VALUES (?1, ?2, ?3, ?4, 1)
ON CONFLICT(day, name, param, value) DO UPDATE SET count = count + 1
)sql";
const std::string SelectAnalytics =
    "SELECT name, param, value, count FROM analytics_counts WHERE day = ?1 ORDER BY name, param, value";

// Gives the WAL file the room that a burst of writes fills before the WAL starts over. A commit that grows the
// file waits, on ext4, for the journal commit that any sync on the disk forces, which takes up to a second on
// a busy disk; writing into room set aside beforehand does not. SQLite reads the WAL only up to its last valid
// frame, so the zeros past it mean nothing. Where the file system cannot set room aside cheaply, nothing is
// done: the WAL then grows as it goes.
void ReserveWal(const std::string& walPath, std::int64_t bytes) {
    // More than the WAL holds before the writer is held back for it to start over would never be used.
    const off_t room = std::min<std::int64_t>(bytes, std::int64_t{1} << 30);
    if (room <= 0) {
        return;
    }
    const int fd = ::open(walPath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_size < room) {
        ::fallocate(fd, 0, 0, room);
    }
    ::close(fd);
}

std::int32_t StoredScore(std::int64_t value) {
    // A score edited by hand outside the 32-bit range reads as the nearest representable one.
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

SqliteBackend::SqliteBackend(std::string path, std::chrono::milliseconds topCacheTime, std::int64_t walReserve)
    : path(std::move(path)), topCacheTime(topCacheTime),
      pool([this] { return std::make_unique<SqliteConnection>(this->path); }) {
    try {
        auto connection = pool.Acquire();
        CreateSchema(*connection);
    } catch (const BackendUnavailable& error) {
        throw std::runtime_error("database " + this->path + " cannot be used: " + error.what());
    }
    auto writing = std::make_unique<SqliteConnection>(this->path);
    // Each write dirties a handful of scattered pages, and the count tables' pages in every commit; the
    // writer's own cache keeps the pages it rewrites all the time. A WAL that has grown in a burst keeps its
    // file (up to 1.25 GiB) when it starts over: growing a file again stalls the commits far longer than
    // overwriting it does.
    writing->Exec("PRAGMA journal_size_limit=1342177280");
    ReserveWal(this->path + "-wal", walReserve);
    writing->Exec("PRAGMA cache_size=-65536");
    // The reach counter is written once per commit, not once per raise.
    writer =
        std::make_unique<SqliteWriter>(std::move(writing), std::make_unique<SqliteConnection>(this->path), writeMutex,
                                       [this](SqliteConnection& connection) { SaveReachCounter(connection); });
}

void SqliteBackend::CreateSchema(SqliteConnection& connection) {
    std::int64_t version = 0;
    {
        auto query = connection.Query("PRAGMA user_version");
        if (query.Step()) {
            version = query.Int(0);
        }
    }
    if (version > SchemaVersion) {
        throw BackendUnavailable("schema version " + std::to_string(version) + " is newer than this server's " +
                                 std::to_string(SchemaVersion));
    }
    std::lock_guard lock(writeMutex);
    // One transaction: a migration that fails half-way leaves the file as it was.
    SqliteTransaction transaction(connection);
    if (version < SchemaVersion) {
        connection.Exec(DropFirstCounts);
        connection.Exec(Schema);
        connection.Exec(FillRankCounts);
        connection.Exec(("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
    } else {
        connection.Exec(Schema);
    }
    transaction.Commit();
    // Preparing every statement now turns a foreign file with clashing tables into a start-up error.
    for (const auto* sql : {&SelectPlayer, &SelectPlayerWithPlace, &SelectTop, &SelectReachCounter, &UpdateReachCounter,
                            &SaveScoreRow, &UpsertStatistics, &SelectStatistics, &CountAnalytics, &SelectAnalytics}) {
        connection.Query(*sql);
    }
}

std::optional<PlayerRow> SqliteBackend::GetPlayer(std::string_view deviceId) {
    auto connection = pool.Acquire();
    auto query = connection->Query(SelectPlayer);
    query.Bind(1, deviceId);
    if (!query.Step()) {
        return std::nullopt;
    }
    return PlayerRow{std::string(deviceId), query.Text(0), StoredScore(query.Int(1)), 0};
}

std::optional<PlayerRow> SqliteBackend::GetPlayerWithPlace(std::string_view deviceId) {
    auto connection = pool.Acquire();
    auto query = connection->Query(SelectPlayerWithPlace);
    query.Bind(1, deviceId);
    if (!query.Step()) {
        return std::nullopt;
    }
    return PlayerRow{std::string(deviceId), query.Text(0), StoredScore(query.Int(1)), query.Int(2)};
}

std::vector<PlayerRow> SqliteBackend::GetTop(int limit) {
    if (limit <= 0) {
        return {};
    }
    if (limit > CachedTopSize) {
        return ReadTop(limit);
    }
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<const TopCache> cached;
    {
        std::lock_guard lock(topMutex);
        cached = topCache;
    }
    if (!cached || cached->Version != topVersion.load() || now - cached->ReadAt >= topCacheTime) {
        // The version is taken before the rows: a write that lands in between makes the rows newer than their
        // version, never older, and only costs the next reader a fresh read.
        auto fresh = std::make_shared<TopCache>();
        fresh->Version = topVersion.load();
        fresh->ReadAt = now;
        fresh->Rows = ReadTop(CachedTopSize);
        std::lock_guard lock(topMutex);
        if (!topCache || topCache->Version <= fresh->Version) {
            topCache = fresh;
        }
        cached = std::move(fresh);
    }
    return std::vector<PlayerRow>(cached->Rows.begin(),
                                  cached->Rows.begin() + std::min<std::size_t>(limit, cached->Rows.size()));
}

bool SqliteBackend::MayChangeTop(const ScoreWrite& write) {
    std::shared_ptr<const TopCache> cached;
    {
        std::lock_guard lock(topMutex);
        cached = topCache;
    }
    if (!cached || cached->Version != topVersion.load() || cached->Rows.size() < CachedTopSize) {
        return true;
    }
    // A score equal to the last place's reaches it later and ranks below it.
    if (write.Score > cached->Rows.back().Score) {
        return true;
    }
    return std::any_of(cached->Rows.begin(), cached->Rows.end(),
                       [&](const PlayerRow& row) { return row.DeviceId == write.DeviceId; });
}

std::vector<PlayerRow> SqliteBackend::ReadTop(int limit) {
    auto connection = pool.Acquire();
    auto query = connection->Query(SelectTop);
    query.Bind(1, static_cast<std::int64_t>(limit));
    std::vector<PlayerRow> rows;
    while (query.Step()) {
        rows.push_back(PlayerRow{query.Text(0), query.Text(1), StoredScore(query.Int(2)), 0});
    }
    return rows;
}

void SqliteBackend::ApplyScore(SqliteConnection& connection, const ScoreWrite& write, std::int64_t nowMs) {
    if (!reachCounter) {
        auto query = connection.Query(SelectReachCounter);
        if (!query.Step()) {
            throw BackendUnavailable("sqlite: the reach counter is missing");
        }
        reachCounter = query.Int(0);
    }
    const auto offered = *reachCounter + 1;
    auto query = connection.Query(SaveScoreRow);
    query.Bind(1, write.DeviceId)
        .Bind(2, write.UserName)
        .Bind(3, static_cast<std::int64_t>(write.Score))
        .Bind(4, offered)
        .Bind(5, nowMs);
    const bool raised = query.Step() && query.Int(0) == offered;
    query.Run();
    // A transaction that rolls back afterwards leaves a gap in the reach numbers, which only have to rise.
    if (raised) {
        reachCounter = offered;
        reachCounterDirty = true;
    }
}

void SqliteBackend::SaveReachCounter(SqliteConnection& connection) {
    if (!reachCounterDirty) {
        return;
    }
    connection.Query(UpdateReachCounter).Bind(1, *reachCounter).Run();
    reachCounterDirty = false;
}

void SqliteBackend::SaveScore(const ScoreWrite& write) {
    bool changesTop = false;
    writer->Run([this, &write, &changesTop](SqliteConnection& connection) {
        ApplyScore(connection, write, NowMs());
        changesTop = MayChangeTop(write);
    });
    if (changesTop) {
        ++topVersion;
    }
}

void SqliteBackend::SaveScoreAsync(const ScoreWrite& write, WriteDone done) {
    // The job and its completion both run on the writer thread, the completion after the commit: the version
    // moves on before the write is answered.
    auto changesTop = std::make_shared<bool>(false);
    writer->Submit(
        [this, write, changesTop](SqliteConnection& connection) {
            ApplyScore(connection, write, NowMs());
            *changesTop = MayChangeTop(write);
        },
        [this, changesTop, done = std::move(done)](std::exception_ptr error) {
            if (!error && *changesTop) {
                ++topVersion;
            }
            done(error);
        });
}

void SqliteBackend::SaveScores(std::span<const ScoreWrite> writes) {
    auto connection = pool.Acquire();
    const auto nowMs = NowMs();
    std::lock_guard lock(writeMutex);
    SqliteTransaction transaction(*connection);
    for (const auto& write : writes) {
        ApplyScore(*connection, write, nowMs);
    }
    SaveReachCounter(*connection);
    transaction.Commit();
    ++topVersion;
}

void SqliteBackend::SaveStatistics(const StatisticsLine& line) {
    writer->Run([&line](SqliteConnection& connection) {
        auto query = connection.Query(UpsertStatistics);
        query.Bind(1, line.DeviceId)
            .Bind(2, line.Gems)
            .Bind(3, line.Weapons)
            .Bind(4, line.GemsDetails)
            .Bind(5, line.TimeDetails)
            .Bind(6, line.PrestigeDetails)
            .Bind(7, line.ReceivedAtMs != 0 ? line.ReceivedAtMs : NowMs())
            .Run();
    });
}

std::optional<StatisticsLine> SqliteBackend::GetStatistics(std::string_view deviceId) {
    auto connection = pool.Acquire();
    auto query = connection->Query(SelectStatistics);
    query.Bind(1, deviceId);
    if (!query.Step()) {
        return std::nullopt;
    }
    return StatisticsLine{std::string(deviceId), query.Int(0),  query.Int(1), query.Text(2),
                          query.Int(3),          query.Text(4), query.Int(5)};
}

void SqliteBackend::CountEvent(std::string_view day, const AnalyticsEvent& event) {
    writer->Run([&](SqliteConnection& connection) {
        auto query = connection.Query(CountAnalytics);
        query.Bind(1, day).Bind(2, event.Name).Bind(3, event.Param).Bind(4, event.Value).Run();
    });
}

std::vector<AnalyticsEvent> SqliteBackend::GetEventCounts(std::string_view day) {
    auto connection = pool.Acquire();
    auto query = connection->Query(SelectAnalytics);
    query.Bind(1, day);
    std::vector<AnalyticsEvent> counts;
    while (query.Step()) {
        counts.push_back(AnalyticsEvent{query.Text(0), query.Text(1), query.Text(2), query.Int(3)});
    }
    return counts;
}

bool SqliteBackend::IsReachable() {
    try {
        auto connection = pool.Acquire();
        auto query = connection->Query("SELECT COUNT(*) FROM counters");
        return query.Step();
    } catch (const std::exception&) {
        return false;
    }
}

std::string SqliteBackend::Describe() const {
    return "sqlite:" + path;
}
