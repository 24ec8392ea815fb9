#include "SqliteBackend.h"

#include "BackendUnavailable.h"
#include "SqliteTransaction.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Every change of players, by this service or by hand, moves player_edits on. The ranking in memory carries the
// count it reflects, so a read can tell whether it matches the snapshot it read from.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS players(
    device TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    reached_seq INTEGER NOT NULL,
    reached_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT OR IGNORE INTO counters(name, value) VALUES ('reached_seq', 0);
INSERT OR IGNORE INTO counters(name, value) VALUES ('player_edits', 0);
CREATE TRIGGER IF NOT EXISTS players_edited_insert AFTER INSERT ON players BEGIN
    UPDATE counters SET value = value + 1 WHERE name = 'player_edits';
END;
CREATE TRIGGER IF NOT EXISTS players_edited_update AFTER UPDATE ON players BEGIN
    UPDATE counters SET value = value + 1 WHERE name = 'player_edits';
END;
CREATE TRIGGER IF NOT EXISTS players_edited_delete AFTER DELETE ON players BEGIN
    UPDATE counters SET value = value + 1 WHERE name = 'player_edits';
END;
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

// The earlier schemas counted players per score block in tables kept by triggers (version 1: blocks of 1024
// scores; version 2: score prefixes at five grains and reach blocks), and ordered the top list by an index. The
// ranking in memory replaces all of them; the players and every other table keep their rows.
constexpr const char* DropEarlierRanking = R"sql(
DROP TRIGGER IF EXISTS players_counted_insert;
DROP TRIGGER IF EXISTS players_counted_delete;
DROP TRIGGER IF EXISTS players_counted_update;
DROP TRIGGER IF EXISTS players_ranked_insert;
DROP TRIGGER IF EXISTS players_ranked_delete;
DROP TRIGGER IF EXISTS players_ranked_update;
DROP TABLE IF EXISTS score_counts;
DROP TABLE IF EXISTS score_bucket_counts;
DROP TABLE IF EXISTS rank_counts;
DROP TABLE IF EXISTS tie_counts;
DROP INDEX IF EXISTS players_rank;
)sql";

const std::string SelectPlayer = "SELECT name, score FROM players WHERE device = ?1";
// The row and the edit count from one snapshot.
const std::string SelectPlayerRanked = "SELECT p.name, p.score, p.reached_seq, "
                                       "(SELECT value FROM counters WHERE name = 'player_edits') "
                                       "FROM players p WHERE p.device = ?1";
// The place counted from the file alone, for when the ranking cannot be brought up to date.
const std::string SelectPlayerCounted = R"sql(
SELECT p.name, p.score, 1 + (SELECT COUNT(*) FROM players q
                             WHERE q.score > p.score OR (q.score = p.score AND q.reached_seq < p.reached_seq))
FROM players p WHERE p.device = ?1
)sql";
const std::string SelectEdits = "SELECT value FROM counters WHERE name = 'player_edits'";
const std::string SelectRankedPlayers = "SELECT device, name, score, reached_seq FROM players";
const std::string SelectStoredKey = "SELECT score, reached_seq FROM players WHERE device = ?1";

const std::string SelectTop =
    "SELECT device, name, score FROM players ORDER BY score DESC, reached_seq ASC, device ASC LIMIT ?1";

const std::string SelectReachCounter = "SELECT value FROM counters WHERE name = 'reached_seq'";
const std::string UpdateReachCounter = "UPDATE counters SET value = max(value, ?1) WHERE name = 'reached_seq'";
// One statement per score write. The reach number offered is the next one; it is kept only when the score rose.
// A SET expression reads the row as it was before the statement, whatever the order of the assignments.
const std::string SaveScoreRow = R"sql(
INSERT INTO players(device, name, score, reached_seq, reached_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?5)
ON CONFLICT(device) DO UPDATE SET
    reached_seq = CASE WHEN excluded.score > score THEN excluded.reached_seq ELSE reached_seq END,
    reached_at = CASE WHEN excluded.score > score THEN excluded.reached_at ELSE reached_at END,
    score = max(score, excluded.score),
    name = excluded.name,
    updated_at = excluded.updated_at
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

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t ReadEdits(SqliteConnection& connection) {
    auto query = connection.Query(SelectEdits);
    return query.Step() ? query.Int(0) : 0;
}

