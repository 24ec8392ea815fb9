#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "MiningSceneFixture.h"
#include "achievements/MissionsManager.h"
#include "common/BigNumberFormat.h"
#include "localization/LocalizationManager.h"
#include "mining/Apgreid.h"
#include "mining/Digger.h"
#include "mining/PanelUpgrades.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "mining/TapMultiplicatorState.h"
#include "mining/UpgradesMult.h"
#include "progress/ProgressAchievement.h"

namespace {

class HeroPanelTest : public MiningSceneFixture {
protected:
    bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
    bool Usable(const std::string& path) { return Obj(path).GetComponent<engine::Button>()->IsInteractable(); }
    std::int32_t LevelUps() { return MissionsManager::FindRecord(MissionType::LevelUpHeroes)->Value; }
    void OpenPanel() {
        ASSERT_TRUE(Press("ButtonUpgrades"));
        ASSERT_TRUE(Shown("PanelUpgrades"));
    }
    // The buy-mode selector shows once the first digging hero is bought or after an evacuation.
    void LoadWithSelector() {
        Record().DonePrestige = true;
        LoadLevel();
        StopAutoTaps();
        OpenPanel();
    }
    // Lets the panel's periodic refresh (0.2 s at the longest) run.
    void Refresh() { RunSeconds(0.25); }
    static double UnroundedPrice(int level) { return 50.0 * std::pow(Apgreid::CoofPrice, level) * 1.0; }
};

TEST_F(HeroPanelTest, ANewPlayerTapsForTheFirstHeroBuysItAndItsDPSDigsOnAlone) {
    LoadLevel();
    StopAutoTaps();
    int taps = 0;
    while (Record().MoneyValue() < Apgreid::GetPrice(2, 0) && taps < 2000) {
        TapMine();
        RunFrames(1);
        ++taps;
    }
    ASSERT_GE(Record().MoneyValue(), 50.0) << "after " << taps << " taps";
    EXPECT_GT(MissionsManager::FindRecord(MissionType::ClickCount)->Value, 0);

    OpenPanel();
    // A new run shows the character's row and the next one; the rest stay hidden until they come in reach.
    EXPECT_TRUE(Shown("Apgreid_1"));
    EXPECT_TRUE(Shown("Apgreid_2"));
    EXPECT_FALSE(Shown("Apgreid_4"));
    EXPECT_FALSE(Shown("PanelUpgrades/ObjUpgradesMultiplier"));
    EXPECT_EQ(TextOf("Apgreid_2/TextName"), "Meronor");
    EXPECT_EQ(TextOf("Apgreid_2/TextLevel"), "lvl 0");
    EXPECT_EQ(TextOf("Apgreid_2/TextPrice"), "50");
    EXPECT_EQ(TextOf("Apgreid_1/TextDPS"), " Tap dmg: \n2");

    const double gold = Record().MoneyValue();
    ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 1);
    EXPECT_EQ(Record().MoneyValue(), gold - 50.0);
    EXPECT_EQ(LevelUps(), 1);
    EXPECT_EQ(TextOf("Apgreid_2/TextLevel"), "lvl 1");
    EXPECT_EQ(TextOf("Apgreid_2/TextDPS"), "DPS: \n10");
    EXPECT_TRUE(Shown("Apgreid_3"));
    EXPECT_TRUE(Obj("Digger_2").ActiveSelf());
    RunSeconds(0.6);
    EXPECT_TRUE(Shown("PanelUpgrades/ObjUpgradesMultiplier"));
    EXPECT_EQ(TheGame().DPS(), 20.0);

    // Idle: no taps at all, the hero alone breaks blocks and the level climbs.
    ASSERT_TRUE(Press("PanelUpgrades/ButtonClose"));
    const std::int32_t level = Record().LevelValue();
    Taps.clear();
    RunSeconds(60.0);
    EXPECT_TRUE(Taps.empty());
    EXPECT_GT(Record().LevelValue(), level + 3);
}

