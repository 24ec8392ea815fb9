/*
 * Checks the hero skill rules through static SkillsManager calls, then the panels and buttons that
 * show and sell the same skills. The tests write levels, bought counts and gold straight into the
 * progress record, call the manager, and read the result back from the record, from SkillBonuses
 * and from the mission counter. Bonuses live apart from the record, so after a direct write to it
 * they are compared once Recalculate or a purchase has run. Hero positions and panel rows count
 * from 1, while the slot arguments of SkillsManager count from 0. The scene tests put their
 * starting progress in the record before they load the level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "achievements/MissionsManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "mining/UIPanelHeroSkills.h"
#include "progress/Progress.h"
#include "progress/ProgressAchievement.h"
#include "scenes/LevelScene.h"
#include "support/LevelSceneFixture.h"

namespace {

class SkillsTest : public LevelSceneFixture {
protected:
    // The two arrays are indexed differently: Upgrades takes the position itself, HeroSkillsBought
    // takes position - 1. SetHero(2, 25, 1) therefore writes Upgrades[2] and HeroSkillsBought[1].
    // Because bought is a count, slots are owned strictly from the first one on, without gaps.
    void SetHero(int position, int level, int bought) {
        Record().Upgrades[static_cast<std::size_t>(position)] = level;
        Record().HeroSkillsBought[static_cast<std::size_t>(position - 1)] = bought;
    }

    // Gives -1 when the mission has no record, so a missing record differs from a count of 0. The
    // tests compare against a value taken beforehand, which keeps them independent of where the
    // counter starts.
    std::int32_t BuyHeroUpgradesCount() {
        const ProgressAchievement* record = MissionsManager::FindRecord(MissionType::BuyHeroUpgrades);
        return record ? record->Value : -1;
    }
};

class SkillsSceneTest : public SkillsTest {
protected:
    // Slot is the panel row and counts from 1, so Item(2, ...) is the row for slot index 1 in
    // SkillsManager.
    std::string Item(int slot, const std::string& child) {
        return "UIPanelHeroSkills/Scroll/Content/UIPanelHeroSkillItem_" + std::to_string(slot) + "/" + child;
    }
};

TEST_F(SkillsTest, ANewRunHasTheNeutralBonuses) {
    SkillsManager::Recalculate();
    const SkillBonuses& b = SkillBonuses::Get();
    EXPECT_EQ(b.GlobalDPSBonus, 1.0);
    EXPECT_EQ(b.GlobalGoldBonus, 1.0);
    EXPECT_EQ(b.ClickDPSPercent, 0.0);
    EXPECT_EQ(b.CritChanceClick, 0.0);
    EXPECT_EQ(b.CritMultiplierClick, 2.0);
}

// Each row is a separate player: the bought counts are applied to an empty record and all five
// bonuses are compared. The gold row expects 1.25 * 1.25 = 1.5625, so equal bonuses from different
// heroes multiply. The crit multiplier adds instead: one slot takes the base of 2 to 3.
TEST_F(SkillsTest, BoughtSlotsGiveTheirBonuses) {
    struct Case {
        std::vector<std::pair<int, int>> Bought; // position, bought count
        double Dps, Gold, Click, Chance, Multiplier;
    };
    const std::vector<Case> cases = {
        {{{2, 2}}, 1, 1, 0, 0, 2},                    // two damage slots change no bonus
        {{{2, 3}}, 1.2, 1, 0, 0, 2},                  // slot 3 of Meronor: DPS
        {{{2, 5}}, 1.2, 1, 0.005, 0, 2},              // slot 5: tap damage share
        {{{3, 6}}, 1, 1, 0, 0.02, 3},                 // crit chance and crit multiplier
        {{{5, 2}, {9, 3}}, 1, 1.5625, 0, 0, 2},       // two gold slots multiply
        {{{1, 6}, {4, 2}, {7, 3}}, 1, 1, 0, 0.02, 2}, // active-skill slots change no bonus
        {{{29, 6}, {42, 6}}, 1, 1, 0, 0, 2},          // the later heroes have only damage slots
    };
    for (const Case& c : cases) {
        // Counts left from the previous row would add to this one. Without the reset, the row for
        // hero 3 would still carry hero 2's five slots and give a DPS bonus of 1.2 instead of 1.
        std::fill(Record().HeroSkillsBought.begin(), Record().HeroSkillsBought.end(), 0);
        for (auto [position, count] : c.Bought) {
            Record().HeroSkillsBought[static_cast<std::size_t>(position - 1)] = count;
        }
        SkillsManager::Recalculate();
        const SkillBonuses& b = SkillBonuses::Get();
        SCOPED_TRACE(testing::Message() << "first hero " << c.Bought.front().first);
        EXPECT_EQ(b.GlobalDPSBonus, c.Dps);
        EXPECT_EQ(b.GlobalGoldBonus, c.Gold);
        EXPECT_EQ(b.ClickDPSPercent, c.Click);
        EXPECT_EQ(b.CritChanceClick, c.Chance);
        EXPECT_EQ(b.CritMultiplierClick, c.Multiplier);
    }
}

TEST_F(SkillsTest, EverySlotBoughtGivesTheFullBonuses) {
    // Tap share, crit chance and crit multiplier add up per slot: 10 * 0.005 = 0.05, 8 * 0.02 =
    // 0.16 and 2 + 8 = 10. DPS and gold multiply.
    std::fill(Record().HeroSkillsBought.begin(), Record().HeroSkillsBought.end(), 6);
    SkillsManager::Recalculate();
    const SkillBonuses& b = SkillBonuses::Get();
    // 15 DPS, 8 gold, 10 tap-share, 8 crit-chance and 8 crit-multiplier slots among the first 28 heroes.
    EXPECT_DOUBLE_EQ(b.GlobalDPSBonus, std::pow(1.2, 15));
    // 1.25 to the 8th power has an exact binary form, so plain equality holds here. Powers of 1.2
    // and sums of 0.005 or 0.02 gather rounding errors and are compared with a tolerance.
    EXPECT_EQ(b.GlobalGoldBonus, 5.9604644775390625);
    EXPECT_DOUBLE_EQ(b.ClickDPSPercent, 0.05);
    EXPECT_DOUBLE_EQ(b.CritChanceClick, 0.16);
    EXPECT_EQ(b.CritMultiplierClick, 10.0);
}

// The factor is 2 to the number of damage slots among those bought. Position 1 with six bought has
// five of them, giving 32; position 2 has four, giving 16; position 42 has six, giving 64. A
// negative count is read as nothing bought and gives 1.
TEST_F(SkillsTest, DamageFactorDoublesPerBoughtDamageSlot) {
    struct Case {
        int Position, Bought;
        double Factor;
    };
    const Case cases[] = {
        {1, 0, 1},  {1, 1, 2},  {1, 2, 2},               // slot 2 of the character unlocks the auto-tap skill
        {1, 6, 32}, {2, 6, 16}, {42, 6, 64}, {2, 9, 16}, // a damaged count above six is read as six
        {3, -4, 1},
    };
    for (const Case& c : cases) {
        Record().HeroSkillsBought[static_cast<std::size_t>(c.Position - 1)] = c.Bought;
        EXPECT_EQ(SkillsManager::CalculateHeroDamageMultiplier(c.Position - 1), c.Factor)
            << "position " << c.Position << " bought " << c.Bought;
    }
    // The argument is a zero-based index, so valid values run from 0 to 41. One step outside on
    // either side gives the neutral factor 1.
    EXPECT_EQ(SkillsManager::CalculateHeroDamageMultiplier(-1), 1.0);
    EXPECT_EQ(SkillsManager::CalculateHeroDamageMultiplier(42), 1.0);
}

// Level is judged before the previous slot. At level 24 with nothing bought, the second slot fails
// both conditions and reports the level; at 25 the level is met and the missing first slot becomes
// the reason. A bought slot reports Bought.
TEST_F(SkillsTest, SlotStatesFollowLevelAndPreviousSlot) {
    SetHero(2, 24, 0);
    EXPECT_EQ(SkillsManager::GetSlotState(2, 0), SkillSlotState::Buyable);
    EXPECT_EQ(SkillsManager::GetSlotState(2, 1), SkillSlotState::LockedByLevel);
    SetHero(2, 25, 0);
    EXPECT_EQ(SkillsManager::GetSlotState(2, 1), SkillSlotState::LockedByPreviousSkill);
    SetHero(2, 25, 1);
    EXPECT_EQ(SkillsManager::GetSlotState(2, 0), SkillSlotState::Bought);
    EXPECT_EQ(SkillsManager::GetSlotState(2, 1), SkillSlotState::Buyable);
    EXPECT_EQ(SkillsManager::GetSlotState(2, 2), SkillSlotState::LockedByLevel);
}

TEST_F(SkillsTest, BuyingASlotPaysAndRecalculates) {
    SetHero(2, 50, 2);
    // The third slot of position 2 costs 5000, so a successful purchase leaves exactly 1.
    Record().SetMoneyValue(5000 + 1);
    const std::int32_t counted = BuyHeroUpgradesCount();

    EXPECT_TRUE(SkillsManager::BuySkill(2, 2));
    EXPECT_EQ(Record().MoneyValue(), 1.0);
    EXPECT_EQ(Record().HeroSkillsBought[1], 3);
    // The purchase has refreshed the bonuses by itself: the test makes no Recalculate call, yet
    // the DPS bonus of the third slot is already there.
    EXPECT_EQ(SkillBonuses::Get().GlobalDPSBonus, 1.2);
    EXPECT_EQ(BuyHeroUpgradesCount(), counted + 1);

    // Not affordable, not on sale, or not a slot: nothing changes.
    SetHero(2, 100, 3);
    // Level 100 is high enough for the fourth slot, so the refusal comes from its price of 50000
    // against the 1 gold left. The next three calls have gold in plenty and fail for other
    // reasons: index 4 while index 3 is unbought, index 6 past the last slot, and position 43 past
    // the last hero.
    EXPECT_FALSE(SkillsManager::BuySkill(2, 3));
    Record().SetMoneyValue(1e9);
    EXPECT_FALSE(SkillsManager::BuySkill(2, 4));
    EXPECT_FALSE(SkillsManager::BuySkill(2, 6));
    EXPECT_FALSE(SkillsManager::BuySkill(43, 0));
    EXPECT_EQ(Record().HeroSkillsBought[1], 3);
    EXPECT_EQ(Record().MoneyValue(), 1e9);
    EXPECT_EQ(BuyHeroUpgradesCount(), counted + 1);
}

TEST_F(SkillsTest, LearnAllBuysWhatLevelAndGoldAllowHeroByHero) {
    // The character's slot 6 costs more than the gold; the next hero's first slot is cheaper and still bought.
    SetHero(1, 125, 5);
    SetHero(2, 10, 0);
    // Hero 3 may buy slot 2 (6000) but not afford it, so its cheaper slot 3 (2500) is not reached.
    SetHero(3, 50, 1);
    SetHero(4, 9, 0); // below the first unlock level
    Record().SetMoneyValue(5000);
    const std::int32_t counted = BuyHeroUpgradesCount();

    // The result is the number of slots bought, not of heroes handled. Hero 2's first slot costs
    // 500, which leaves 4500 of the 5000 gold. That would cover hero 3's third slot at 2500, but
    // slots are bought in order and its second one blocks the way.
    EXPECT_EQ(SkillsManager::TryToLearnAllSkills(), 1);
    EXPECT_EQ(Record().MoneyValue(), 4500.0);
    EXPECT_EQ(Record().HeroSkillsBought[0], 5);
    EXPECT_EQ(Record().HeroSkillsBought[1], 1);
    EXPECT_EQ(Record().HeroSkillsBought[2], 1);
    EXPECT_EQ(Record().HeroSkillsBought[3], 0);
    EXPECT_EQ(BuyHeroUpgradesCount(), counted + 1);
}

TEST_F(SkillsTest, LearnAllStopsEachHeroAtItsLevelAndRecalculates) {
    // Level 75 opens four slots for hero 2 and level 30 opens two for hero 5, so six are bought in
    // one call. Gold is plentiful, which leaves the levels as the limit.
    SetHero(2, 75, 0);
    SetHero(5, 30, 0);
    Record().SetMoneyValue(1e9);
    const std::int32_t counted = BuyHeroUpgradesCount();

    EXPECT_EQ(SkillsManager::TryToLearnAllSkills(), 6);
    EXPECT_EQ(Record().HeroSkillsBought[1], 4);
    EXPECT_EQ(Record().HeroSkillsBought[4], 2);
    EXPECT_EQ(Record().MoneyValue(), 1e9 - (500 + 1500 + 5000 + 50000) - (40000 + 100000));
    EXPECT_EQ(SkillBonuses::Get().GlobalDPSBonus, 1.2);
    EXPECT_EQ(SkillBonuses::Get().GlobalGoldBonus, 1.25);
    // The mission counter rises once per slot, not once per call.
    EXPECT_EQ(BuyHeroUpgradesCount(), counted + 6);

    // Nothing more to buy: nothing changes.
    EXPECT_EQ(SkillsManager::TryToLearnAllSkills(), 0);
    EXPECT_EQ(BuyHeroUpgradesCount(), counted + 6);
}

TEST_F(SkillsTest, PricesWithinAHeroNeedNotRise) {
    // The table is zero-based in both indexes: [2][1] is the second slot of position 3. A later
    // slot may be cheaper than the one before it, so code that looks for affordable slots can't
    // stop reasoning at the first price. Prices reach 1e275, far outside the range of integer
    // types.
    EXPECT_EQ(SkillsManager::HeroSkillPrices()[2][1], 6000.0);
    EXPECT_EQ(SkillsManager::HeroSkillPrices()[2][2], 2500.0);
    EXPECT_EQ(SkillsManager::HeroSkillPrices()[41][5], 1e275);
}

TEST_F(SkillsSceneTest, LearnAllButtonShowsFromATopScoreOf2000) {
    Record().SetTopScoreValue(1999);
    LoadLevel();
    EXPECT_FALSE(Obj("ButtonLearnAllSkills").ActiveSelf());
    EXPECT_EQ(Obj("ButtonLearnAllSkills").Parent()->Name(), "PanelUpgrades");

    Record().SetTopScoreValue(2000);
    // The changed score is applied by calling the check directly, without running frames. The pair
    // 1999 and 2000 pins the limit as inclusive.
    SkillsManager::Instance()->CheckButtonAllSkills();
    EXPECT_TRUE(Obj("ButtonLearnAllSkills").ActiveSelf());

    // Pressed on the open hero list, it buys and the open skills panel follows.
    SetHero(2, 10, 0);
    Record().SetMoneyValue(500);
    Obj("PanelUpgrades").SetActive(true);
    // The skills panel is opened before the purchase, so the hidden buy button at the end shows
    // that an open panel is refreshed by a purchase made elsewhere.
    UIPanelHeroSkills::Find()->Show(2);
    EXPECT_TRUE(Shown(Item(1, "ButtonBuy")));
    EXPECT_TRUE(Press("ButtonLearnAllSkills"));
    EXPECT_EQ(Record().HeroSkillsBought[1], 1);
    EXPECT_EQ(Record().MoneyValue(), 0.0);
    EXPECT_FALSE(Shown(Item(1, "ButtonBuy")));
}

TEST_F(SkillsSceneTest, PanelShowsAndSellsOneHerosSkills) {
    // Level 25 satisfies the first two slots but not the third, and 150 gold covers the first
    // price of 100. The rows thus begin in three different states: buyable, locked by the previous
    // slot, and locked by level.
    SetHero(1, 25, 0);
    Record().SetMoneyValue(150);
    LoadLevel();
    EXPECT_FALSE(Obj("UIPanelHeroSkills").ActiveSelf());

    UIPanelHeroSkills::Find()->Show(1);
    EXPECT_TRUE(Shown("UIPanelHeroSkills"));
    EXPECT_EQ(TextOf("UIPanelHeroSkills/TextName"), "Steve");
    EXPECT_EQ(TextOf("UIPanelHeroSkills/TextLevel"), "LEVEL 25");
    EXPECT_NE(TextOf("UIPanelHeroSkills/TextDamage").find(" tap damage"), std::string::npos);

    EXPECT_EQ(TextOf(Item(1, "TextName")), "Damage increase");
    EXPECT_EQ(TextOf(Item(1, "TextDescription")), "Increases Steve's damage by 100%");
    EXPECT_EQ(TextOf(Item(1, "TextUnlockLevel")), "level 10");
    EXPECT_EQ(TextOf(Item(1, "ButtonBuy/TextPrice")), "100");
    EXPECT_TRUE(Usable(Item(1, "ButtonBuy")));
    EXPECT_EQ(TextOf(Item(2, "TextName")), "Tap-a-geddon");
    EXPECT_EQ(TextOf(Item(2, "TextDescription")), "Automatically tap 10 times per second for 30 seconds");
    EXPECT_FALSE(Shown(Item(2, "ButtonBuy")));
    EXPECT_TRUE(Shown(Item(2, "ObjLockedByPrevious")));
    EXPECT_FALSE(Shown(Item(2, "ObjLockedByLevel")));
    EXPECT_TRUE(Shown(Item(3, "ObjLockedByLevel")));
    EXPECT_FALSE(Shown(Item(3, "ObjLockedByPrevious")));

    EXPECT_TRUE(Press(Item(1, "ButtonBuy")));
    EXPECT_EQ(Record().MoneyValue(), 50.0);
    EXPECT_EQ(Record().HeroSkillsBought[0], 1);
    EXPECT_FALSE(Shown(Item(1, "ButtonBuy")));
    EXPECT_FALSE(Shown(Item(1, "ObjLockedByLevel")));
    EXPECT_TRUE(Shown(Item(2, "ButtonBuy")));
    EXPECT_EQ(TextOf(Item(2, "ButtonBuy/TextPrice")), "250");
    // After paying 100 of 150, the remaining 50 is below the second price of 250. The slot is on
    // sale, so its button is shown, but it can't be used and its price is not white.
    EXPECT_FALSE(Usable(Item(2, "ButtonBuy")));
    const engine::Color red = Obj(Item(2, "ButtonBuy/TextPrice")).GetComponent<engine::Text>()->Color;
    EXPECT_NE(red, engine::Color::White());

    // The price follows the gold within a tenth of a second while the panel is open.
    Record().SetMoneyValue(300);
    // At 60 frames a second, seven frames last about 0.117 seconds, just over the tenth of a
    // second the price may lag behind.
    RunFrames(7);
    EXPECT_TRUE(Usable(Item(2, "ButtonBuy")));
    EXPECT_EQ(Obj(Item(2, "ButtonBuy/TextPrice")).GetComponent<engine::Text>()->Color, engine::Color::White());

    EXPECT_TRUE(Press("UIPanelHeroSkills/ButtonClose"));
    EXPECT_FALSE(Shown("UIPanelHeroSkills"));
}

TEST_F(SkillsSceneTest, ADiggersPanelShowsItsDPSAndStartsLocked) {
    SetHero(2, 24, 0);
    LoadLevel();
    UIPanelHeroSkills::Find()->Show(2);
    EXPECT_EQ(TextOf("UIPanelHeroSkills/TextName"), "Meronor");
    EXPECT_EQ(TextOf(Item(1, "TextDescription")), "Increases Meronor's damage by 100%");
    EXPECT_NE(TextOf("UIPanelHeroSkills/TextDamage").find(" DPS"), std::string::npos);
    // Visibility follows the slot state and usability follows the gold. Level 24 puts the first
    // slot on sale even though the hero has no gold to pay for it.
    EXPECT_TRUE(Shown(Item(1, "ButtonBuy")));
    EXPECT_FALSE(Usable(Item(1, "ButtonBuy"))); // no gold
    EXPECT_TRUE(Shown(Item(2, "ObjLockedByLevel")));

    // Positions outside the table are ignored.
    UIPanelHeroSkills::Find()->Show(43);
    // An invalid position leaves the hero shown before in place; the panel is neither emptied nor
    // switched.
    EXPECT_EQ(TextOf("UIPanelHeroSkills/TextName"), "Meronor");
}

TEST_F(SkillsSceneTest, TheHeroRowAndTheBottomBarOpenTheSkillsPanels) {
    Record().HeroSkillsBought[0] = 2; // owns the auto-tap skill
    LoadLevel();
    Obj("PanelUpgrades").SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(Press("Apgreid_2/ButtonSkills"));
    EXPECT_TRUE(Shown("UIPanelHeroSkills"));
    EXPECT_EQ(TextOf("UIPanelHeroSkills/TextName"), "Meronor");

    // The gate's interval is half a second, so 0.6 seconds is sure to include one look before the
    // bottom bar button is pressed.
    RunSeconds(0.6); // the progression gate looks twice a second
    EXPECT_TRUE(Press("BottomBar/ButtonSkills"));
    EXPECT_TRUE(Shown("PanelActiveSkills"));
    EXPECT_TRUE(Press("PanelActiveSkills/ButtonClose"));
    EXPECT_FALSE(Shown("PanelActiveSkills"));
}

} // namespace