// A full tie of score and reach, possible only in rows edited by hand, goes by device as the top list's query does.
template <typename Entry> bool TopAbove(const Entry& a, const Entry& b) {
    if (SqliteRanking::Above(a.Key, b.Key) || SqliteRanking::Above(b.Key, a.Key)) {
        return SqliteRanking::Above(a.Key, b.Key);
    }
    return a.Device < b.Device;
}

// Reads that found the ranking at another count than their snapshot try again this often before they have the
// writer catch up; the writer's own commits close that gap within microseconds.
constexpr int QuickRetries = 3;
constexpr int CatchUpRounds = 3;

} // namespace

SqliteBackend::SqliteBackend(std::string path, std::chrono::milliseconds topCacheTime, std::int64_t walReserve)
    : path(std::move(path)), topCacheTime(topCacheTime),
      pool([this] { return std::make_unique<SqliteConnection>(this->path); }) {
    try {
        auto connection = pool.Acquire();
        CreateSchema(*connection);
        ShrinkPages(*connection);
    } catch (const BackendUnavailable& error) {
        throw std::runtime_error("database " + this->path + " cannot be used: " + error.what());
    }
    auto writing = std::make_unique<SqliteConnection>(this->path);
    // A WAL that has grown in a burst keeps its file (up to 1.25 GiB) when it starts over: growing a file again
    // stalls the commits far longer than overwriting it does.
    writing->Exec("PRAGMA journal_size_limit=1342177280");
    ReserveWal(this->path + "-wal", walReserve);
    // The writer's own cache keeps the player pages it rewrites.
    writing->Exec("PRAGMA cache_size=-65536");
    SqliteWriter::Hooks hooks;
    hooks.Begin = [this](SqliteConnection& connection) { BeginWrites(connection); };
    hooks.BeforeCommit = [this](SqliteConnection& connection) { BeforeCommit(connection); };
    hooks.Committed = [this] { Committed(); };
    hooks.Mark = [this] { return pending.size(); };
    hooks.Undo = [this](std::size_t mark) { pending.resize(std::min(mark, pending.size())); };
    writer = std::make_unique<SqliteWriter>(std::move(writing), std::make_unique<SqliteConnection>(this->path),
                                            writeMutex, std::move(hooks));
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
    // One transaction: a migration that fails half-way, or a foreign file, leaves the file as it was.
    SqliteTransaction transaction(connection);
    if (version < SchemaVersion) {
        connection.Exec(DropEarlierRanking);
        connection.Exec(Schema);
        connection.Exec(("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
    } else {
        connection.Exec(Schema);
    }
    // Preparing every statement turns a foreign file with clashing tables into a start-up error.
    for (const auto* sql :
         {&SelectPlayer, &SelectPlayerRanked, &SelectPlayerCounted, &SelectEdits, &SelectRankedPlayers,
          &SelectStoredKey, &SelectTop, &SelectReachCounter, &UpdateReachCounter, &SaveScoreRow, &UpsertStatistics,
          &SelectStatistics, &CountAnalytics, &SelectAnalytics}) {
        connection.Query(*sql);
    }
    Rebuild(connection);
    transaction.Commit();
}

void SqliteBackend::ShrinkPages(SqliteConnection& connection) {
    if (connection.PageSize() == SqliteConnection::FilePageSize) {
        return;
    }
    // A file in WAL mode keeps its page size; only VACUUM in a rollback journal mode changes it. VACUUM is one
    // transaction of its own: stopped half-way, the file stays as it was, and the next start tries again. It
    // needs the file to itself, so it is tried only once, without waiting for other processes.
    std::lock_guard lock(writeMutex);
    connection.BusyTimeout(0);
    try {
        std::string mode;
        {
            auto query = connection.Query("PRAGMA journal_mode=DELETE");
            mode = query.Step() ? query.Text(0) : "";
        }
        // The mode stays WAL while another connection has the file open.
        if (mode != "delete") {
            throw BackendUnavailable("sqlite: the file is in use");
        }
        connection.Exec("PRAGMA synchronous=FULL");
        connection.Exec("PRAGMA mmap_size=0");
        connection.Exec(("PRAGMA page_size=" + std::to_string(SqliteConnection::FilePageSize)).c_str());
        connection.Exec("VACUUM");
    } catch (const BackendUnavailable&) {
        // Still readable and writable as before, at the old page size.
    }
    connection.BusyTimeout(SqliteConnection::DefaultBusyTimeoutMs);
    connection.Exec(SqliteConnection::MmapPragma);
    connection.Exec("PRAGMA journal_mode=WAL");
    connection.Exec("PRAGMA synchronous=NORMAL");
}

void SqliteBackend::Rebuild(SqliteConnection& connection) {
    // Read through the page cache, not the map: a scan through the map would leave the whole file resident in this
    // process for as long as the connection lives.
    connection.Exec("PRAGMA mmap_size=0");
    struct MapAgain {
        SqliteConnection& Connection;
        ~MapAgain() {
            try {
                Connection.Exec(SqliteConnection::MmapPragma);
            } catch (...) {
                // The connection reads through its cache then, which is only slower.
            }
        }
    } mapAgain{connection};
    const auto edits = ReadEdits(connection);
    std::vector<SqliteRanking::Key> keys;
    std::vector<TopEntry> best;
    const auto ranksAbove = [](const TopEntry& a, const TopEntry& b) { return TopAbove(a, b); };
    {
        auto query = connection.Query(SelectRankedPlayers);
        while (query.Step()) {
            const SqliteRanking::Key key{query.Int(2), query.Int(3)};
            keys.push_back(key);
            const auto device = query.View(0);
            // The list is a heap with the lowest entry on top; only a row that beats it is copied.
            if (best.size() == CachedTopSize) {
                const auto& lowest = best.front();
                const bool beats = SqliteRanking::Above(key, lowest.Key) ||
                                   (!SqliteRanking::Above(lowest.Key, key) && device < lowest.Device);
                if (!beats) {
                    continue;
                }
                std::pop_heap(best.begin(), best.end(), ranksAbove);
                best.pop_back();
            }
            best.push_back(TopEntry{std::string(device), query.Text(1), key});
            std::push_heap(best.begin(), best.end(), ranksAbove);
        }
    }
    std::sort(best.begin(), best.end(), ranksAbove);
    top = std::move(best);
    SqliteRanking fresh;
    fresh.Assign(std::move(keys));
    {
        std::unique_lock lock(rankingMutex);
        ranking = std::move(fresh);
        rankingEdits = edits;
    }
    PublishTop();
    // Whoever changed the file may have handed out reach numbers too; the next write reads the counter again.
    // Numbers handed out in a transaction that rolled back need no saving, since gaps are fine.
    reachCounter.reset();
    reachCounterDirty = false;
}

void SqliteBackend::PublishTop() {
    auto rows = std::make_shared<std::vector<PlayerRow>>();
    rows->reserve(top.size());
    for (const auto& entry : top) {
        rows->push_back(PlayerRow{entry.Device, entry.Name, StoredScore(entry.Key.Score), 0});
    }
    {
        std::unique_lock lock(rankingMutex);
        topRows = std::move(rows);
    }
    confirmedAtMs = SteadyMs();
}

void SqliteBackend::BeginWrites(SqliteConnection& connection) {
    pending.clear();
    // The write lock is held from here on, so nobody else can change the file until this transaction ends.
    const auto edits = ReadEdits(connection);
    pendingEdits = edits;
    std::int64_t known = 0;
    {
        std::shared_lock lock(rankingMutex);
        known = rankingEdits;
    }
    if (edits != known) {
        Rebuild(connection);
    }
}

void SqliteBackend::BeforeCommit(SqliteConnection& connection) {
    if (reachCounterDirty && reachCounter) {
        connection.Query(UpdateReachCounter).Bind(1, *reachCounter).Run();
        reachCounterDirty = false;
    }
    if (!pending.empty()) {
        pendingEdits = ReadEdits(connection);
    }
}

void SqliteBackend::Committed() noexcept {
    if (pending.empty()) {
        return;
    }
    try {
        bool topChanged = false;
        bool consistent = true;
        for (const auto& change : pending) {
            topChanged = UpdateTop(change) || topChanged;
        }
        {
            std::unique_lock lock(rankingMutex);
            for (const auto& change : pending) {
                if (change.Removed) {
                    consistent = ranking.Erase(*change.Removed) && consistent;
                }
                if (change.Added) {
                    ranking.Insert(*change.Added);
                }
            }
            // A ranking that lost track of the file is rebuilt by the next transaction.
            rankingEdits = consistent ? pendingEdits : -1;
        }
        if (topChanged) {
            PublishTop();
        } else {
            confirmedAtMs = SteadyMs();
        }
    } catch (...) {
        // Out of memory half-way: readers now miss the count and have the next transaction rebuild it.
        std::unique_lock lock(rankingMutex);
        rankingEdits = -1;
    }
    pending.clear();
}

bool SqliteBackend::UpdateTop(const Change& change) {
    const auto found =
        std::find_if(top.begin(), top.end(), [&](const TopEntry& entry) { return entry.Device == change.Device; });
    if (found != top.end()) {
        // Scores only rise, so a player in the list stays in it.
        found->Name = change.Name;
        if (change.Added) {
            found->Key = *change.Added;
            std::sort(top.begin(), top.end(), [](const TopEntry& a, const TopEntry& b) { return TopAbove(a, b); });
        }
        return true;
    }
    if (!change.Added) {
        return false;
    }
    TopEntry entry{change.Device, change.Name, *change.Added};
    if (top.size() == CachedTopSize && !TopAbove(entry, top.back())) {
        return false;
    }
    top.insert(std::upper_bound(top.begin(), top.end(), entry,
                                [](const TopEntry& a, const TopEntry& b) { return TopAbove(a, b); }),
               std::move(entry));
    if (top.size() > CachedTopSize) {
        top.pop_back();
    }
    return true;
}

bool SqliteBackend::CatchUp() {
    try {
        // An empty job: the transaction's start brings the ranking up to date with the file.
        writer->Run([](SqliteConnection&) {});
        return true;
    } catch (const std::exception&) {
        return false;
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
    for (int round = 0; round <= CatchUpRounds; ++round) {
        for (int attempt = 0; attempt < QuickRetries; ++attempt) {
            PlayerRow row;
            SqliteRanking::Key key;
            std::int64_t edits = 0;
            {
                auto connection = pool.Acquire();
                auto query = connection->Query(SelectPlayerRanked);
                query.Bind(1, deviceId);
                if (!query.Step()) {
                    return std::nullopt;
                }
                row = PlayerRow{std::string(deviceId), query.Text(0), StoredScore(query.Int(1)), 0};
                key = SqliteRanking::Key{query.Int(1), query.Int(2)};
                edits = query.Int(3);
            }
            {
                std::shared_lock lock(rankingMutex);
                if (edits == rankingEdits) {
                    row.Place = 1 + ranking.CountAbove(key);
                    return row;
                }
            }
            std::this_thread::yield();
        }
        if (round == CatchUpRounds || !CatchUp()) {
            break;
        }
    }
    return CountPlace(deviceId);
}

std::optional<PlayerRow> SqliteBackend::CountPlace(std::string_view deviceId) {
    auto connection = pool.Acquire();
    auto query = connection->Query(SelectPlayerCounted);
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
    const auto rows = Top(limit);
    return std::vector<PlayerRow>(rows->begin(), rows->begin() + std::min<std::size_t>(limit, rows->size()));
}

void SqliteBackend::GetTopAsync(int limit, TopDone done) {
    TopRows rows;
    try {
        if (limit <= 0) {
            rows = std::make_shared<const std::vector<PlayerRow>>();
        } else if (limit > CachedTopSize) {
            rows = std::make_shared<const std::vector<PlayerRow>>(ReadTop(limit));
        } else {
            rows = Top(limit);
        }
    } catch (...) {
        done(std::current_exception(), nullptr);
        return;
    }
    done(nullptr, std::move(rows));
}

// The kept list itself while it holds no more than `limit` rows: callers that format it once can tell by the
// pointer that it has not changed.
SqliteBackend::TopRows SqliteBackend::Top(int limit) {
    const auto take = [limit](TopRows rows) {
        if (rows->size() <= static_cast<std::size_t>(limit)) {
            return rows;
        }
        return std::make_shared<const std::vector<PlayerRow>>(rows->begin(), rows->begin() + limit);
    };
    for (int round = 0; round <= CatchUpRounds; ++round) {
        for (int attempt = 0; attempt < QuickRetries; ++attempt) {
            TopRows rows;
            std::int64_t known = 0;
            {
                std::shared_lock lock(rankingMutex);
                rows = topRows;
                known = rankingEdits;
            }
            const auto now = SteadyMs();
            if (now - confirmedAtMs.load() < topCacheTime.count()) {
                return take(std::move(rows));
            }
            std::int64_t edits = 0;
            {
                auto connection = pool.Acquire();
                edits = ReadEdits(*connection);
            }
            if (edits == known) {
                confirmedAtMs = now;
                return take(std::move(rows));
            }
            std::this_thread::yield();
        }
        if (round == CatchUpRounds || !CatchUp()) {
            break;
        }
    }
    return std::make_shared<const std::vector<PlayerRow>>(ReadTop(limit));
}

std::vector<PlayerRow> SqliteBackend::ReadTop(int limit) {
    // Without an index this sorts every player; only lists longer than the kept one, or a writer that cannot
    // run, come here.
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
    std::optional<SqliteRanking::Key> stored;
    {
        auto query = connection.Query(SelectStoredKey);
        query.Bind(1, write.DeviceId);
        if (query.Step()) {
            stored = SqliteRanking::Key{query.Int(0), query.Int(1)};
        }
    }
    const auto offered = *reachCounter + 1;
    connection.Query(SaveScoreRow)
        .Bind(1, write.DeviceId)
        .Bind(2, write.UserName)
        .Bind(3, static_cast<std::int64_t>(write.Score))
        .Bind(4, offered)
        .Bind(5, nowMs)
        .Run();
    // The same comparison as the statement's.
    const bool raised = !stored || write.Score > stored->Score;
    Change change{write.DeviceId, write.UserName, std::nullopt, std::nullopt};
    if (raised) {
        // A transaction that rolls back afterwards leaves a gap in the reach numbers, which only have to rise.
        reachCounter = offered;
        reachCounterDirty = true;
        change.Removed = stored;
        change.Added = SqliteRanking::Key{write.Score, offered};
    }
    pending.push_back(std::move(change));
}

void SqliteBackend::SaveScore(const ScoreWrite& write) {
    writer->Run([this, &write](SqliteConnection& connection) { ApplyScore(connection, write, NowMs()); });
}

void SqliteBackend::SaveScoreAsync(const ScoreWrite& write, WriteDone done) {
    // The ranking moves on after the commit and before the completion runs: a read after the answer sees it.
    writer->Submit([this, write](SqliteConnection& connection) { ApplyScore(connection, write, NowMs()); },
                   std::move(done));
}

void SqliteBackend::SaveScores(std::span<const ScoreWrite> writes) {
    // One job: all of them commit together or none does.
    const auto nowMs = NowMs();
    writer->Run([this, writes, nowMs](SqliteConnection& connection) {
        for (const auto& write : writes) {
            ApplyScore(connection, write, nowMs);
        }
    });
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
