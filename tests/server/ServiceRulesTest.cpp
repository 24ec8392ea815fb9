// Unit tests of the pieces the routes are built from.
#include "InputRules.h"
#include "RedisScore.h"
#include "RequestLog.h"
#include "SqliteBackend.h"
#include "TempDir.h"
#include "UtcTime.h"
#include "WriteKey.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

TEST(RedisScoreTest, PacksScoreAndReachOrderExactlyInADouble) {
    constexpr double Max = 9007199254740991.0; // 2^53 - 1
    // A double holds every integer up to 2^53 exactly. The highest score with the first reach
    // order lands just below that, so the packed values lose no digits.
    EXPECT_EQ(RedisScore::Encode(2147483647, 1), Max);
    EXPECT_EQ(RedisScore::Decode(Max), 2147483647);
    for (const std::int32_t score : {1, 2, 199, 65536, 2147483646, 2147483647}) {
        // The ordinals cover both ends of the tie range, where a packing mistake would spill into
        // the neighbouring score.
        for (const std::int64_t ordinal : {std::int64_t{1}, std::int64_t{2}, RedisScore::TieRange}) {
            EXPECT_EQ(RedisScore::Decode(RedisScore::Encode(score, ordinal)), score) << score << " " << ordinal;
        }
        // Earlier reach ranks higher, and every tie of a score stays above the next lower score.
        EXPECT_GT(RedisScore::Encode(score, 1), RedisScore::Encode(score, 2));
        EXPECT_GT(RedisScore::Encode(score, RedisScore::TieRange), RedisScore::Encode(score - 1, 1));
    }
    // Ordinals beyond the range are held at its end. Such late players tie with one another, but
    // they do not drop below the next lower score.
    EXPECT_EQ(RedisScore::Encode(7, RedisScore::TieRange + 5), RedisScore::Encode(7, RedisScore::TieRange));
}

TEST(UtcTimeTest, WritesImfFixdateAndUtcDay) {
    // 1994-11-06 08:49:37 UTC, the example date of the HTTP standard.
    const auto time = std::chrono::system_clock::from_time_t(784111777) + std::chrono::milliseconds(250);
    EXPECT_EQ(UtcTime::HttpDate(time), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(UtcTime::Day(time), "1994-11-06");
    // Only the ISO form shows the 250 milliseconds; the other two formats drop the fraction.
    EXPECT_EQ(UtcTime::Iso(time), "1994-11-06T08:49:37.250Z");
    // 2000 is a leap year because it is divisible by 400, although other century years are not.
    EXPECT_EQ(UtcTime::HttpDate(std::chrono::system_clock::from_time_t(951782400)), "Tue, 29 Feb 2000 00:00:00 GMT");
}

TEST(WriteKeyTest, MatchesOnlyTheExactKey) {
    // The line break is trimmed when the key is loaded, but not from the text handed to Matches,
    // which is why "pickaxe\n" is among the wrong keys below.
    const auto key = WriteKey::FromText("pickaxe\n");
    EXPECT_TRUE(key.Matches("pickaxe"));
    for (const char* wrong : {"", "pickax", "pickaxee", "Pickaxe", "pickaxe\n", "xpickaxe"}) {
        EXPECT_FALSE(key.Matches(wrong)) << wrong;
    }
    // Nothing is left after trimming, and an empty key is refused at load time rather than
    // accepted as one that an empty parameter could match.
    EXPECT_THROW(WriteKey::FromText(" \n"), std::runtime_error);

    TempDir dir;
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // FromFile reads it. Only the first line counts as the key.
    std::ofstream(dir / "key") << "shovel\nsecond line\n";
    EXPECT_TRUE(WriteKey::FromFile((dir / "key").string()).Matches("shovel"));
    std::ofstream(dir / "empty") << "\n";
    EXPECT_THROW(WriteKey::FromFile((dir / "empty").string()), std::runtime_error);
    EXPECT_THROW(WriteKey::FromFile((dir / "missing").string()), std::runtime_error);
}

TEST(InputRulesTest, AcceptsOnlyWellFormedUtf8) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"plain", true},
        {"Grüße 日本 한국 🙂", true},
        {"\xff", false},
        {"\xc0\xaf", false},         // overlong "/"
        {"\xe0\x80\xaf", false},     // overlong, three bytes
        {"\xed\xa0\x80", false},     // UTF-16 surrogate
        {"\xf4\x90\x80\x80", false}, // past U+10FFFF
        {"\xe6\x97", false},         // cut short
        {"a\x80", false},            // stray continuation byte
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(InputRules::IsValidUtf8(text), valid) << testing::PrintToString(text);
    }
}

