// The SQLite file's format over time: a board written by an earlier schema opens with nothing lost, and places and
// the top list stay exact over the whole score range, whatever edits the rows see and whichever writes fail.
#include "SqliteBackend.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sqlite3.h>
#include <thread>

namespace {

// The first schema as that version of the service wrote it, counts per block of 1024 scores and per score.
constexpr const char* FirstSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
    device TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    reached_seq INTEGER NOT NULL,
    reached_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_rank ON players(score DESC, reached_seq ASC, device);
CREATE TABLE IF NOT EXISTS score_counts(score INTEGER PRIMARY KEY, players INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS score_bucket_counts(bucket INTEGER PRIMARY KEY, players INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tie_counts(
    score INTEGER NOT NULL,
    block INTEGER NOT NULL,
    players INTEGER NOT NULL,
    PRIMARY KEY(score, block)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS players_counted_insert AFTER INSERT ON players BEGIN
    INSERT INTO score_counts(score, players) VALUES (NEW.score, 1)
        ON CONFLICT(score) DO UPDATE SET players = players + 1;
    INSERT INTO score_bucket_counts(bucket, players) VALUES (NEW.score >> 10, 1)
        ON CONFLICT(bucket) DO UPDATE SET players = players + 1;
    INSERT INTO tie_counts(score, block, players) VALUES (NEW.score, NEW.reached_seq >> 12, 1)
        ON CONFLICT(score, block) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER IF NOT EXISTS players_counted_delete AFTER DELETE ON players BEGIN
    UPDATE score_counts SET players = players - 1 WHERE score = OLD.score;
    DELETE FROM score_counts WHERE score = OLD.score AND players <= 0;
    UPDATE score_bucket_counts SET players = players - 1 WHERE bucket = OLD.score >> 10;
    DELETE FROM score_bucket_counts WHERE bucket = OLD.score >> 10 AND players <= 0;
    UPDATE tie_counts SET players = players - 1 WHERE score = OLD.score AND block = OLD.reached_seq >> 12;
    DELETE FROM tie_counts WHERE score = OLD.score AND block = OLD.reached_seq >> 12 AND players <= 0;
END;
CREATE TRIGGER IF NOT EXISTS players_counted_update AFTER UPDATE OF score, reached_seq ON players
WHEN OLD.score <> NEW.score OR OLD.reached_seq <> NEW.reached_seq BEGIN
    UPDATE score_counts SET players = players - 1 WHERE score = OLD.score;
    DELETE FROM score_counts WHERE score = OLD.score AND players <= 0;
    UPDATE score_bucket_counts SET players = players - 1 WHERE bucket = OLD.score >> 10;
    DELETE FROM score_bucket_counts WHERE bucket = OLD.score >> 10 AND players <= 0;
    UPDATE tie_counts SET players = players - 1 WHERE score = OLD.score AND block = OLD.reached_seq >> 12;
    DELETE FROM tie_counts WHERE score = OLD.score AND block = OLD.reached_seq >> 12 AND players <= 0;
    INSERT INTO score_counts(score, players) VALUES (NEW.score, 1)
        ON CONFLICT(score) DO UPDATE SET players = players + 1;
    INSERT INTO score_bucket_counts(bucket, players) VALUES (NEW.score >> 10, 1)
        ON CONFLICT(bucket) DO UPDATE SET players = players + 1;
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
PRAGMA user_version = 1;
)sql";

// The second schema as the service wrote it: counts per score prefix at five grains and per block of reaches.
constexpr const char* SecondSchema = R"sql(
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
PRAGMA user_version = 2;
)sql";

// Runs SQL on the file directly, as the sqlite3 tool would.
void Execute(const std::string& path, const std::string& sql) {
    // Opens a connection of its own, apart from any backend on the file, and runs the whole script
    // with a single sqlite3_exec, so one call can hold several statements. An ASSERT here ends
    // only this helper, and the calling test goes on after it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the handle is closed before the
    // result is checked. A failing script therefore leaves no connection behind that would hold
    // the file for the rest of the test.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Returns the first column of the result as text, so a query that needs several columns joins them
// with || into one. The separate connection sees only what has been committed to the file, which
// makes it an outside check on a running backend. SQL that does not prepare gives an empty list,
// the same as a query without rows.
std::vector<std::string> Column(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::vector<std::string> values;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite converts integers to text here, which is why callers compare a user_version
            // with "3". The pointer lasts only until the next step, so the text is copied at once,
            // and a NULL becomes an empty string.
            const auto* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

// Every player's place counted the slow way: everyone with a higher score or the same score reached earlier.
std::map<std::string, std::int64_t> PlacesByCounting(const std::string& path) {
    std::map<std::string, std::int64_t> places;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    // The place starts at 1 and is worked out from the players table alone, without any count
    // table, so it cannot repeat an error of the ranking under test. With scores 9, 7 and 7, the
    // later of the two sevens has one row above by score and one by reach, which gives place 3.
    // The device does not break a tie here: rows equal in both score and reach get the same place.
    sqlite3_prepare_v2(db,
                       "SELECT p.device, 1 + (SELECT COUNT(*) FROM players q WHERE q.score > p.score "
                       "OR (q.score = p.score AND q.reached_seq < p.reached_seq)) FROM players p",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        places[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int64(statement, 1);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return places;
}

// Asks the backend for one player at a time and compares the place with the one counted from the
// file. The file must not change between the count and the reads, so callers finish their writes
// first.
void ExpectPlacesAsCounted(SqliteBackend& backend, const std::string& path) {
    const auto places = PlacesByCounting(path);
    // With no players the loop below would check nothing and pass, so an empty result counts as a
    // failure.
    ASSERT_FALSE(places.empty());
    for (const auto& [device, place] : places) {
        const auto row = backend.GetPlayerWithPlace(device);
        ASSERT_TRUE(row) << device;
        ASSERT_EQ(row->Place, place) << device << " with score " << row->Score;
    }
}

// The top list as the file orders it.
void ExpectTopAsCounted(SqliteBackend& backend, const std::string& path) {
    // Column reads a single column, so device, name and score are joined with spaces, and the loop
    // below builds the same form from the backend's rows. The limit of 50 has to match the GetTop
    // call for the two lists to be of equal length.
    const auto counted = Column(path, "SELECT device || ' ' || name || ' ' || score FROM players "
                                      "ORDER BY score DESC, reached_seq ASC, device ASC LIMIT 50");
    std::vector<std::string> shown;
    for (const auto& row : backend.GetTop(50)) {
        shown.push_back(row.DeviceId + " " + row.UserName + " " + std::to_string(row.Score));
    }
    EXPECT_EQ(shown, counted);
}

std::string Contents(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, and the default-constructed second iterator
    // marks the end of the file.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Tables and index of the earlier schemas' rankings, all replaced by the ranking in memory.
const std::string EarlierRanking = "SELECT name FROM sqlite_master WHERE name IN ('score_counts', "
                                   "'score_bucket_counts', 'rank_counts', 'tie_counts', 'players_rank') "
                                   "OR name LIKE 'players_counted%' OR name LIKE 'players_ranked%'";

// The parameter is the schema version the file was written with.
class SqliteMigrationTest : public ::testing::TestWithParam<int> {};

// Builds a file with the old schema, records its rows, lets the backend's constructor migrate it,
// and compares. The first backend lives in its own scope, so that it is closed before the second
// one opens the same file.
TEST_P(SqliteMigrationTest, MigratesABoardOfAnEarlierSchemaWithNothingLost) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    Execute(path, GetParam() == 1 ? FirstSchema : SecondSchema);
    // Players across several blocks of scores and reaches, some tied, written through that schema's triggers.
    std::string players = "BEGIN;";
    // The inserts share one transaction, which spares a commit to disk for each of the 1200 rows.
    // Since 7919 and 300 have no common factor, the remainders run through 0 to 299 and each comes
    // up four times: 300 scores from 1 to 11064, each shared by four players. For example d1 gets
    // 119 * 37 + 1 = 4404, and so do d301, d601 and d901. Their reaches, 3 * i, differ, so each
    // tie has a definite order.
    for (int i = 0; i < 1200; ++i) {
        const int score = 1 + (i * 7919) % 300 * 37;
        players += "INSERT INTO players VALUES ('d" + std::to_string(i) + "', 'Name" + std::to_string(i) + "', " +
                   std::to_string(score) + ", " + std::to_string(i * 3) + ", 1000, 2000);";
    }
    // The counter is set to 9000, above the highest reach inserted (3597), as it has to be for
    // later reaches to sort after the stored ones. The single rows in statistics and
    // analytics_counts are there to show that tables outside the ranking survive the migration
    // too.
    players += "UPDATE counters SET value = 9000 WHERE name = 'reached_seq';"
               "INSERT INTO statistics VALUES ('d7', 5, 6, 'g', 7, 'p', 1234);"
               "INSERT INTO analytics_counts VALUES ('2025-03-01', 'open', '', '', 41);"
               "COMMIT;";
    Execute(path, players);
    // Taken before the backend opens the file. Joining the six columns into one string per player
    // means a change to any of them shows in the comparison after the migration.
    const auto rowsBefore = Column(path, "SELECT device || name || score || reached_seq || reached_at || updated_at "
                                         "FROM players ORDER BY device");

    {
        // The constructor does the migration, so the checks that follow look at its finished
        // result while the backend still has the file open.
        SqliteBackend backend(path);
        EXPECT_EQ(Column(path, "PRAGMA user_version"), std::vector<std::string>{"3"});
        EXPECT_EQ(Column(path, "PRAGMA page_size"), std::vector<std::string>{"1024"});
        EXPECT_EQ(Column(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
        EXPECT_EQ(Column(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        // The names cover the tables, the index and both families of triggers. A trigger left
        // behind would still fire on writes to players and fail on its missing count table.
        EXPECT_TRUE(Column(path, EarlierRanking).empty());
        EXPECT_EQ(Column(path, "SELECT device || name || score || reached_seq || reached_at || updated_at "
                               "FROM players ORDER BY device"),
                  rowsBefore);
        // Compares places against a count made after the migration. The row comparison above ties
        // that count back to the data from before it.
        ExpectPlacesAsCounted(backend, path);
        ExpectTopAsCounted(backend, path);
        EXPECT_EQ(backend.GetPlayer("d12")->UserName, "Name12");
        EXPECT_EQ(backend.GetStatistics("d7")->ReceivedAtMs, 1234);
        EXPECT_EQ(backend.GetEventCounts("2025-03-01").at(0).Count, 41);

        // The reach counter carried over: a raise ranks after everyone who reached that score before.
        backend.SaveScore({"d5", "Raised", 1 + 100 * 37});
        // The seeding loop gave remainder 250 to four players, so 9251 is already taken four times
        // and the new player joins an existing tie. Its place is then decided by its reach and not
        // by its score.
        backend.SaveScore({"new", "New", 1 + 250 * 37});
        ExpectPlacesAsCounted(backend, path);
    }
    // A second start finds the current schema and changes nothing.
    const auto before = PlacesByCounting(path);
    // Opens the file that the first backend has already brought to version 3. The places counted
    // just before must be the same afterwards, and the backend must agree with them without having
    // seen any of the earlier writes itself.
    SqliteBackend again(path);
    ExpectPlacesAsCounted(again, path);
    ExpectTopAsCounted(again, path);
    EXPECT_EQ(PlacesByCounting(path), before);
    // The reach order goes on where the last run left it: a later reach of the same score ranks below.
    again.SaveScore({"late", "Late", 1 + 250 * 37});
    // Both players have 9251 and no reach came between theirs, so the two places must be
    // neighbours. A reach counter that started over would put the late player above the other one.
    EXPECT_EQ(again.GetPlayerWithPlace("late")->Place, again.GetPlayerWithPlace("new")->Place + 1);
}

// The generated suffix makes the two runs show up as Version1 and Version2 in the test names.
INSTANTIATE_TEST_SUITE_P(Schemas, SqliteMigrationTest, ::testing::Values(1, 2),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

// Shows that the new page size can wait while the ranking cannot: with the file in use the first
// start keeps 4096-byte pages but gives right places, and a start after the other connection has
// closed rewrites the pages.
TEST(SqliteSchemaTest, AFileInUseElsewhereKeepsItsPagesUntilTheNextStart) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    // The page size comes first because SQLite does not change it once a file is in WAL mode.
    // Switching to WAL writes the header, so the file exists with 4096-byte pages before the
    // schema is added.
    Execute(path, "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL;");
    Execute(path, std::string(SecondSchema) + "INSERT INTO players VALUES ('a', 'A', 5, 1, 1, 1);");
    // Another process reading the file: the pages cannot be rewritten now, and the service starts anyway.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // sqlite3_open alone does not touch the file yet. The query makes this connection really use
    // it, and in WAL mode it then keeps a shared lock until it is closed, which stops others from
    // leaving WAL mode as a change of page size requires.
    ASSERT_EQ(sqlite3_exec(other, "SELECT COUNT(*) FROM players", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SqliteBackend backend(path);
        EXPECT_EQ(Column(path, "PRAGMA page_size"), std::vector<std::string>{"4096"});
        // The board has one player, so the first place is certain. The write of 7 after it beats
        // the stored 5 and must push that player to second, which shows that writes work on the
        // old page size too.
        EXPECT_EQ(backend.GetPlayerWithPlace("a")->Place, 1);
        backend.SaveScore({"b", "B", 7});
        EXPECT_EQ(backend.GetPlayerWithPlace("a")->Place, 2);
    }
    // The first backend is gone with its scope, so closing this connection leaves the file unused,
    // and the next start can get it for itself.
    sqlite3_close(other);
    SqliteBackend again(path);
    EXPECT_EQ(Column(path, "PRAGMA page_size"), std::vector<std::string>{"1024"});
    // Changing the page size means leaving WAL mode for a while, so this checks that the file was
    // put back into it.
    EXPECT_EQ(Column(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // Both players, one from the old schema and one written during the first start, must come
    // through the page rewrite.
    EXPECT_EQ(again.GetPlayerWithPlace("a")->Place, 2);
    EXPECT_EQ(again.GetTop(50).size(), 2u);
}

// Two kinds of unusable file: one that claims an earlier version but has other tables, and one
// that lost its second half. Both must make the constructor throw and must keep their contents.
TEST(SqliteSchemaTest, RefusesADamagedBoardOfTheFirstSchemaAndLeavesItAlone) {
    TempDir dir;
    // The version says an earlier schema, but the players table is not the service's.
    for (const std::string version : {"1", "2"}) {
        const auto foreign = (dir / ("foreign" + version + ".db")).string();
        // The players table has the right name but a single column of its own. The score_counts
        // table bears a name that the migration removes from a real board, so a migration that
        // dropped old tables before finding the mismatch would be noticed below.
        const std::string foreignTables =
            "CREATE TABLE players(x); INSERT INTO players VALUES (1); CREATE TABLE score_counts(y);";
        Execute(foreign, foreignTables + "PRAGMA user_version = " + version + ";");
        // Caught by hand and not with EXPECT_THROW because the message is checked as well. FAIL is
        // reached only if the constructor returns normally.
        try {
            SqliteBackend backend(foreign);
            FAIL() << "a foreign file was migrated";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("cannot be used"), std::string::npos) << error.what();
        }
        // Only the journal mode in the header may differ: every table and row is as it was.
        EXPECT_EQ(Column(foreign, "SELECT name FROM sqlite_master ORDER BY name"),
                  (std::vector<std::string>{"players", "score_counts"}));
        EXPECT_EQ(Column(foreign, "SELECT x FROM players"), std::vector<std::string>{"1"});
        // The version has to stay at its old value: a file already marked as migrated would no
        // longer be recognised as one of the earlier schema at the next start.
        EXPECT_EQ(Column(foreign, "PRAGMA user_version"), std::vector<std::string>{version});
    }

    // A file of the first schema cut short in the middle.
    const auto cut = (dir / "cut.db").string();
    Execute(cut, FirstSchema);
    std::string players = "BEGIN;";
    // 2000 rows with long device names make the file many pages long, so that cutting it in half
    // takes away pages the tables and indexes need and not only unused space.
    for (int i = 0; i < 2000; ++i) {
        players += "INSERT INTO players VALUES ('device-number-" + std::to_string(i) + "', 'N', " +
                   std::to_string(i % 500 + 1) + ", " + std::to_string(i) + ", 1, 1);";
    }
    Execute(cut, players + "COMMIT;");
    // Execute has closed its connection by now, so the committed rows are in the main file and not
    // in a journal beside it. After the cut, the header still gives the page count of the full
    // file.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const auto cutBytes = Contents(cut);
    EXPECT_THROW(SqliteBackend backend(cut), std::runtime_error);
    // This file is compared byte for byte, header included, which is stricter than the check of
    // the foreign files above. EXPECT_TRUE with == keeps a failure from printing both binary
    // files.
    EXPECT_TRUE(Contents(cut) == cutBytes) << "the cut file was changed";
}

TEST(SqliteSchemaTest, PlacesStayExactAcrossTheWholeScoreRangeAndHandEdits) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    // The top list is checked against the file at every read.
    SqliteBackend backend(path, std::chrono::milliseconds(0));
    // Scores at and around every grain's block edges, up to the largest score, with many ties.
    std::vector<std::int32_t> scores{1,        2,          62,         63,         64,        65,
                                     4095,     4096,       4097,       262143,     262144,    16777215,
                                     16777216, 1073741823, 1073741824, 2147483646, 2147483647};
    // The fixed seed gives the same scores on each run, so a failure can be repeated.
    std::mt19937 random(14);
    std::vector<ScoreWrite> writes;
    // Each third player takes one of the 17 listed scores, which puts 400 players on them and
    // makes long ties. The others are spread over the full range: the remainder is at most
    // 2147483646, so adding 1 reaches the largest 32-bit score without overflowing.
    for (int i = 0; i < 1200; ++i) {
        const auto score =
            i % 3 == 0 ? scores[random() % scores.size()] : static_cast<std::int32_t>(1 + random() % 2147483647u);
        writes.push_back({"p" + std::to_string(i), "N", score});
    }
    backend.SaveScores(writes);
    // 172 of the players are written again, one call at a time, in contrast to the single bulk
    // call above. The random score may be above or below the stored one, so both raises and mere
    // changes of name occur.
    for (int i = 0; i < 1200; i += 7) {
        backend.SaveScore({"p" + std::to_string(i), "R", scores[random() % scores.size()]});
    }
    ExpectPlacesAsCounted(backend, path);

    // Edits by hand: a lowered score, a negative one, a moved reach, deleted rows.
    Execute(path, "UPDATE players SET score = 3 WHERE device = 'p1';"
                  "UPDATE players SET score = -5 WHERE device = 'p2';"
                  "UPDATE players SET reached_seq = 0 WHERE device = 'p3';"
                  "DELETE FROM players WHERE device IN ('p4', 'p5', 'p6');");
    // These edits went straight to the file through another connection, so the backend has to
    // notice them by itself. The -5 also lies below the range of scores written so far, and the
    // reach of 0 moves a player to the front of its tie.
    ExpectPlacesAsCounted(backend, path);
    EXPECT_FALSE(backend.GetPlayerWithPlace("p4"));
    // The best player deleted by hand, another renamed: the top list follows, and writes go on from the file.
    const auto best = backend.GetTop(2);
    // Both rows are indexed below, so the test stops here if there are fewer.
    ASSERT_EQ(best.size(), 2u);
    Execute(path, "DELETE FROM players WHERE device = '" + best[0].DeviceId + "';");
    Execute(path, "UPDATE players SET name = 'Hand' WHERE device = '" + best[1].DeviceId + "';");
    ExpectTopAsCounted(backend, path);
    // With the former best player deleted, the second one has moved up to first, and the row must
    // carry the name given by hand.
    EXPECT_EQ(backend.GetTop(1).at(0).UserName, "Hand");
    // The file holds 3 for this player since the edit above, so the new score has to be taken as a
    // raise from that. It lands on the largest score, where others may already stand, and then
    // ranks after them by reach.
    backend.SaveScore({"p1", "Back", 2147483647});
    ExpectPlacesAsCounted(backend, path);
    ExpectTopAsCounted(backend, path);
}

// A write that fails inside a batch fails alone; the ranking keeps the others and nothing of it.
TEST(SqliteSchemaTest, ARefusedWriteLeavesNoTraceInTheRanking) {
    // Queues many single writes and one bulk load behind a lock held by another connection, with
    // some made to fail by triggers, and then compares the backend's places and top list with the
    // file. A ranking that kept a refused write would differ from the rows.
    TempDir dir;
    const auto path = (dir / "board.db").string();
    SqliteBackend backend(path);
    std::vector<ScoreWrite> seed;
    // 300 players with distinct scores from 1 to 3290, in steps of 11. The writes below go up to
    // 5000, so they fall among these as well as above them.
    for (int i = 0; i < 300; ++i) {
        seed.push_back({"s" + std::to_string(i), "S", 1 + i * 11});
    }
    backend.SaveScores(seed);
    // Refuses one name as a constraint of the file would, new rows and raises alike.
    Execute(path, "CREATE TRIGGER refuse_insert BEFORE INSERT ON players WHEN NEW.name = 'Refused' BEGIN "
                  "SELECT RAISE(ABORT, 'refused'); END;"
                  "CREATE TRIGGER refuse_update BEFORE UPDATE ON players WHEN NEW.name = 'Refused' BEGIN "
                  "SELECT RAISE(ABORT, 'refused'); END;");
    // A transaction held open by another connection makes the writes queue up into one batch behind it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away and not at the first change, so from here on the
    // backend cannot commit until this transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The callbacks use the mutex, the condition variable and the counters by reference, possibly
    // from another thread. The test must therefore wait for the last callback before these go out
    // of scope.
    std::mutex mutex;
    std::condition_variable allDone;
    int done = 0;
    int failed = 0;
    std::mt19937 random(14);
    constexpr int Writes = 200;
    for (int i = 0; i < Writes; ++i) {
        // Raises into the top list and new players, every fifth one refused.
        const auto device = i % 2 == 0 ? "s" + std::to_string(random() % 300) : "n" + std::to_string(i);
        // 40 of the 200 writes are refused. Multiples of ten are even and go to existing players,
        // so they meet the update trigger; 5, 15 and so on are odd and go to new players, so they
        // meet the insert trigger. That makes 20 of each.
        const auto name = i % 5 == 0 ? std::string("Refused") : "W" + std::to_string(i);
        backend.SaveScoreAsync({device, name, static_cast<std::int32_t>(1 + random() % 5000)},
                               [&](std::exception_ptr error) {
                                   std::lock_guard lock(mutex);
                                   ++done;
                                   // A null exception pointer means the write succeeded, so only
                                   // the refused ones are counted.
                                   failed += error ? 1 : 0;
                                   allDone.notify_all();
                               });
    }
    // A bulk load among them that fails half-way: the players written before its refused one go with it.
    std::vector<ScoreWrite> bulk;
    // The eleventh of the 20 players is the refused one, so ten rows are written before the
    // failure and have to be taken back. Their scores from 900000 are far above the others' 5000
    // at most, so even one left in the ranking would top the list and shift the places below it.
    for (int i = 0; i < 20; ++i) {
        bulk.push_back({"bulk" + std::to_string(i), i == 10 ? "Refused" : "B", 900000 + i});
    }
    bool bulkFailed = false;
    // SaveScores returns only when its write is decided, and that cannot happen before this thread
    // ends the other transaction. It therefore needs a thread of its own. The plain bool is enough
    // because it is read only after the join.
    std::thread loading([&] {
        try {
            backend.SaveScores(bulk);
        } catch (const std::exception&) {
            bulkFailed = true;
        }
    });
    // Gives the loading thread time to hand in its rows while the lock is still held, so that they
    // wait together with the single writes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Nothing was written in this transaction; ending it only releases the lock and lets the queue
    // move.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    loading.join();
    EXPECT_TRUE(bulkFailed);
    EXPECT_TRUE(Column(path, "SELECT device FROM players WHERE device LIKE 'bulk%'").empty());
    {
        // The condition is tested before waiting, so callbacks that ran earlier are not missed.
        // The ten seconds keep a lost callback from hanging the test.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(allDone.wait_for(lock, std::chrono::seconds(10), [&] { return done == Writes; }));
    }
    // Exactly the 40 writes with the refused name fail. A higher number would mean that a failure
    // had spread to its neighbours in the batch.
    EXPECT_EQ(failed, Writes / 5);
    EXPECT_TRUE(Column(path, "SELECT device FROM players WHERE name = 'Refused'").empty());
    // The places come from the backend and the count from the committed rows, so a refused write
    // still in the ranking, or an accepted one missing from it, shows here.
    ExpectPlacesAsCounted(backend, path);
    ExpectTopAsCounted(backend, path);
    // Writes go on after the refused ones.
    backend.SaveScore({"n1", "Last", 999999});
    // 999999 is far above the 5000 that the single writes could reach, and the bulk rows are gone,
    // so only the first place is right.
    EXPECT_EQ(backend.GetPlayerWithPlace("n1")->Place, 1);
}

} // namespace
