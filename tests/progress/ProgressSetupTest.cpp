/*
 * Describes what the set-up does to a progress record: it fills a new one, extends short lists,
 * runs one-time migrations and leaves finished records alone. The first Progress::game() in a test
 * already runs the set-up once, so most tests then change the record and call RunSetup() to see
 * how that state is treated. The record is shared within a test, which is why loops over cases
 * write every field that matters before each run. Flags in the record decide whether a migration
 * still applies.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "achievements/MissionType.h"
#include "achievements/MissionsManager.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

using Game = Progress::Game;

// RunSetup() works on the record in memory and does not reload it, so references taken from
// Progress::game() still show the result.
class ProgressSetupTest : public GameWorldFixture {
protected:
    // The set-up again, on the record as the test has changed it.
    static void RunSetup() { Progress::Instance().SetupStartingProgressData(); }
};

// Checks the half-open range from `from` to `to`, cut off at the end of the list. An empty range
// counts as equal, so callers check the size separately.
template <class E> bool AllEqual(const std::vector<E>& list, E value, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    for (std::size_t i = from; i < list.size() && i < to; ++i) {
        if (list[i] != value) {
            return false;
        }
    }
    return true;
}

TEST_F(ProgressSetupTest, BrandNewRecordAfterSetup) {
    // The language must be set before the first access to the record, because the set-up reads it
    // then; Other leads to English.
    GetPlatform().SetSystemLanguage(engine::SystemLanguage::Other);
    const Game& g = Progress::game();

    EXPECT_EQ(g.LevelValue(), 1);
    EXPECT_EQ(g.MoneyValue(), 0.0);
    EXPECT_EQ(g.PremiumMoneyValue(), 0.0);
    EXPECT_EQ(g.TopScoreValue(), 0);
    EXPECT_EQ(g.UserName, "no_name_player");
    EXPECT_EQ(g.MaxMercenaries, 5);
    EXPECT_EQ(g.Retention, 1);
    EXPECT_EQ(g.timeLastGame, engine::DateTime::MinValue());

    const std::vector<std::string> weaponIds = {"Com_1",  "Com_2",  "Com_3",  "Good_1", "Good_2", "Good_3", "Rare_1",
                                                "Rare_2", "Rare_3", "Epic_1", "Epic_2", "Epic_3", "Leg_1",  "Leg_2"};
    ASSERT_EQ(g.Weapons.size(), weaponIds.size());
    for (std::size_t i = 0; i < weaponIds.size(); ++i) {
        EXPECT_EQ(g.Weapons[i].ID, weaponIds[i]);
        EXPECT_EQ(g.Weapons[i].Level(), 1);
        EXPECT_FALSE(g.Weapons[i].IsBought);
    }

    ASSERT_EQ(g.Achievements.size(), 17u);
    for (int kind = 0; kind < 17; ++kind) {
        const auto& a = g.Achievements[kind];
        EXPECT_EQ(a.Type, MissionTypeName(static_cast<MissionType>(kind)));
        EXPECT_EQ(a.Level, 1);
        // The first mission's ID is not simply the kind followed by a fixed ending, as the three
        // literal IDs below show, so it is looked up for each kind.
        EXPECT_EQ(a.ID, MissionsManager::FirstMissionId(static_cast<MissionType>(kind)));
        EXPECT_EQ(a.Value, 0);
        EXPECT_FALSE(a.Collected);
    }
    EXPECT_EQ(g.Achievements[0].ID, "0000");
    EXPECT_EQ(g.Achievements[5].ID, "5002");
    EXPECT_EQ(g.Achievements[16].ID, "16001");

    EXPECT_EQ(g.Upgrades, std::vector<std::int32_t>(51, 0));
    EXPECT_EQ(g.UpgradesPrestige, std::vector<std::int32_t>(21, 0));
    EXPECT_EQ(g.HeroSkillsBought, std::vector<std::int32_t>(50, 0));
    EXPECT_EQ(g.PromoCodesUsed, std::vector<bool>(11, false));
    std::vector<bool> firstOwned(26, false);
    firstOwned[0] = true;
    EXPECT_EQ(g.CharacterSkins, firstOwned);
    // Shrinking drops false entries from the end and keeps the owned first one, which gives the
    // expected list of 11 for the pickaxes.
    firstOwned.resize(11);
    EXPECT_EQ(g.PickaxSkins, firstOwned);
    EXPECT_EQ(g.PickaxSkinsUpgradeLevels, std::vector<std::int32_t>(11, 0));

    EXPECT_TRUE(g.IsNewBalance);
    EXPECT_EQ(g.IsNewGemsBalanceUser, 1);
    EXPECT_EQ(g.CurrentLanguage, "English");
    EXPECT_TRUE(Progress::settings().IsSetup);
    EXPECT_TRUE(Progress::settings().IsSound);
}

TEST_F(ProgressSetupTest, SetupChangesNothingOnAnUpToDateRecord) {
    Game& g = Progress::game();
    // The balance migration would cut this money to 1e70 and zero upgrade 40, so both prove that
    // the flag set by the first set-up holds it back.
    g.SetMoneyValue(5e71);
    g.Upgrades[40] = 7;
    g.Achievements[3].Level = 4;
    g.WeaponFragments = 3;
    // This is a copy, not a reference; otherwise the final comparison would set the record against
    // itself.
    const Game before = g;
    RunSetup();
    RunSetup();
    EXPECT_EQ(Progress::game(), before);
}

TEST_F(ProgressSetupTest, LanguageFollowsTheDeviceOnlyUntilSet) {
    struct Case {
        engine::SystemLanguage System;
        std::string Stored;
        std::string Expected;
    };
    // "NONE" marks a language not chosen yet and is the one stored value that gives way to the
    // device's. A stored "Korean" stays on a Japanese device.
    const Case cases[] = {
        {engine::SystemLanguage::English, "NONE", "English"},   {engine::SystemLanguage::Other, "NONE", "English"},
        {engine::SystemLanguage::Japanese, "NONE", "Japanese"}, {engine::SystemLanguage::Korean, "NONE", "Korean"},
        {engine::SystemLanguage::Japanese, "Korean", "Korean"}, {engine::SystemLanguage::Korean, "English", "English"},
    };
    for (const Case& c : cases) {
        GetPlatform().SetSystemLanguage(c.System);
        Progress::game().CurrentLanguage = c.Stored;
        RunSetup();
        EXPECT_EQ(Progress::game().CurrentLanguage, c.Expected) << "stored " << c.Stored;
    }
}

TEST_F(ProgressSetupTest, TwelveAchievementsGainTheMercenaryKindsAndKeepTheirProgress) {
    Game& g = Progress::game();
    // Leaves kinds 0 to 11, the length at which the set-up appends the missing five instead of
    // starting again.
    g.Achievements.resize(12);
    g.Achievements[4].Level = 3;
    g.Achievements[4].ID = "4003";
    g.Achievements[4].Value = 60000;
    g.Achievements[0].BigNumberValue = 2.5e9;
    g.Achievements[11].Collected = true;
    // Copied before the set-up, so that level, ID, value and collected mark can be compared entry
    // by entry.
    const std::vector<Game::Achievement> first12 = g.Achievements;

    RunSetup();

    ASSERT_EQ(g.Achievements.size(), 17u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(g.Achievements[i], first12[i]) << i;
    }
    for (int kind = 12; kind < 17; ++kind) {
        EXPECT_EQ(g.Achievements[kind].Type, MissionTypeName(static_cast<MissionType>(kind)));
        EXPECT_EQ(g.Achievements[kind].Level, 1);
        EXPECT_EQ(g.Achievements[kind].ID, MissionsManager::FirstMissionId(static_cast<MissionType>(kind)));
    }
}

TEST_F(ProgressSetupTest, ElevenAchievementsOrFewerAreRebuilt) {
    Game& g = Progress::game();
    // One entry fewer than in the test above changes the outcome: the whole list is built anew,
    // and the level 9 and value 12345 stored below are lost.
    g.Achievements.resize(11);
    g.Achievements[2].Level = 9;
    g.Achievements[2].Value = 12345;
    RunSetup();
    ASSERT_EQ(g.Achievements.size(), 17u);
    EXPECT_EQ(g.Achievements[2].Level, 1);
    EXPECT_EQ(g.Achievements[2].Value, 0);
    EXPECT_EQ(g.Achievements[2].ID, "2001");
}

TEST_F(ProgressSetupTest, ListsShortOfTheirSizeGrowOnePastIt) {
    // Entries that were there keep their values; the new ones are zero (false).
    struct IntCase {
        const char* Name;
        // A pointer to member lets one loop run over several lists of the record.
        std::vector<std::int32_t> Game::*List;
        std::size_t Stored;
        std::size_t Expected;
    };
    // The size that triggers growth is one below the size grown to. Upgrades with 49 entries
    // becomes 51, but with 50 it stays at 50, and a list that is already longer is not cut.
    // HeroSkillsBought has its limit one lower: 48 grows to 50, while 49 stays.
    const IntCase intCases[] = {
        {"Upgrades", &Game::Upgrades, 49, 51},
        {"Upgrades", &Game::Upgrades, 50, 50},
        {"Upgrades", &Game::Upgrades, 70, 70},
        {"UpgradesPrestige", &Game::UpgradesPrestige, 19, 21},
        {"UpgradesPrestige", &Game::UpgradesPrestige, 20, 20},
        {"PickaxSkinsUpgradeLevels", &Game::PickaxSkinsUpgradeLevels, 9, 11},
        {"PickaxSkinsUpgradeLevels", &Game::PickaxSkinsUpgradeLevels, 10, 10},
        {"HeroSkillsBought", &Game::HeroSkillsBought, 0, 50},
        {"HeroSkillsBought", &Game::HeroSkillsBought, 1, 50},
        {"HeroSkillsBought", &Game::HeroSkillsBought, 48, 50},
        {"HeroSkillsBought", &Game::HeroSkillsBought, 49, 49},
    };
    for (const IntCase& c : intCases) {
        // The first access has already marked the balance migration as done, so it cannot zero the
        // threes written here.
        Game& g = Progress::game();
        (g.*c.List).assign(c.Stored, 3);
        RunSetup();
        const std::vector<std::int32_t>& list = g.*c.List;
        EXPECT_EQ(list.size(), c.Expected) << c.Name << " of " << c.Stored;
        EXPECT_TRUE(AllEqual(list, 3, 0, c.Stored)) << c.Name << " of " << c.Stored;
        // Where nothing was added this range is empty and passes, so the size check above carries
        // those rows.
        EXPECT_TRUE(AllEqual(list, 0, c.Stored)) << c.Name << " of " << c.Stored;
    }

    struct BoolCase {
        const char* Name;
        std::vector<bool> Game::*List;
        std::size_t Stored;
        std::size_t Expected;
        bool FirstOwned;
    };
    const BoolCase boolCases[] = {
        {"PromoCodesUsed", &Game::PromoCodesUsed, 9, 11, false},
        {"PromoCodesUsed", &Game::PromoCodesUsed, 10, 10, false},
        {"CharacterSkins", &Game::CharacterSkins, 24, 26, true},
        {"CharacterSkins", &Game::CharacterSkins, 25, 25, true},
        {"PickaxSkins", &Game::PickaxSkins, 9, 11, true},
        {"PickaxSkins", &Game::PickaxSkins, 10, 10, true},
    };
    for (const BoolCase& c : boolCases) {
        Game& g = Progress::game();
        (g.*c.List).assign(c.Stored, false);
        // Promo codes are stored as true so that kept entries differ from the false ones added.
        // The skin lists start all false, which shows that the set-up itself turns the first entry
        // on.
        if (!c.FirstOwned) {
            (g.*c.List).assign(c.Stored, true);
        }
        RunSetup();
        const std::vector<bool>& list = g.*c.List;
        EXPECT_EQ(list.size(), c.Expected) << c.Name << " of " << c.Stored;
        // The first skins are owned whatever the stored list said.
        EXPECT_EQ(list[0], true) << c.Name;
        // Starts at 1 because the first entry may have been changed; the other stored entries must
        // still hold what was assigned.
        EXPECT_TRUE(AllEqual(list, !c.FirstOwned, 1, c.Stored)) << c.Name << " of " << c.Stored;
        EXPECT_TRUE(AllEqual(list, false, c.Stored)) << c.Name << " of " << c.Stored;
    }
}

TEST_F(ProgressSetupTest, BalanceMigrationCapsGoldAndRestartsLateHeroes) {
    struct Case {
        double Money;
        bool AlreadyMigrated;
        double Expected;
    };
    // The cap lowers amounts above 1e70 and does not raise smaller ones, so 9.99e69 stays. The
    // last row shows that a record already marked keeps even 1e80.
    const Case cases[] = {
        {1e80, false, 1e70},
        {1e70, false, 1e70},
        {9.99e69, false, 9.99e69},
        {1e80, true, 1e80},
    };
    for (const Case& c : cases) {
        Game& g = Progress::game();
        g.IsNewBalance = c.AlreadyMigrated;
        g.SetMoneyValue(c.Money);
        g.Upgrades.assign(51, 5);
        g.HeroSkillsBought.assign(50, 6);
        RunSetup();
        EXPECT_EQ(g.MoneyValue(), c.Expected) << c.Money;
        EXPECT_TRUE(g.IsNewBalance);
        if (c.AlreadyMigrated) {
            EXPECT_TRUE(AllEqual(g.Upgrades, 5));
            EXPECT_TRUE(AllEqual(g.HeroSkillsBought, 6));
        } else {
            // The two lists are cut at different places: upgrades keep indices 0 to 28, hero
            // skills keep 0 to 27. Moving either limit by one would fail here.
            EXPECT_TRUE(AllEqual(g.Upgrades, 5, 0, 29));
            EXPECT_TRUE(AllEqual(g.Upgrades, 0, 29));
            EXPECT_TRUE(AllEqual(g.HeroSkillsBought, 6, 0, 28));
            EXPECT_TRUE(AllEqual(g.HeroSkillsBought, 0, 28));
        }
    }
}

TEST_F(ProgressSetupTest, LegacyFragmentsAboveFiftyMoveToThePortalCurrency) {
    struct Case {
        std::int32_t Legacy;
        std::int32_t Current;
        std::int32_t ExpectedLegacy;
        std::int32_t ExpectedCurrent;
    };
    // Above 50 the whole legacy count moves, not just the excess: 51 and 7 become 0 and 58.
    // Exactly 50 stays where it is. In the last row the sum would overflow a 32-bit integer, so it
    // stops at the maximum.
    const Case cases[] = {
        {50, 7, 50, 7},
        {51, 7, 0, 58},
        {0, 7, 0, 7},
        {2147483647, 10, 0, 2147483647}, // a damaged count stops at the largest value
    };
    for (const Case& c : cases) {
        Game& g = Progress::game();
        g.SetWeaponFragmentsValue(c.Legacy);
        g.WeaponFragments = c.Current;
        RunSetup();
        EXPECT_EQ(g.WeaponFragmentsValue(), c.ExpectedLegacy) << c.Legacy;
        EXPECT_EQ(g.WeaponFragments, c.ExpectedCurrent) << c.Legacy;
    }
}

TEST_F(ProgressSetupTest, NewGemsBalanceMarkIsSetOnce) {
    struct Case {
        bool DonePrestige;
        double Gems;
        std::int32_t TopScore;
        std::int32_t Expected;
    };
    // The mark becomes 1 for a record with no prestige done, at most 100 gems and a top score of
    // at most 50. Going past any one limit gives 0, as 100.5 gems or a score of 51 show.
    const Case cases[] = {
        {false, 0, 0, 1},     {true, 0, 0, 0},   {false, 100, 0, 1},
        {false, 100.5, 0, 0}, {false, 0, 50, 1}, {false, 0, 51, 0},
    };
    for (const Case& c : cases) {
        Game& g = Progress::game();
        // -1 means not decided yet. It has to be restored for each case, since the set-up leaves a
        // decided mark alone.
        g.IsNewGemsBalanceUser = -1;
        g.DonePrestige = c.DonePrestige;
        g.SetPremiumMoneyValue(c.Gems);
        g.SetTopScoreValue(c.TopScore);
        RunSetup();
        EXPECT_EQ(g.IsNewGemsBalanceUser, c.Expected) << c.DonePrestige << " " << c.Gems << " " << c.TopScore;
        // Once set, later changes do not move it.
        g.DonePrestige = !g.DonePrestige;
        // The prestige flag has just been flipped, so deciding again would turn the first case
        // from 1 to 0 and the second from 0 to 1.
        const std::int32_t mark = g.IsNewGemsBalanceUser;
        RunSetup();
        EXPECT_EQ(g.IsNewGemsBalanceUser, mark);
    }
}

TEST_F(ProgressSetupTest, StoredWeaponsAreKept) {
    Game& g = Progress::game();
    // Unlike a short achievement list, two stored weapons are neither rebuilt nor filled up to the
    // 14 of a new record.
    g.Weapons.resize(2);
    g.Weapons[1].ID = "Rare_2";
    g.Weapons[1].SetLevel(9);
    RunSetup();
    ASSERT_EQ(g.Weapons.size(), 2u);
    EXPECT_EQ(g.Weapons[1].Level(), 9);
}

TEST_F(ProgressSetupTest, EventCurrencyOnlyForKnownEvents) {
    Game& g = Progress::game();
    g.ChangeEventCurrency(TimedEventType::NewYear, 12);
    g.ChangeEventCurrency(TimedEventType::Easter, 5);
    // A negative amount takes currency away: 5 - 2 leaves 3.
    g.ChangeEventCurrency(TimedEventType::Easter, -2);
    EXPECT_EQ(g.GetEventCurrency(TimedEventType::NewYear), 12);
    EXPECT_EQ(g.GetEventCurrency(TimedEventType::Easter), 3);
    EXPECT_EQ(g.EventCurrencyNewYear, 12);
    EXPECT_EQ(g.EventCurrencyEaster, 3);

    // None of these numbers is a known event: reading gives 0, and a change is dropped without
    // touching either balance.
    for (int other : {2, -1, 100}) {
        const auto type = static_cast<TimedEventType>(other);
        EXPECT_EQ(g.GetEventCurrency(type), 0) << other;
        g.ChangeEventCurrency(type, 40);
        EXPECT_EQ(g.EventCurrencyNewYear, 12) << other;
        EXPECT_EQ(g.EventCurrencyEaster, 3) << other;
    }

    // Just 7 below the largest 32-bit value, so adding 100 must stop at the maximum rather than
    // wrap to a negative balance.
    g.EventCurrencyEaster = 2147483640;
    g.ChangeEventCurrency(TimedEventType::Easter, 100);
    EXPECT_EQ(g.EventCurrencyEaster, 2147483647);
}

} // namespace
