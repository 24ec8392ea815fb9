// The in-memory copy of the Redis ranking against a brute-force model of what Redis answers: rows parsed as the
// score script writes them, places as ZREVRANK gives them (equal sorted-set scores in reverse byte order).
#include "RedisMirror.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using Found = RedisMirror::Found;

// Rows and ranks are two separate maps because a device can be in either one without the other.
// Places are not stored: Ranked() sorts everything afresh, which keeps the model simple enough to
// trust as the yardstick.
struct Model {
    std::map<std::string, std::string> Rows;
    std::map<std::string, double> Ranks;

    // Higher encoded score first; on a tie the greater device name in byte order wins, so "dev9"
    // stands above "dev10" at the same score.
    static bool Above(const std::pair<double, std::string>& a, const std::pair<double, std::string>& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    }
    std::vector<std::string> Ranked() const {
        std::vector<std::pair<double, std::string>> keys;
        for (const auto& [device, encoded] : Ranks) {
            keys.emplace_back(encoded, device);
        }
        std::sort(keys.begin(), keys.end(), Above);
        std::vector<std::string> devices;
        for (const auto& key : keys) {
            devices.push_back(key.second);
        }
        return devices;
    }
};

// Parsing of the row text, through what a read then answers.
TEST(RedisMirrorTest, TakesOnlyRowsTheScoreScriptWrites) {
    struct Case {
        std::string Text;
        bool IsRow;
        std::int32_t Score;
        std::string Name;
    };
    // A row is digits, a colon, then the name. The first colon ends the score, so "5:a:b" is 5
    // with the name "a:b", and the name may be empty. 2147483647 is the largest 32-bit score; one
    // more is refused instead of wrapping.
    const std::vector<Case> cases{
        {"12:Ann", true, 12, "Ann"},
        {"0:", true, 0, ""},
        {"2147483647:max", true, 2147483647, "max"},
        {"5:a:b", true, 5, "a:b"},
        {"", false, 0, ""},
        {"junk", false, 0, ""},
        {":no score", false, 0, ""},
        {"12a:bad", false, 0, ""},
        {"-5:negative", false, 0, ""},
        {"2147483648:too big", false, 0, ""},
        {" 7:space", false, 0, ""},
    };
    for (const auto& c : cases) {
        RedisMirror mirror;
        // The rank differs from the score of each valid row, so a Score of 12 for "12:Ann" can
        // only come from the text. Being the only ranked device, x has place 1.
        mirror.SetRank(70.0, "x");
        mirror.SetRow("x", c.Text);
        PlayerRow row;
        ASSERT_EQ(mirror.Find("x", true, row), c.IsRow ? Found::Row : Found::AskRedis) << c.Text;
        if (c.IsRow) {
            EXPECT_EQ(row, (PlayerRow{"x", c.Name, c.Score, 1})) << c.Text;
            EXPECT_EQ(mirror.Top(50), (std::vector<PlayerRow>{{"x", c.Name, c.Score, 0}})) << c.Text;
        } else {
            // One ranked device with an unusable row refuses the whole list; it is not left out of
            // a shorter one.
            EXPECT_EQ(mirror.Top(50), std::nullopt) << c.Text;
        }
    }
}

TEST(RedisMirrorTest, AnswersWhatRedisWouldForEveryMixOfRowAndRank) {
    RedisMirror mirror;
    mirror.SetRow("row only", "5:R");
    mirror.SetRank(9.0, "rank only");
    mirror.SetRow("both", "3:B");
    mirror.SetRank(4.0, "both");
    mirror.SetRow("gone", "1:G");
    mirror.SetRank(1.0, "gone");
    // An empty optional deletes. With both halves removed, the device must answer like one that
    // was never set.
    mirror.SetRow("gone", std::nullopt);
    mirror.SetRank(std::nullopt, "gone");
    struct Case {
        std::string Device;
        bool WithPlace;
        Found Expected;
        std::int64_t Place;
    };
    // Without a place the row alone decides; with one, a device that has no rank is Absent even if
    // its row exists. A rank without a row gives AskRedis both ways. "both" is second because 4.0
    // ranks below the 9.0 of "rank only".
    const std::vector<Case> cases{
        {"row only", false, Found::Row, 0},       {"row only", true, Found::Absent, 0},
        {"rank only", false, Found::AskRedis, 0}, {"rank only", true, Found::AskRedis, 0},
        {"both", false, Found::Row, 0},           {"both", true, Found::Row, 2},
        {"gone", false, Found::Absent, 0},        {"gone", true, Found::Absent, 0},
        {"never", false, Found::Absent, 0},       {"never", true, Found::Absent, 0},
    };
    for (const auto& c : cases) {
        PlayerRow row;
        EXPECT_EQ(mirror.Find(c.Device, c.WithPlace, row), c.Expected) << c.Device << " " << c.WithPlace;
        if (c.Expected == Found::Row) {
            EXPECT_EQ(row.Place, c.Place) << c.Device;
        }
    }
}