TEST_F(HeroPanelTest, ARowIsOnlyUsableWhileTheGoldPaysForItsPress) {
    LoadLevel();
    StopAutoTaps();
    OpenPanel();
    Record().SetMoneyValue(49.0);
    Refresh();
    EXPECT_FALSE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 0);
    Record().SetMoneyValue(50.0);
    Refresh();
    EXPECT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().MoneyValue(), 0.0);
    // The row refreshed itself after the purchase: the next level is out of reach.
    EXPECT_FALSE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 1);
}

TEST_F(HeroPanelTest, TheFixedModesBuyTheirLevelsAtTheSummedPrice) {
    LoadWithSelector();
    ASSERT_TRUE(Press("ButtonX10"));
    EXPECT_TRUE(Obj("ButtonX10/Marker").ActiveSelf());
    EXPECT_FALSE(Obj("ButtonX1/Marker").ActiveSelf());
    const double price = 50.0 * (std::pow(Apgreid::CoofPrice, 10) - 1.0) / 0.0700000524520874 * 1.0;
    Record().SetMoneyValue(price);
    Refresh();
    EXPECT_FALSE(Shown("Apgreid_2/TextPurchaseCount"));
    ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 10);
    EXPECT_EQ(Record().MoneyValue(), 0.0);
    EXPECT_EQ(LevelUps(), 10);
}

TEST_F(HeroPanelTest, MaxModeBuysExactlyTheAffordableCount) {
    LoadWithSelector();
    ASSERT_TRUE(Press("ButtonXMax"));
    EXPECT_EQ(UpgradesMult::CurrentType(), MultType::max);

    const double three = UnroundedPrice(0) + UnroundedPrice(1) + UnroundedPrice(2);
    Record().SetMoneyValue(three);
    Refresh();
    EXPECT_TRUE(Shown("Apgreid_2/TextPurchaseCount"));
    EXPECT_EQ(TextOf("Apgreid_2/TextPurchaseCount"), "x3");
    ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 3);
    EXPECT_EQ(Record().MoneyValue(), 0.0);
    EXPECT_EQ(LevelUps(), 3);

    // Nothing affordable: "x0", the one-level price, and a press buys nothing.
    Refresh();
    EXPECT_EQ(TextOf("Apgreid_2/TextPurchaseCount"), "x0");
    EXPECT_EQ(TextOf("Apgreid_2/TextPrice"), "61"); // floor(50 × 1.07^3)
    EXPECT_FALSE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 3);

    // Unbounded gold buys 2000 levels a press, no more.
    Record().SetMoneyValue(1e300);
    Refresh();
    EXPECT_EQ(TextOf("Apgreid_2/TextPurchaseCount"), "x2000");
    ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    EXPECT_EQ(Record().Upgrades[2], 2003);
    EXPECT_EQ(LevelUps(), 2003);
}

TEST_F(HeroPanelTest, TheBuyModeOutlivesASceneLoadButNotTheProgram) {
    LoadWithSelector();
    ASSERT_TRUE(Press("ButtonX25"));
    LoadLevel();
    OpenPanel();
    EXPECT_EQ(UpgradesMult::CurrentType(), MultType::x25);
    EXPECT_TRUE(Obj("ButtonX25/Marker").ActiveSelf());
    EXPECT_FALSE(Obj("ButtonX1/Marker").ActiveSelf());
}

TEST_F(HeroPanelTest, RowsOpenAsTheyComeInReachAndStayOpen) {
    LoadLevel();
    StopAutoTaps();
    Record().SetMoneyValue(4000.0); // hero 5's first level
    OpenPanel();
    for (int p = 1; p <= 6; ++p) {
        EXPECT_TRUE(Shown("Apgreid_" + std::to_string(p))) << p;
    }
    EXPECT_FALSE(Shown("Apgreid_7"));
    EXPECT_EQ(TextOf("Apgreid_6/TextName"), "Feldos");
    Record().SetMoneyValue(0.0);
    Refresh();
    EXPECT_TRUE(Shown("Apgreid_6"));
    // A new scene starts with the rows closed and applies the rule again.
    LoadLevel();
    OpenPanel();
    EXPECT_TRUE(Shown("Apgreid_2"));
    EXPECT_FALSE(Shown("Apgreid_3"));
}

