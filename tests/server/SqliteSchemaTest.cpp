// The SQLite file's format over time: a board written by the first schema opens with nothing lost, and places stay
// exact over the whole score range whatever edits the rows see.
#include "SqliteBackend.h"
#include "TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sqlite3.h>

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

// Runs SQL on the file directly, as the sqlite3 tool would.
void Execute(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::vector<std::string> Column(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::vector<std::string> values;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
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

void ExpectPlacesAsCounted(SqliteBackend& backend, const std::string& path) {
    const auto places = PlacesByCounting(path);
    ASSERT_FALSE(places.empty());
    for (const auto& [device, place] : places) {
        const auto row = backend.GetPlayerWithPlace(device);
        ASSERT_TRUE(row) << device;
        ASSERT_EQ(row->Place, place) << device << " with score " << row->Score;
    }
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(SqliteSchemaTest, MigratesABoardOfTheFirstSchemaWithNothingLost) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    Execute(path, FirstSchema);
    // Players across several blocks of scores and reaches, some tied, written through the first schema's triggers.
    std::string players = "BEGIN;";
    for (int i = 0; i < 1200; ++i) {
        const int score = 1 + (i * 7919) % 300 * 37;
        players += "INSERT INTO players VALUES ('d" + std::to_string(i) + "', 'Name" + std::to_string(i) + "', " +
                   std::to_string(score) + ", " + std::to_string(i * 3) + ", 1000, 2000);";
    }
    players += "UPDATE counters SET value = 9000 WHERE name = 'reached_seq';"
               "INSERT INTO statistics VALUES ('d7', 5, 6, 'g', 7, 'p', 1234);"
               "INSERT INTO analytics_counts VALUES ('2025-03-01', 'open', '', '', 41);"
               "COMMIT;";
    Execute(path, players);

    {
        SqliteBackend backend(path);
        EXPECT_EQ(Column(path, "PRAGMA user_version"), std::vector<std::string>{"2"});
        EXPECT_TRUE(Column(path, "SELECT name FROM sqlite_master WHERE name LIKE 'score%counts'").empty());
        EXPECT_EQ(Column(path, "SELECT COUNT(*) FROM players"), std::vector<std::string>{"1200"});
        ExpectPlacesAsCounted(backend, path);
        EXPECT_EQ(backend.GetPlayer("d12")->UserName, "Name12");
        EXPECT_EQ(backend.GetStatistics("d7")->ReceivedAtMs, 1234);
        EXPECT_EQ(backend.GetEventCounts("2025-03-01").at(0).Count, 41);

        // The reach counter carried over: a raise ranks after everyone who reached that score before.
        backend.SaveScore({"d5", "Raised", 1 + 100 * 37});
        backend.SaveScore({"new", "New", 1 + 250 * 37});
        ExpectPlacesAsCounted(backend, path);
    }
    // A second start finds the current schema and changes nothing.
    const auto before = PlacesByCounting(path);
    SqliteBackend again(path);
    ExpectPlacesAsCounted(again, path);
    EXPECT_EQ(PlacesByCounting(path), before);
    // The reach order goes on where the last run left it: a later reach of the same score ranks below.
    again.SaveScore({"late", "Late", 1 + 250 * 37});
    EXPECT_EQ(again.GetPlayerWithPlace("late")->Place, again.GetPlayerWithPlace("new")->Place + 1);
}

TEST(SqliteSchemaTest, RefusesADamagedBoardOfTheFirstSchemaAndLeavesItAlone) {
    TempDir dir;
    // The version says first schema, but the players table is not the service's.
    const auto foreign = (dir / "foreign.db").string();
    Execute(foreign, "CREATE TABLE players(x); INSERT INTO players VALUES (1); CREATE TABLE score_counts(y);"
                     "PRAGMA user_version = 1;");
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
    EXPECT_EQ(Column(foreign, "PRAGMA user_version"), std::vector<std::string>{"1"});

    // A file of the first schema cut short in the middle.
    const auto cut = (dir / "cut.db").string();
    Execute(cut, FirstSchema);
    std::string players = "BEGIN;";
    for (int i = 0; i < 2000; ++i) {
        players += "INSERT INTO players VALUES ('device-number-" + std::to_string(i) + "', 'N', " +
                   std::to_string(i % 500 + 1) + ", " + std::to_string(i) + ", 1, 1);";
    }
    Execute(cut, players + "COMMIT;");
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const auto cutBytes = Contents(cut);
    EXPECT_THROW(SqliteBackend backend(cut), std::runtime_error);
    EXPECT_TRUE(Contents(cut) == cutBytes) << "the cut file was changed";
}

TEST(SqliteSchemaTest, PlacesStayExactAcrossTheWholeScoreRangeAndHandEdits) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    SqliteBackend backend(path);
    // Scores at and around every grain's block edges, up to the largest score, with many ties.
    std::vector<std::int32_t> scores{1,        2,          62,         63,         64,        65,
                                     4095,     4096,       4097,       262143,     262144,    16777215,
                                     16777216, 1073741823, 1073741824, 2147483646, 2147483647};
    std::mt19937 random(14);
    std::vector<ScoreWrite> writes;
    for (int i = 0; i < 1200; ++i) {
        const auto score =
            i % 3 == 0 ? scores[random() % scores.size()] : static_cast<std::int32_t>(1 + random() % 2147483647u);
        writes.push_back({"p" + std::to_string(i), "N", score});
    }
    backend.SaveScores(writes);
    for (int i = 0; i < 1200; i += 7) {
        backend.SaveScore({"p" + std::to_string(i), "R", scores[random() % scores.size()]});
    }
    ExpectPlacesAsCounted(backend, path);

    // Edits by hand: a lowered score, a negative one, a moved reach, deleted rows.
    Execute(path, "UPDATE players SET score = 3 WHERE device = 'p1';"
                  "UPDATE players SET score = -5 WHERE device = 'p2';"
                  "UPDATE players SET reached_seq = 0 WHERE device = 'p3';"
                  "DELETE FROM players WHERE device IN ('p4', 'p5', 'p6');");
    ExpectPlacesAsCounted(backend, path);
    EXPECT_FALSE(backend.GetPlayerWithPlace("p4"));
}

} // namespace