TEST(RedisMirrorTest, RenamesLongerAndShorterKeepEveryOtherName) {
    RedisMirror mirror;
    const std::vector<std::string> names{"A", "", "a much longer name than before, past its room", "Bo", "Cy"};
    for (int i = 0; i < 20; ++i) {
        mirror.SetRow("d" + std::to_string(i), std::to_string(i) + ":first" + std::to_string(i));
        // Ranks equal the device numbers, so d8 to d19, twelve devices, stand above d7 and its
        // place is 13.
        mirror.SetRank(static_cast<double>(i), "d" + std::to_string(i));
    }
    for (const auto& name : names) {
        // Only the row changes: its score becomes 70 while the rank stays 7.0, so the place must
        // remain 13 through each rename.
        mirror.SetRow("d7", "70:" + name);
        PlayerRow row;
        ASSERT_EQ(mirror.Find("d7", true, row), Found::Row);
        EXPECT_EQ(row, (PlayerRow{"d7", name, 70, 13}));
        ASSERT_EQ(mirror.Find("d8", false, row), Found::Row);
        EXPECT_EQ(row.UserName, "first8");
    }
}

// Random changes, with few sorted-set scores so that equal ones (ordered by device) and block edges come up,
// and a load in bulk that must rank the same as one change at a time.
TEST(RedisMirrorTest, RanksAsRedisThroughRandomChangesAndABulkLoad) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(14);
    Model model;
    RedisMirror mirror;
    const auto device = [&] { return "dev" + std::to_string(random() % 1500); };
    for (int step = 0; step < 12000; ++step) {
        const auto choice = random() % 10;
        const auto who = device();
        if (choice < 5) {
            // Gives -3 to 56. The cast must come before the subtraction, since random() is
            // unsigned and 0 - 3 would wrap to a huge number.
            const double encoded = static_cast<double>(random() % 60) - 3;
            model.Ranks[who] = encoded;
            mirror.SetRank(encoded, who);
        } else if (choice < 8) {
            const auto text = std::to_string(random() % 1000) + ":N" + std::string(random() % 30, 'x');
            model.Rows[who] = text;
            mirror.SetRow(who, text);
        } else if (choice < 9) {
            // The device may have no rank at this point, and removing it must then change nothing.
            // Its row stays, so a later SetRank makes it readable with a place again.
            model.Ranks.erase(who);
            mirror.SetRank(std::nullopt, who);
        } else {
            // Text without a colon is kept as a row in the model but can't be parsed, so a ranked
            // device with it must answer AskRedis.
            model.Rows[who] = "garbage";
            mirror.SetRow(who, "garbage");
        }
    }
    RedisMirror bulk;
    // Loads only the final state, between StartBulk and FinishBulk. The map yields devices in name
    // order, so the ranks arrive unsorted.
    bulk.StartBulk();
    for (const auto& [who, text] : model.Rows) {
        bulk.SetRow(who, text);
    }
    for (const auto& [who, encoded] : model.Ranks) {
        bulk.SetRank(encoded, who);
    }
    bulk.FinishBulk();

    const auto ranked = model.Ranked();
    for (const auto* copy : {&mirror, &bulk}) {
        // The count covers every ranked device, including those without a usable row.
        ASSERT_EQ(copy->Ranked(), static_cast<std::int64_t>(ranked.size()));
        for (size_t place = 0; place < ranked.size(); ++place) {
            PlayerRow row;
            const auto found = copy->Find(ranked[place], true, row);
            const auto text = model.Rows.find(ranked[place]);
            if (text == model.Rows.end() || text->second == "garbage") {
                EXPECT_EQ(found, Found::AskRedis) << ranked[place];
                continue;
            }
            ASSERT_EQ(found, Found::Row) << ranked[place];
            // Places count from 1, the index from 0.
            EXPECT_EQ(row.Place, static_cast<std::int64_t>(place) + 1) << ranked[place];
        }
        // The top list as the rows hash holds them, or a refusal when one of them has no row.
        std::vector<PlayerRow> top;
        bool complete = true;
        // Only the first 50 matter: an unusable row at place 51 does not spoil the list.
        for (size_t i = 0; i < std::min<size_t>(50, ranked.size()); ++i) {
            const auto found = model.Rows.find(ranked[i]);
            // A missing row becomes empty text, which has no colon and so ends the list the same
            // way "garbage" does.
            const auto text = found != model.Rows.end() ? found->second : "";
            const auto colon = text.find(':');
            if (colon == std::string::npos) {
                complete = false;
                break;
            }
            // "412:Nxx" splits into 412 and "Nxx". The place is 0 because Top() leaves it unset.
            top.push_back({ranked[i], text.substr(colon + 1), std::stoi(text.substr(0, colon)), 0});
        }
        EXPECT_EQ(copy->Top(50), complete ? std::optional(top) : std::nullopt);
    }
}

} // namespace