TEST_F(HeroPanelTest, TheFirstPurchaseGrowsTheFigureAndLaterOnesFlashIt) {
    LoadLevel();
    StopAutoTaps();
    OpenPanel();
    Record().SetMoneyValue(1e6);
    Refresh();
    ASSERT_TRUE(Press("Apgreid_3/ButtonUpgrade"));
    engine::SceneObject& figure = Obj("Digger_3");
    EXPECT_TRUE(figure.ActiveSelf());
    EXPECT_EQ(figure.GetTransform().LocalScale.X, 0.0f);
    EXPECT_TRUE(Obj("Digger_3/ParticleAppear").ActiveSelf());
    RunSeconds(0.25);
    EXPECT_GT(figure.GetTransform().LocalScale.X, 0.0f);
    EXPECT_LT(figure.GetTransform().LocalScale.X, 1.0f);
    RunSeconds(0.3);
    EXPECT_EQ(figure.GetTransform().LocalScale.X, 1.0f);
    RunSeconds(1.0);
    EXPECT_FALSE(Obj("Digger_3/ParticleAppear").ActiveSelf());

    ASSERT_TRUE(Press("Apgreid_3/ButtonUpgrade"));
    EXPECT_TRUE(Obj("Digger_3/ParticleLevelUp").ActiveSelf());
    RunSeconds(0.6);
    EXPECT_FALSE(Obj("Digger_3/ParticleLevelUp").ActiveSelf());

    // Without animations the figure simply shows at full size.
    Record().ShowAnimations = false;
    ASSERT_TRUE(Press("Apgreid_4/ButtonUpgrade"));
    EXPECT_EQ(Obj("Digger_4").GetTransform().LocalScale.X, 1.0f);
}

TEST_F(HeroPanelTest, ARowSwitchedOffKeepsItsLockedButtonThroughTheRefreshes) {
    Record().SetMoneyValue(1e6);
    LoadLevel();
    StopAutoTaps();
    OpenPanel();
    ASSERT_TRUE(Usable("Apgreid_1/ButtonUpgrade"));
    // As a lesson does: the character's row is switched off and its button locked.
    auto* row = Obj("Apgreid_1").GetComponent<Apgreid>();
    row->SetEnabled(false);
    Obj("Apgreid_1/ButtonUpgrade").GetComponent<engine::Button>()->Interactable = false;
    Refresh();
    Refresh();
    EXPECT_FALSE(Usable("Apgreid_1/ButtonUpgrade"));
    EXPECT_TRUE(Usable("Apgreid_2/ButtonUpgrade")) << "the other rows go on refreshing";
    row->SetEnabled(true);
    Refresh();
    EXPECT_TRUE(Usable("Apgreid_1/ButtonUpgrade"));
}

