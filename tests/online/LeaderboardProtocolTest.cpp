/*
 * Checks the text exchanged with the service without any network: how bodies become rows, when a
 * score may be written, and how URLs and statistics fields are spelled. ParseRow and ParseList are
 * driven from one table of bodies, and the URL builders are compared with whole strings. The
 * details strings use the layout that SetInfoUrl then escapes as query values.
 */
#include "online/LeaderboardProtocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Rows = std::vector<LeaderboardData>;

// Picks the parser a case goes to: ParseList for List, otherwise ParseRow, whose flag asks for the
// fourth field, the place.
enum class Read { Row, RowWithPlace, List };

struct ParseCase {
    const char* Name;
    Read As;
    std::string Body;
    // For row reads: nothing means "no row"; for lists, the rows.
    std::optional<Rows> Expected;
};

// Fields are split by "[delim]" and each row of a list is closed by "[endl]", so text after the
// last "[endl]" is dropped: three rows without the final mark give two. A bad number costs only
// its own value, not the row: 2147483648 is one above the largest 32-bit score and reads 0 rather
// than wrapping round.
TEST(LeaderboardProtocol, ReadsBodiesAsTheServiceWritesThem) {
    const ParseCase cases[] = {
        {"a row", Read::Row, "dev[delim]Ann[delim]42", Rows{{"dev", "Ann", 42, -1}}},
        {"a row keeps the place -1 even if one is sent", Read::Row, "dev[delim]Ann[delim]42[delim]7",
         Rows{{"dev", "Ann", 42, -1}}},
        {"a row with place", Read::RowWithPlace, "dev[delim]Ann[delim]42[delim]1234", Rows{{"dev", "Ann", 42, 1234}}},
        {"no [delim] is no row", Read::Row, "none", std::nullopt},
        {"an empty body is no row", Read::Row, "", std::nullopt},
        {"too few fields drop the row", Read::Row, "dev[delim]Ann", std::nullopt},
        {"a place read needs four fields", Read::RowWithPlace, "dev[delim]Ann[delim]42", std::nullopt},
        {"a score that is not a number reads 0", Read::Row, "dev[delim]Ann[delim]lots", Rows{{"dev", "Ann", 0, -1}}},
        {"a place that is not a number reads 0", Read::RowWithPlace, "dev[delim]Ann[delim]5[delim]?",
         Rows{{"dev", "Ann", 5, 0}}},
        {"numbers may carry a sign and white space", Read::RowWithPlace, "dev[delim]Ann[delim] -1 [delim]+3\n",
         Rows{{"dev", "Ann", -1, 3}}},
        {"a score beyond 32 bits reads 0", Read::Row, "dev[delim]Ann[delim]2147483648", Rows{{"dev", "Ann", 0, -1}}},
        {"an empty name is still a row", Read::Row, "dev[delim][delim]3", Rows{{"dev", "", 3, -1}}},
        {"three rows each followed by [endl]", Read::List,
         "a[delim]A[delim]3[endl]b[delim]B[delim]2[endl]c[delim]C[delim]1[endl]",
         Rows{{"a", "A", 3, -1}, {"b", "B", 2, -1}, {"c", "C", 1, -1}}},
        {"without the final [endl] the last row is not a row", Read::List,
         "a[delim]A[delim]3[endl]b[delim]B[delim]2[endl]c[delim]C[delim]1", Rows{{"a", "A", 3, -1}, {"b", "B", 2, -1}}},
        {"a short piece ends the list, earlier rows stay", Read::List,
         "a[delim]A[delim]3[endl]broken[endl]c[delim]C[delim]1[endl]", Rows{{"a", "A", 3, -1}}},
        {"an empty piece ends the list too", Read::List, "[endl]a[delim]A[delim]3[endl]", Rows{}},
        {"a list score that is not a number reads 0", Read::List, "a[delim]A[delim]x9[endl]", Rows{{"a", "A", 0, -1}}},
        {"an empty list", Read::List, "", Rows{}},
        {"an error page is no list", Read::List, "<html>503</html>", Rows{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.As == Read::List) {
            // A list case must name its rows, even if there are none: an unreadable body gives an
            // empty list, not a missing one.
            EXPECT_EQ(LeaderboardProtocol::ParseList(c.Body), c.Expected.value());
            continue;
        }
        const auto row = LeaderboardProtocol::ParseRow(c.Body, c.As == Read::RowWithPlace);
        if (!c.Expected) {
            EXPECT_FALSE(row.has_value());
        } else {
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(*row, c.Expected->front());
        }
    }
}

// A held row with score -1 blocks the write of 50, while a held 10 or 0 lets it through, so only
// -1 is the mark. With no row held, 1 is written but 0 and -5 are not.
TEST(LeaderboardProtocol, HeldRowWithScoreMinusOneStopsScoreWrites) {
    struct Case {
        std::int32_t Score;
        std::optional<LeaderboardData> Held;
        bool Writes;
    };
    const Case cases[] = {
        {1, std::nullopt, true},
        {0, std::nullopt, false},
        {-5, std::nullopt, false},
        {50, LeaderboardData{"dev", "Ann", 10, -1}, true},
        {50, LeaderboardData{"dev", "Ann", -1, -1}, false},
        {50, LeaderboardData{"dev", "Ann", 0, 3}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeaderboardProtocol::ShouldSaveUserScore(c.Score, c.Held), c.Writes)
            << "score " << c.Score << " held " << (c.Held ? c.Held->Score : 999);
    }
}

TEST(LeaderboardProtocol, EncodesEveryQueryValueInTheServiceOrder) {
    const std::string base = "http://127.0.0.1:8765/leaderboard/";
    // A space becomes %20, and in the name below a real plus sign becomes %2B, so neither can be
    // taken for the other.
    EXPECT_EQ(LeaderboardProtocol::GetValueUrl(base, "a&b=c d"),
              "http://127.0.0.1:8765/leaderboard/miner_getvalue.php?device=a%26b%3Dc%20d");
    EXPECT_EQ(LeaderboardProtocol::ScoreAndPositionUrl(base, "dev"),
              "http://127.0.0.1:8765/leaderboard/miner_get_score_and_position.php?device=dev");
    EXPECT_EQ(LeaderboardProtocol::TopScoresUrl(base), "http://127.0.0.1:8765/leaderboard/miner_getvalues_50.php");
    // A name with "&", spaces, "+" and non-ASCII text reaches the service intact.
    EXPECT_EQ(LeaderboardProtocol::SetValueUrl(base, "word", "dev/1", "Tom & Jerry+\xE5\xA4\xAA\xE9\x83\x8E", 1500),
              "http://127.0.0.1:8765/leaderboard/miner_setvalue.php?key=word&deviceid=dev%2F1"
              "&username=Tom%20%26%20Jerry%2B%E5%A4%AA%E9%83%8E&score=1500");
    // The stars and the equals sign of the details are escaped, while "-", "." and "_" stay as
    // they are.
    EXPECT_EQ(LeaderboardProtocol::SetInfoUrl(base, "dev", 12, 7, "1*2*0-3=12.5", 3600, "5_1"),
              "http://127.0.0.1:8765/leaderboard/miner_setvalue_info_new.php?deviceid=dev&gems=12&weapons=7"
              "&gemsdetails=1%2A2%2A0-3%3D12.5&timedetails=3600&prestigedetails=5_1");
    // A base URL set without its final slash still names the same paths.
    EXPECT_EQ(LeaderboardProtocol::TopScoresUrl("https://example.invalid/leaderboard"),
              "https://example.invalid/leaderboard/miner_getvalues_50.php");
}

TEST(LeaderboardProtocol, StatisticsDetailsUseGeneralDecimalForm) {
    // The 0 before the minus sign comes from no argument: 120, 30, 45 and 105.0 fill the other
    // four places.
    EXPECT_EQ(LeaderboardProtocol::GemsDetails(120, 30, 45, 105.0), "120*30*0-45=105");
    EXPECT_EQ(LeaderboardProtocol::GemsDetails(1, 2, 3, 12.5), "1*2*0-3=12.5");
    // As a double, 0.1 + 0.2 is slightly more than 0.3; 15 significant digits round it back to
    // 0.3.
    EXPECT_EQ(LeaderboardProtocol::GemsDetails(0, 0, 0, 0.1 + 0.2), "0*0*0-0=0.3");
    EXPECT_EQ(LeaderboardProtocol::PrestigeDetails(1e20, 2500.0), "1E+20_2500");
    // Fifteen digits again: 1.23456789012345678 is rounded up to 1.23456789012346, with the
    // exponent written as E+17.
    EXPECT_EQ(LeaderboardProtocol::PrestigeDetails(123456789012345678.0, 0.0), "1.23456789012346E+17_0");
}

} // namespace