TEST(InputRulesTest, ParsesScoresAndCounters) {
    EXPECT_EQ(InputRules::ParseScore("1"), 1);
    // Leading zeros are allowed, and the number is still read as decimal.
    EXPECT_EQ(InputRules::ParseScore("007"), 7);
    EXPECT_EQ(InputRules::ParseScore("2147483647"), 2147483647);
    // The two long numbers overflow differently: 2147483648 is just past 32 bits, while the
    // twenty-digit one does not fit in 64 bits either.
    for (const char* bad : {"", "0", "-1", "+5", " 5", "5 ", "2147483648", "99999999999999999999", "1.5", "1e3", "x"}) {
        EXPECT_FALSE(InputRules::ParseScore(bad)) << bad;
    }
    EXPECT_EQ(InputRules::ParseInteger("-42"), -42);
    // The parser returns an optional, so a parsed 0 is distinct from a refusal, which holds no
    // value.
    EXPECT_EQ(InputRules::ParseInteger("0"), 0);
    // 9223372036854775808 is 2^63, one past the largest signed 64-bit integer.
    for (const char* bad : {"", "-", "1.0", "9223372036854775808", "--1", "+1"}) {
        EXPECT_FALSE(InputRules::ParseInteger(bad)) << bad;
    }
}

TEST(RequestLogTest, LogsWhatWasParsedWithTheKeyRedactedAndControlBytesEscaped) {
    using Query = RequestLog::Query;
    // No key text is passed here, so the value is hidden because of the parameter's name alone.
    EXPECT_EQ(RequestLog::LoggedTarget("/leaderboard/miner_setvalue.php",
                                       Query{{"key", "pickaxe"}, {"deviceid", "d"}, {"score", "5"}}),
              "/leaderboard/miner_setvalue.php?key=[redacted]&deviceid=d&score=5");
    // Whatever a parameter is called, a value that holds the key is blotted out; so is a name.
    EXPECT_EQ(
        RequestLog::LoggedTarget("/x", Query{{"?key", "pickaxe"}, {"", "key=pickaxe"}, {"pickaxe", "1"}}, "pickaxe"),
        "/x?%3Fkey=[redacted]&=key%3D[redacted]&[redacted]=1");
    // The name has to be exactly "key"; names that merely contain it keep their values.
    EXPECT_EQ(RequestLog::LoggedTarget("/x", Query{{"keys", "1"}, {"monkey", "2"}}), "/x?keys=1&monkey=2");
    // Encoded again as the game encodes values, so a line reads back into the same parameters.
    EXPECT_EQ(RequestLog::LoggedTarget("/a\nb c", Query{{"n&m", "v=w%"}, {"t", "a\tb\xC2\x85*"}}),
              "/a%0Ab%20c?n%26m=v%3Dw%25&t=a%09b%C2%85%2A");
    // The key must be searched for in the decoded value. Encoding turns "*" into "%2A", so a
    // search afterwards would no longer find "pick*axe".
    EXPECT_EQ(RequestLog::LoggedTarget("/x", Query{{"v", "a pick*axe"}}, "pick*axe"), "/x?v=a%20[redacted]");
    // A question mark inside the path is encoded, so a raw one in a log line can only mark the
    // start of the query.
    EXPECT_EQ(RequestLog::LoggedTarget("/p?q", Query{}), "/p%3Fq");
}