// A row formats its texts again only when what they show changes; each input must still reach them.
TEST_F(HeroPanelTest, ARowFollowsEveryInputItShows) {
    LoadLevel();
    StopAutoTaps();
    Record().SetMoneyValue(2.5e6); // hero 9's first level
    OpenPanel();
    EXPECT_EQ(TextOf("Apgreid_9/TextPrice"), "2.50M");
    EXPECT_EQ(TextOf("Apgreid_9/TextLevel"), "lvl 0");
    EXPECT_TRUE(Usable("Apgreid_9/ButtonUpgrade"));

    // Gold dropping below the price and coming back, with the price itself unchanged.
    Record().SetMoneyValue(2.5e6 - 1.0);
    Refresh();
    EXPECT_FALSE(Usable("Apgreid_9/ButtonUpgrade"));
    Record().SetMoneyValue(2.5e6);
    Refresh();
    EXPECT_TRUE(Usable("Apgreid_9/ButtonUpgrade"));

    // The device culture and the notation.
    GetPlatform().SetCultureName("de-DE");
    Refresh();
    EXPECT_EQ(TextOf("Apgreid_9/TextPrice"), "2,50M");
    BigNumberFormat::SetCurrentNotation(BigNumberFormat::Notation::Scientific);
    Refresh();
    EXPECT_EQ(TextOf("Apgreid_9/TextPrice"), "2,50e6");
    GetPlatform().SetCultureName("en-US");
    BigNumberFormat::SetCurrentNotation(BigNumberFormat::Notation::Simple);
    Refresh();
    EXPECT_EQ(TextOf("Apgreid_9/TextPrice"), "2.50M");

    // The language: at once when the change is raised, and at the next refresh when only the record changed.
    LocalizationManager::ChooseLanguage(Language::Japanese);
    EXPECT_EQ(TextOf("Apgreid_9/TextLevel"), "Lv.0");
    Record().CurrentLanguage = "English";
    Refresh();
    EXPECT_EQ(TextOf("Apgreid_9/TextLevel"), "lvl 0");

    // A purchase moves the level, the price and the damage.
    const std::string damage = TextOf("Apgreid_9/TextDPS");
    ASSERT_TRUE(Press("Apgreid_9/ButtonUpgrade"));
    EXPECT_EQ(TextOf("Apgreid_9/TextLevel"), "lvl 1");
    EXPECT_EQ(TextOf("Apgreid_9/TextPrice"),
              BigNumberFormat::FormatNumber(Apgreid::GetPrice(9, 1), BigNumberFormat::Notation::Simple));
    EXPECT_FALSE(Usable("Apgreid_9/ButtonUpgrade"));
    EXPECT_NE(TextOf("Apgreid_9/TextDPS"), damage);

    // The damage moving with the level unchanged.
    const std::string levelOne = TextOf("Apgreid_9/TextDPS");
    Record().SetPrestigePointsValue(100.0);
    Refresh();
    EXPECT_NE(TextOf("Apgreid_9/TextDPS"), levelOne);
    EXPECT_EQ(TextOf("Apgreid_9/TextLevel"), "lvl 1");
}

// The damage is worked out again only when one of its inputs moves; each one must still reach the row, and the
// character's row must leave the tap share as working it out would.
TEST_F(HeroPanelTest, ARowsDamageFollowsEachOfItsInputs) {
    // A hero with a damage-doubling skill.
    int hero = 2;
    int doublingSlot = -1;
    for (; hero <= Apgreid::HeroCount && doublingSlot < 0; ++hero) {
        const auto& slots = SkillsManager::HeroSkills()[static_cast<std::size_t>(hero - 1)];
        for (int j = 0; j < Apgreid::SkillSlots && doublingSlot < 0; ++j) {
            doublingSlot = slots[static_cast<std::size_t>(j)] == SkillType::DamageX2 ? j : -1;
        }
    }
    --hero;
    ASSERT_GE(doublingSlot, 0);
    const std::string row = "Apgreid_" + std::to_string(hero) + "/TextDPS";
    Record().Upgrades[static_cast<std::size_t>(hero)] = 150;
    Record().Upgrades[1] = 250;
    LoadLevel();
    StopAutoTaps();
    OpenPanel();
    auto expected = [hero] {
        const double damage = Apgreid::GetDamage(hero, Apgreid::HeroLevel(hero));
        return LocalizationManager::Format("hero.dps",
                                           BigNumberFormat::FormatNumber(damage, BigNumberFormat::Notation::Simple));
    };
    struct Case {
        const char* What;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"the level", [&] { Record().Upgrades[static_cast<std::size_t>(hero)] = 151; }},
        {"the prestige points", [&] { Record().SetPrestigePointsValue(250.0); }},
        {"a doubling bought",
         [&] { Record().HeroSkillsBought[static_cast<std::size_t>(hero - 1)] = doublingSlot + 1; }},
        {"the global bonus", [] { SkillBonuses::Get().GlobalDPSBonus = 1.5; }},
    };
    for (const Case& c : cases) {
        const std::string before = TextOf(row);
        c.Change();
        Refresh();
        EXPECT_NE(TextOf(row), before) << c.What;
        EXPECT_EQ(TextOf(row), expected()) << c.What;
    }

    auto& tapShare = TapMultiplicatorState::Get().TapMultiplicatorDps;
    tapShare = -7;
    Refresh();
    const std::int32_t refreshed = tapShare;
    tapShare = -7;
    Apgreid::GetDamage(1, Apgreid::HeroLevel(1));
    EXPECT_EQ(refreshed, tapShare);
    EXPECT_NE(refreshed, -7);
}

} // namespace
