/*
 * Holds the mission table, the kind names and the title templates to their expected contents. The
 * Kinds array is the shared expectation: several tests walk it and use RowsOf to pull the matching
 * rows out of the real table. Other tests go through the whole table or look up sample rows by
 * key. Nothing here changes the table, so the tests do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "achievements/MissionsManager.h"

namespace {

// Gives the rows of one kind in table order, as pointers into the table itself and not to copies.
// That lets a test compare addresses with the table, and it relies on Achievements() returning the
// same object on each call, which the last test checks.
std::vector<const Mission*> RowsOf(MissionType type) {
    std::vector<const Mission*> rows;
    for (const Mission& m : MissionsManager::Achievements()) {
        if (m.Type == type) {
            rows.push_back(&m);
        }
    }
    return rows;
}

// What one kind should look like in the table. FirstKey and LastKey are both inclusive and are
// compared as text, so leading zeros count.
struct KindShape {
    MissionType Type;
    const char* Name;
    std::size_t Rows;
    const char* FirstKey;
    const char* LastKey;
};

// The order matters, because the first test steps through the full table in this order. Numbering
// does not start alike for each kind: EarnCoins has 37 rows from 0000 to 0036, while BeatZone has
// 41 rows from 5002 to 5042. The row counts add up to 326, the size of the table.
const KindShape Kinds[] = {
    {MissionType::EarnCoins, "EarnCoins", 37, "0000", "0036"},
    {MissionType::LevelUpHeroes, "LevelUpHeroes", 16, "1001", "1016"},
    {MissionType::BuyHeroUpgrades, "BuyHeroUpgrades", 18, "2001", "2018"},
    {MissionType::ReachDPS, "ReachDPS", 37, "3001", "3037"},
    {MissionType::ClickCount, "ClickCount", 15, "4001", "4015"},
    {MissionType::BeatZone, "BeatZone", 41, "5002", "5042"},
    {MissionType::PrestigeCount, "PrestigeCount", 16, "6001", "6016"},
    {MissionType::DestroyBlocks, "DestroyBlocks", 20, "7001", "7020"},
    {MissionType::DestroyBossBlocks, "DestroyBossBlocks", 16, "8001", "8016"},
    {MissionType::AncientsCount, "AncientsCount", 7, "9001", "9007"},
    {MissionType::PrestigeUpgrades, "PrestigeUpgrades", 22, "10001", "10022"},
    {MissionType::TimeSpent, "TimeSpent", 15, "11000", "11014"},
    {MissionType::MercenaryLevel, "MercenaryLevel", 13, "12000", "12012"},
    {MissionType::CompleteMercenaryQuests, "CompleteMercenaryQuests", 17, "13000", "13016"},
    {MissionType::BuryMercenaries, "BuryMercenaries", 11, "14000", "14010"},
    {MissionType::ReviveMercenaries, "ReviveMercenaries", 11, "15000", "15010"},
    {MissionType::RecruitMercenaries, "RecruitMercenaries", 14, "16001", "16014"},
};

TEST(MissionsManagerTest, TableHoldsEveryKindInOrderWithConsecutiveKeys) {
    const auto& all = MissionsManager::Achievements();
    ASSERT_EQ(all.size(), 326u);
    // Index in the full table where the current kind begins: 0 for EarnCoins, 37 for
    // LevelUpHeroes, then 53 for BuyHeroUpgrades.
    std::size_t at = 0;
    for (const KindShape& k : Kinds) {
        SCOPED_TRACE(k.Name);
        const auto rows = RowsOf(k.Type);
        // Stops the test on a wrong count, since front() and back() below need at least one row.
        ASSERT_EQ(rows.size(), k.Rows);
        EXPECT_EQ(rows.front()->ID, k.FirstKey);
        EXPECT_EQ(rows.back()->ID, k.LastKey);
        EXPECT_EQ(MissionsManager::FirstMissionId(k.Type), k.FirstKey);
        // The rows of a kind are consecutive in the table, keys of one width rising by one.
        const std::size_t width = std::string(k.FirstKey).size();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Comparing addresses proves the rows are consecutive: a row of another kind in
            // between would shift the pointers.
            ASSERT_EQ(&all[at + i], rows[i]);
            // The width is checked apart from the number because stoi reads "0007" and "7" alike.
            EXPECT_EQ(rows[i]->ID.size(), width);
            EXPECT_EQ(std::stoi(rows[i]->ID), std::stoi(k.FirstKey) + static_cast<int>(i));
        }
        at += rows.size();
    }
}

TEST(MissionsManagerTest, TargetsRiseWithinEachKind) {
    for (const KindShape& k : Kinds) {
        const auto rows = RowsOf(k.Type);
        EXPECT_GT(rows.front()->Target(), 0) << k.Name;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // This row has the same target as the one before it, 5000, so it must be equal where
            // the others must strictly rise.
            const bool repeated = rows[i]->ID == "16012";
            if (repeated) {
                EXPECT_EQ(rows[i]->Target(), rows[i - 1]->Target());
            } else {
                EXPECT_GT(rows[i]->Target(), rows[i - 1]->Target()) << k.Name << " " << rows[i]->ID;
            }
        }
    }
}

TEST(MissionsManagerTest, KeysAreUniqueAndFindable) {
    std::set<std::string> keys;
    for (const Mission& m : MissionsManager::Achievements()) {
        EXPECT_TRUE(keys.insert(m.ID).second) << m.ID;
        // The lookup must return the table's own row, hence the comparison of addresses.
        EXPECT_EQ(MissionsManager::FindMission(m.ID), &m);
    }
    // Near misses that must not match: 5001 and 16000 lie just before the first key of their kind
    // and 0037 just after the last. "0" and "00000" have the number of 0000 but another width, and
    // "1001 " has a trailing space, so keys are matched as exact text.
    for (const char* missing : {"", "5001", "0037", "16000", "0", "00000", "1001 "}) {
        EXPECT_EQ(MissionsManager::FindMission(missing), nullptr) << '"' << missing << '"';
    }
}

TEST(MissionsManagerTest, RowsCarryTheirTargetsAndRewards) {
    struct Row {
        const char* ID;
        MissionType Type;
        int Value;
        double BigNumberValue;
        int Reward;
    };
    // Samples include the places where a kind moves from the integer target to the double one.
    // ClickCount key 4012 still holds 1000000000 in Value, while 4013 needs 1e10, which does not
    // fit a 32-bit integer and so sits in BigNumberValue.
    const Row rows[] = {
        {"0000", MissionType::EarnCoins, 0, 10000, 5},
        {"0036", MissionType::EarnCoins, 0, 1e300, 5},
        {"1016", MissionType::LevelUpHeroes, 500000000, 0, 5},
        {"3001", MissionType::ReachDPS, 0, 1000, 5},
        {"3013", MissionType::ReachDPS, 0, 1e60, 5},
        {"4001", MissionType::ClickCount, 1000, 0, 5},
        {"4012", MissionType::ClickCount, 1000000000, 0, 5},
        {"4013", MissionType::ClickCount, 0, 1e10, 5},
        {"4015", MissionType::ClickCount, 0, 1e12, 5},
        {"5002", MissionType::BeatZone, 20, 0, 5},
        {"5026", MissionType::BeatZone, 9000, 0, 5},
        {"5027", MissionType::BeatZone, 10000, 0, 25},
        {"5028", MissionType::BeatZone, 11000, 0, 5},
        {"5042", MissionType::BeatZone, 100000, 0, 25},
        {"7016", MissionType::DestroyBlocks, 1000000000, 0, 5},
        {"7017", MissionType::DestroyBlocks, 0, 5e9, 5},
        {"9007", MissionType::AncientsCount, 15, 0, 5},
        {"10020", MissionType::PrestigeUpgrades, 1000000000, 0, 5},
        {"10022", MissionType::PrestigeUpgrades, 0, 1e11, 5},
        {"11003", MissionType::TimeSpent, 3600, 0, 5},
        {"11014", MissionType::TimeSpent, 360000000, 0, 5},
        {"12000", MissionType::MercenaryLevel, 2, 0, 5},
        {"16011", MissionType::RecruitMercenaries, 5000, 0, 5},
        {"16012", MissionType::RecruitMercenaries, 5000, 0, 5},
        {"16014", MissionType::RecruitMercenaries, 10000, 0, 5},
    };
    for (const Row& r : rows) {
        const Mission* m = MissionsManager::FindMission(r.ID);
        ASSERT_NE(m, nullptr) << r.ID;
        EXPECT_EQ(m->Type, r.Type) << r.ID;
        EXPECT_EQ(m->Value, r.Value) << r.ID;
        EXPECT_EQ(m->BigNumberValue, r.BigNumberValue) << r.ID;
        EXPECT_EQ(m->Reward, r.Reward) << r.ID;
        // Target() gives whichever field is set: 1000 from Value for 4001, and 10000 from
        // BigNumberValue for 0000.
        EXPECT_EQ(m->Target(), r.Value > 0 ? r.Value : r.BigNumberValue) << r.ID;
    }
}

TEST(MissionsManagerTest, OnlyTheLateBeatZoneMilestonesPayMore) {
    // Collects the targets of the rows that pay 25, to be compared as a whole with the expected
    // ones after the loop.
    std::set<double> milestones;
    int big = 0;
    for (const Mission& m : MissionsManager::Achievements()) {
        if (m.Reward == 25) {
            EXPECT_EQ(m.Type, MissionType::BeatZone) << m.ID;
            milestones.insert(m.Target());
        } else {
            EXPECT_EQ(m.Reward, 5) << m.ID;
        }
        // A row has one target or the other, never both.
        EXPECT_TRUE((m.Value > 0) != (m.BigNumberValue > 0)) << m.ID;
        if (m.BigNumberValue > 0) {
            ++big;
        }
    }
    EXPECT_EQ(milestones, (std::set<double>{10000, 20000, 25000, 30000, 40000, 50000, 100000}));
    // All of EarnCoins and ReachDPS, plus three taps, four blocks and two archaeologist-upgrade rows.
    EXPECT_EQ(big, 37 + 37 + 3 + 4 + 2);
}

TEST(MissionsManagerTest, KindNamesRoundTrip) {
    for (const KindShape& k : Kinds) {
        EXPECT_STREQ(MissionTypeName(k.Type), k.Name);
        EXPECT_EQ(ParseMissionType(k.Name), k.Type);
    }
    // Parsing accepts the exact name only: other letter case, surrounding spaces and numbers are
    // refused.
    for (const char* bad : {"", "earncoins", "EarnCoins ", " BeatZone", "0", "17", "Mission"}) {
        EXPECT_FALSE(ParseMissionType(bad).has_value()) << '"' << bad << '"';
    }
    // 17 is one past the last kind and -1 lies before the first. Both must give an empty string
    // and not null, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(MissionTypeName(static_cast<MissionType>(17)), "");
    EXPECT_STREQ(MissionTypeName(static_cast<MissionType>(-1)), "");
    EXPECT_EQ(MissionsManager::FirstMissionId(static_cast<MissionType>(17)), "");
}

TEST(MissionsManagerTest, TitleTemplatesFollowKindOrder) {
    const auto& data = MissionsManager::MissionsData();
    ASSERT_EQ(data.size(), 17u);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // A template's place equals its kind's number, so it can be found by index.
        EXPECT_EQ(static_cast<std::size_t>(data[i].Mission), i);
        EXPECT_NE(data[i].Name.find("{X}"), std::string::npos) << data[i].Name;
    }
    EXPECT_EQ(data[0].Name, "Earn {X} coins");
    EXPECT_EQ(data[8].Name, "Destroy {X} nether quartz blocks");
    EXPECT_EQ(data[11].Name, "Spend {X} In Game");
    EXPECT_EQ(data[16].Name, "Recruit {X} mercenaries");
    // Both calls must return the same object, so that pointers and references into the tables stay
    // usable between calls.
    EXPECT_EQ(&MissionsManager::MissionsData(), &data);
    EXPECT_EQ(&MissionsManager::Achievements(), &MissionsManager::Achievements());
}

} // namespace