TEST(RequestLogTest, WritesEveryLineByItsOwnThreadAndReopensTheFile) {
    TempDir dir;
    const auto path = dir / "service.log";
    {
        // The inner scope destroys the log before the files are read, so the lines still waiting
        // for the writer thread have to be written by then.
        RequestLog log(path.string());
        log.Message("first");
        // Without the flush "first" might still be queued at the rename and could end up in the
        // new file. Reopen then creates a file at the old path, as log rotation needs.
        log.Flush();
        std::filesystem::rename(path, dir / "service.log.1");
        log.Reopen();
        log.Message("second");
        for (int i = 0; i < 1000; ++i) {
            log.Request("127.0.0.1", "GET", "/health", {}, 200, "0.1ms");
        }
    }
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto rotated = read(dir / "service.log.1");
    const auto fresh = read(path);
    EXPECT_NE(rotated.find(" first\n"), std::string::npos) << rotated;
    EXPECT_EQ(rotated.find("second"), std::string::npos);
    EXPECT_NE(fresh.find(" second\n"), std::string::npos) << fresh;
    // One line for "second" and 1000 for the requests; a lost or torn line changes the count.
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1001);
}

TEST(InputRulesTest, RefusesC1ControlsAndDaysThatDoNotExist) {
    // CheckUserName yields a value when it finds a problem, so true means refused here, while true
    // from IsDay means accepted. The literal is split because "b" is a hex digit and would
    // otherwise become part of the \x85 escape.
    EXPECT_TRUE(InputRules::CheckUserName("a\xC2\x85"
                                          "b"));
    EXPECT_TRUE(InputRules::CheckUserName("a\xC2\x80"
                                          "b"));
    EXPECT_FALSE(InputRules::CheckUserName("a\xC2\xA0"
                                           "b"))
        << "no-break space is text";
    // C3 85 is the letter "Å". Its second byte equals the C1 control 0x85, so the check has to
    // look at decoded characters, not single bytes.
    EXPECT_FALSE(InputRules::CheckUserName("\xC3\x85se"));
    for (const char* day : {"2024-02-29", "2000-02-29", "2025-12-31", "2025-04-30"}) {
        EXPECT_TRUE(InputRules::IsDay(day)) << day;
    }
    for (const char* day : {"2025-02-29", "1900-02-29", "2025-02-31", "2025-04-31", "2025-00-10", "2025-01-00"}) {
        EXPECT_FALSE(InputRules::IsDay(day)) << day;
    }
}

TEST(SqliteBackendTest, RefusesFilesItCannotUseAndLeavesThemAlone) {
    TempDir dir;
    const auto garbage = (dir / "garbage.db").string();
    std::ofstream(garbage) << std::string(4096, 'x');
    // The variable needs a name: SqliteBackend(garbage); would declare a new variable called
    // garbage instead of opening the path.
    EXPECT_THROW(SqliteBackend backend(garbage), std::runtime_error);
    std::ifstream reread(garbage);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reread), {}), std::string(4096, 'x'));

    const auto newer = (dir / "newer.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(newer.c_str(), &db);
    // Builds a database that is valid SQLite but carries a higher schema version, so only the
    // version check can refuse it.
    sqlite3_exec(db, "CREATE TABLE players(x); INSERT INTO players VALUES (1); PRAGMA user_version = 9;", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    // A try block instead of EXPECT_THROW gives access to the message, which must tell the user
    // that the file is newer.
    try {
        SqliteBackend backend(newer);
        FAIL() << "a newer schema was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }

    // A missing parent directory is an error; the backend does not create it.
    EXPECT_THROW(SqliteBackend backend((dir / "no-such-dir" / "board.db").string()), std::runtime_error);
}

TEST(SqliteBackendTest, KeepsPlacesRightAfterRowsAreEditedByHand) {
    TempDir dir;
    const auto path = (dir / "board.db").string();
    SqliteBackend backend(path);
    for (int i = 1; i <= 5; ++i) {
        backend.SaveScore({"d" + std::to_string(i), "N", i * 10});
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A second connection changes the rows while the backend is open, so places remembered from
    // the saves would be out of date. What remains is d1 with 45, d4 with 40, d3 with 30 and d2
    // with 20, which gives places 1, 2, 3 and 4.
    sqlite3_exec(db, "DELETE FROM players WHERE device = 'd5'; UPDATE players SET score = 45 WHERE device = 'd1';",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(backend.GetPlayerWithPlace("d1")->Place, 1);
    EXPECT_EQ(backend.GetPlayerWithPlace("d4")->Place, 2);
    EXPECT_EQ(backend.GetPlayerWithPlace("d2")->Place, 4);
}

} // namespace
