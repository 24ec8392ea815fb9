/*
 * Drives the evacuation panel, the list of hired archaeologists and the hiring panel inside a
 * loaded level scene. Tests write the progress record, press buttons by their path, let frames or
 * a short time pass, and read back texts, visibility, colours and the record. Where a widget
 * follows a value written directly into the record, that time has to pass between the write and
 * the check. The hiring panel is reached through the list, so a test opens the list first and
 * finds it again once the hiring panel closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/kit/KitStyle.h"
#include "common/kit/LazyList.h"
#include "engine/ui/Text.h"
#include "mining/Apgreid.h"
#include "mining/Digger.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PrestigeUpgradesMultState.h"
#include "prestige/UIPanelPurchaseAncients.h"
#include "prestige/UIPanelPurchaseAncientsItem.h"
#include "support/LevelSceneFixture.h"

namespace {

using Kind = PrestigeUpgradeType;

constexpr const char* EvacuateButton = "PanelPrestige/Body/ButtonPrestige";
constexpr const char* HireButton = "PanelHireArchaeologists/Body/ButtonPurchase";

class PrestigeSceneTest : public LevelSceneFixture {
protected:
    void SetLevel(Kind kind, std::int32_t level) { Record().UpgradesPrestige[static_cast<std::size_t>(kind)] = level; }
    // Hires every hireable kind but those named, at level 1.
    void HireAllBut(std::initializer_list<Kind> left) {
        for (int k = 0; k < ArchaeologistRules::KindCount; ++k) {
            const auto kind = static_cast<Kind>(k);
            if (ArchaeologistRules::IsHireable(kind) && std::find(left.begin(), left.end(), kind) == left.end()) {
                SetLevel(kind, 1);
            }
        }
    }
    // ASSERT_TRUE leaves only this helper, not the test that called it: after a failed press the
    // frame is skipped, and the caller goes on with the failure already recorded.
    void Open(const std::string& barButton) {
        ASSERT_TRUE(Press("BottomBar/" + barButton)) << barButton;
        RunFrames(1);
    }
    void OpenHiring() {
        Open("ButtonPrestigeUpgrades");
        PressHire();
    }
    // From the open list.
    void PressHire() {
        ASSERT_TRUE(Press("PanelPrestigeUpgrades/Body/ButtonHire"));
        RunFrames(1);
    }
    // The index counts the rows in the list, not the kinds: with kinds 0 and 14 hired, kind 14 is
    // in row 1.
    std::string Row(int index, const std::string& part) {
        return "ApgreidPrestige_" + std::to_string(index) + "/" + part;
    }
    std::string RowButton(int index) { return Row(index, "ObjNotMaxLevel/ButtonUpgrade"); }
    // Hands out the component instead of its string because the tests compare the colour as well.
    engine::Text& RowPrice(int index) { return *Obj(RowButton(index) + "/Text").GetComponent<engine::Text>(); }
    // Slots without an offer are hidden, so the visible ones give the number of offers.
    int ShownOffers() {
        int shown = 0;
        for (int j = 0; j < ArchaeologistRules::OfferSlots; ++j) {
            shown += Shown("PanelHireArchaeologists/Body/Ancient_" + std::to_string(j)) ? 1 : 0;
        }
        return shown;
    }
    // Asks for the instance at each call instead of keeping a pointer, which would not be valid
    // across a scene reload that replaces the game.
    const Game* TheGame() { return Game::Instance(); }
    // A player who evacuated before finds every archaeologist button unlocked.
    void Veteran() { Record().DonePrestige = true; }
};

} // namespace

TEST_F(PrestigeSceneTest, TheEvacuationButtonFollowsTheRunPointsAndArchaeologistExperience) {
    struct Case {
        double RunPoints;
        std::int32_t Level;
        bool Usable;
    } cases[] = {{19, 0, false}, {20, 0, true}, {0, 10, true}, {0, 9, false}};
    Record().SetLevelValue(60);
    LoadLevel();
    Open("ButtonDoPrestige");
    // The panel stays open through all cases, so each also checks that button and hint follow the
    // record live, in both directions.
    for (const Case& k : cases) {
        Record().CurrentRunPrestigePoints = k.RunPoints;
        SetLevel(Kind::Gold, k.Level);
        RunFrames(1);
        EXPECT_EQ(Usable(EvacuateButton), k.Usable) << k.RunPoints << " points, level " << k.Level;
        EXPECT_EQ(Shown("PanelPrestige/Body/ObjLockedHint"), !k.Usable);
    }
    // Amounts from a thousand up are shown with a suffix and two decimals, smaller ones as they
    // are.
    Record().CurrentRunPrestigePoints = 1234;
    Record().SetPrestigePointsValue(5);
    RunFrames(1);
    EXPECT_EQ(TextOf("PanelPrestige/Body/ObjRunPoints/TextNextPrestige"), "1.23K");
    EXPECT_EQ(TextOf("PanelPrestige/Body/ObjBankedPoints/TextCurPrestige"), "5");
}

TEST_F(PrestigeSceneTest, TheArchaeologistsButtonExplainsFragmentsUntilAThousandAreBanked) {
    for (double banked : {0.0, 999.0, 1000.0}) {
        Record().SetPrestigePointsValue(banked);
        // Loads the scene anew for each amount, so the hint is judged by the points banked at load
        // time. The limit itself, 1000, already hides it.
        LoadLevel();
        EXPECT_EQ(Shown("ButtonPrestigeUpgrades/ObjButtonInfoPrestigePoints"), banked < 1000) << banked;
    }
}

TEST_F(PrestigeSceneTest, EvacuatingReloadsTheSceneIntoARunThatStartsWhereTheArchaeologistsSay) {
    auto& g = Record();
    g.SetLevelValue(140);
    g.SetTopScoreValue(140);
    g.SetMoneyValue(1e9);
    g.Upgrades[0] = 3;
    g.Upgrades[2] = 40;
    g.Upgrades[7] = 12;
    g.CurrentRunPrestigePoints = 25;
    SetLevel(Kind::StartingLevelAfterPrestige, 7);
    SetLevel(Kind::StartingGoldAfterPrestige, 3);
    LoadLevel();
    int loads = 0;
    // Registered after LoadLevel, so the counter sees only the reload that the evacuation causes.
    GetWorld().Scenes().OnSceneLoaded([&loads](const std::string&) { ++loads; });
    Apgreid::SetTapMultiplicatorDps(40);
    Open("ButtonDoPrestige");
    ASSERT_TRUE(Press(EvacuateButton));
    // Leaves time for the scene reload that the press asks for; the texts checked below belong to
    // the new scene.
    RunFrames(2);

    EXPECT_EQ(loads, 1);
    EXPECT_EQ(g.PrestigePointsValue(), 25);
    EXPECT_EQ(g.Upgrades[0], 3);
    EXPECT_EQ(g.Upgrades[1], 1);
    EXPECT_EQ(g.Upgrades[2], 0);
    EXPECT_EQ(g.Upgrades[7], 0);
    EXPECT_TRUE(g.DonePrestige);
    // Level 1 plus 7 from the starting-level kind, and 1000 money from the starting-gold kind at
    // level 3.
    EXPECT_EQ(TextOf("HUD/TextLevel"), "Level 8");
    EXPECT_EQ(TextOf("HUD/TextMoney"), "1.00K");
    EXPECT_FALSE(Shown("Canvas/PanelPrestige"));
    // Only the character digs in the new run.
    EXPECT_TRUE(std::none_of(TheGame()->Diggers.begin(), TheGame()->Diggers.end(),
                             [](const Digger* d) { return d->Object().ActiveSelf(); }));
    EXPECT_EQ(LogLinesWith("Funnel_Prestige_Done").size(), 1u);
    // The store has the evacuated run already: the scene load saved it.
    EXPECT_NE(Store().GetString("Progress+Game+_game").value_or("").find("<LevelValue>8</LevelValue>"),
              std::string::npos);
}

TEST_F(PrestigeSceneTest, TheListShowsOneRowPerHiredKindWithItsCostInTheChosenMode) {
    auto& g = Record();
    // The two hired kinds, 0 and 14, become rows 0 and 1. The first is priced above the 700 points
    // banked, the second is two levels short of its maximum.
    SetLevel(Kind::UpgradeCostReduction, 9);
    SetLevel(Kind::StartingGoldAfterPrestige, 8);
    g.SetPrestigePointsValue(700);
    Veteran();
    // The chosen mode lives in its own state object, not in the progress record, so the test sets
    // it instead of relying on what it held before.
    PrestigeUpgradesMultState::Get().Type = MultType::x1;
    LoadLevel();
    Open("ButtonPrestigeUpgrades");

    EXPECT_EQ(TextOf(Row(0, "TextName")), "Whispergrip, the Wanderer");
    EXPECT_EQ(TextOf(Row(0, "TextLevel")), "lvl 9");
    EXPECT_EQ(TextOf(Row(1, "TextName")), "Ironspleen, the Golden Conjurer");
    EXPECT_EQ(Obj("PanelPrestigeUpgrades/Body/List").GetComponent<LazyList>()->Count(), 2);
    // 717 is more than the 700 banked: red, and the press buys nothing.
    EXPECT_EQ(RowPrice(0).GetText(), "717");
    EXPECT_EQ(RowPrice(0).Color, KitStyle::PriceShortColor);
    EXPECT_FALSE(Press(RowButton(0)));

    // Max with too few points for one level: a count of 0 and the one-level price in red.
    ASSERT_TRUE(Press("PanelPrestigeUpgrades/Body/ButtonPrestigeMax"));
    RunFrames(1);
    EXPECT_EQ(TextOf(Row(0, "ObjNotMaxLevel/TextPurchaseCount")), "x0");
    EXPECT_EQ(RowPrice(0).GetText(), "717");
    EXPECT_EQ(RowPrice(0).Color, KitStyle::PriceShortColor);
    EXPECT_FALSE(Press(RowButton(0)));
    // Neither press, in x1 or in max, may have bought a level.
    EXPECT_EQ(g.UpgradesPrestige[0], 9);

    // x10 on the starting-gold kind at 8 buys the two levels left, and the row turns to its maximum.
    ASSERT_TRUE(Press("PanelPrestigeUpgrades/Body/ButtonPrestigeX10"));
    RunFrames(1);
    // Levels 9 and 10 list at floor(9^1.5) + floor(10^1.5) = 27 + 31 = 58, and 58 × 0.7 = 40.6
    // rounds up to 41.
    EXPECT_EQ(RowPrice(1).GetText(), "41");
    ASSERT_TRUE(Press(RowButton(1)));
    RunFrames(1);
    EXPECT_EQ(g.UpgradesPrestige[14], 10);
    // 700 − 41: only the two levels that were left are charged, although x10 was chosen.
    EXPECT_EQ(g.PrestigePointsValue(), 659);
    EXPECT_TRUE(Shown(Row(1, "ObjMaxLevel")));
    EXPECT_FALSE(Shown(Row(1, "ObjNotMaxLevel")));
    EXPECT_EQ(TextOf(Row(1, "TextDescription")), "+100.00M to starting gold after evacuation");
}

TEST_F(PrestigeSceneTest, HiringFromThePanelPaysTheSummonCostAndAddsTheRowAtOnce) {
    auto& g = Record();
    // Exactly the price of the first hire, so the bank must end at 0.
    g.SetPrestigePointsValue(1);
    g.DonePrestige = true;
    LoadLevel();
    OpenHiring();
    EXPECT_EQ(TextOf("PanelHireArchaeologists/Body/TextAncientsCount"), "Archaeologists hired 0/15");
    EXPECT_EQ(ShownOffers(), 3);
    // The hire button appears only after an offer is selected.
    EXPECT_FALSE(Shown(HireButton));
    ASSERT_TRUE(Press("Ancient_1/ButtonSelect"));
    EXPECT_TRUE(Shown("PanelHireArchaeologists/Body/ObjAncientInfo"));
    EXPECT_TRUE(Shown("Ancient_1/ObjSelected"));
    // HireButton is a plain character pointer, so one side has to become a std::string before the
    // two can be joined.
    EXPECT_EQ(TextOf(HireButton + std::string("/Text")), "1");
    EXPECT_TRUE(Shown("PanelHireArchaeologists/Body/ButtonReroll"));
    // The offers are shuffled, so the kind behind this slot is read from the item, and before the
    // hire changes the panel.
    const Kind chosen = Obj("Ancient_1").GetComponent<UIPanelPurchaseAncientsItem>()->Upgrade;

    ASSERT_TRUE(Press(HireButton));
    RunFrames(1);
    EXPECT_EQ(g.PrestigePointsValue(), 0);
    EXPECT_EQ(ArchaeologistRules::Level(chosen), 1);
    // The hire closes its panel but leaves the list open behind it, with the new row there after a
    // single frame. PressHire below relies on that, because it starts from the open list.
    EXPECT_FALSE(Shown("Canvas/PanelPrestigeUpgrades/PanelHireArchaeologists"));
    EXPECT_TRUE(Shown(Row(0, "TextName")));
    PressHire();
    EXPECT_EQ(TextOf("PanelHireArchaeologists/Body/TextAncientsCount"), "Archaeologists hired 1/15");
}

TEST_F(PrestigeSceneTest, EscapeClosesTheHiringPanelBeforeTheListBehindIt) {
    Veteran();
    LoadLevel();
    OpenHiring();
    ASSERT_TRUE(Shown("Canvas/PanelPrestigeUpgrades/PanelHireArchaeologists"));
    // The hiring panel sits inside the list's object, so an Escape that reached the list first
    // would hide both at once. One key press must close one panel, the inner one first.
    engine::UIInput::Of(GetWorld()).Key(engine::UIKey::Escape);
    RunFrames(1);
    EXPECT_FALSE(Shown("Canvas/PanelPrestigeUpgrades/PanelHireArchaeologists"));
    EXPECT_TRUE(Shown("Canvas/PanelPrestigeUpgrades"));
    engine::UIInput::Of(GetWorld()).Key(engine::UIKey::Escape);
    RunFrames(1);
    EXPECT_FALSE(Shown("Canvas/PanelPrestigeUpgrades"));
}

TEST_F(PrestigeSceneTest, OffersRerollsAndPricesFollowTheNumberHired) {
    // With 12 hired, 15 − 12 = 3 kinds remain and all of them are on offer already, so a reroll
    // could bring nothing new and both reroll buttons go. With 13 hired only two slots can be
    // filled. The prices are steps of the hire ladder: 11, 1120 and 1470.
    struct Case {
        int Hired;
        int Offers;
        bool Rerolls;
        const char* Price;
    } cases[] = {{4, 3, true, "11"}, {12, 3, false, "1.12K"}, {13, 2, false, "1.47K"}};
    Veteran();
    LoadLevel();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Hired);
        // Starts each case from no hires, then hires in enum order until the number is reached.
        std::fill(Record().UpgradesPrestige.begin(), Record().UpgradesPrestige.end(), 0);
        int hired = 0;
        for (int kind = 0; kind < ArchaeologistRules::KindCount && hired < k.Hired; ++kind) {
            if (ArchaeologistRules::IsHireable(static_cast<Kind>(kind))) {
                SetLevel(static_cast<Kind>(kind), 1);
                ++hired;
            }
        }
        OpenHiring();
        // The scene is loaded once for all cases, so the offers are drawn again for the number now
        // hired, and only then does Setup show them.
        UIPanelPurchaseAncients::Find()->GenerateOptions();
        UIPanelPurchaseAncients::Find()->Setup();
        EXPECT_EQ(ShownOffers(), k.Offers);
        ASSERT_TRUE(Press("Ancient_0/ButtonSelect"));
        EXPECT_EQ(Shown("PanelHireArchaeologists/Body/ButtonReroll"), k.Rerolls);
        EXPECT_EQ(Shown("PanelHireArchaeologists/Body/ButtonRerollAds"), k.Rerolls);
        EXPECT_EQ(TextOf(HireButton + std::string("/Text")), k.Price);
        // The same bar button opens and closes the list. Without this press the next OpenHiring
        // would close the list and find no hire button to press.
        Open("ButtonPrestigeUpgrades"); // closes the list
    }
}

TEST_F(PrestigeSceneTest, TheGemRerollDrawsNewOffersAndTheAdRerollIsFree) {
    auto& g = Record();
    // Pays for exactly one reroll with gems.
    g.SetPremiumMoneyValue(15);
    Veteran();
    LoadLevel();
    OpenHiring();
    ASSERT_TRUE(Press("Ancient_0/ButtonSelect"));
    ASSERT_TRUE(Press("PanelHireArchaeologists/Body/ButtonReroll"));
    EXPECT_EQ(g.PremiumMoneyValue(), 0);
    // A reroll drops the selection along with the old offers, so an offer is selected again before
    // the reroll buttons are looked at.
    EXPECT_FALSE(Shown("PanelHireArchaeologists/Body/ObjAncientInfo"));
    ASSERT_TRUE(Press("Ancient_0/ButtonSelect"));
    // The button is still shown but has no effect, since no gems are left.
    EXPECT_FALSE(Usable("PanelHireArchaeologists/Body/ButtonReroll"));
    // Remembered before the press, so the check does not depend on how many ads the record counted
    // earlier.
    const auto watched = g.AdsWatchedTotal;
    ASSERT_TRUE(Press("PanelHireArchaeologists/Body/ButtonRerollAds"));
    EXPECT_EQ(g.AdsWatchedTotal, watched + 1);
    EXPECT_EQ(LogLinesWith("AD_Reroll_Ancients").size(), 1u);
}

TEST_F(PrestigeSceneTest, HiringTheTapDamageKindRaisesTheTapAtOnce) {
    auto& g = Record();
    // Leaves a single kind, so Ancient_0 must be the tap damage one despite the shuffle.
    HireAllBut({Kind::TapDamage});
    Veteran();
    LoadLevel();
    // Banked points strengthen the character too, so the tap is compared at the points left after the hire.
    const double before = Game::Instance()->TAP_DAMAGE();
    // With 14 kinds hired the fifteenth costs 1820. The hire spends it all and returns the bank to
    // the amount at which the tap was first measured.
    g.SetPrestigePointsValue(1820);
    OpenHiring();
    EXPECT_EQ(ShownOffers(), 1);
    ASSERT_TRUE(Press("Ancient_0/ButtonSelect"));
    EXPECT_EQ(TextOf("PanelHireArchaeologists/Body/ObjAncientInfo/TextName"), "Fiendfeet, the Cart-wrecker");
    ASSERT_TRUE(Press(HireButton));
    // The bonus is a float. 1.2f widened to double is about 5e-8 above 1.2, far outside the
    // tolerance of EXPECT_DOUBLE_EQ, so the factor has to be widened in the same way. No frame
    // runs between press and check, so the hire itself must refresh the coefficients.
    EXPECT_DOUBLE_EQ(Game::Instance()->TAP_DAMAGE(), before * static_cast<double>(1.2f));
    EXPECT_EQ(g.PrestigePointsValue(), 0);
    PressHire();
    // All 15 are hired: no offers remain and a notice takes their place.
    EXPECT_EQ(ShownOffers(), 0);
    EXPECT_TRUE(Shown("PanelHireArchaeologists/Body/ObjAllHired"));
}

TEST_F(PrestigeSceneTest, TheResetButtonShowsWithHiresAndRefundsForGems) {
    auto& g = Record();
    g.SetPremiumMoneyValue(149);
    Veteran();
    LoadLevel();
    Open("ButtonPrestigeUpgrades");
    // Gives the open list time to pick up values written directly into the record; the same wait
    // follows each such write below.
    RunSeconds(0.2);
    EXPECT_FALSE(Shown("PanelPrestigeUpgrades/Body/ButtonResetPrestigeUpgrades"));
    EXPECT_TRUE(Shown("PanelPrestigeUpgrades/Body/ObjEmptyHint"));

    SetLevel(Kind::Gold, 4); // list prices 0 + 2 + 3 + 4, summon cost 1
    g.SetPrestigePointsSpentValue(8);
    RunSeconds(0.2);
    EXPECT_TRUE(Shown("PanelPrestigeUpgrades/Body/ButtonResetPrestigeUpgrades"));
    // One gem short of the 150: the button is shown because there is a hire, but it cannot be
    // used.
    EXPECT_FALSE(Usable("PanelPrestigeUpgrades/Body/ButtonResetPrestigeUpgrades"));
    // Enough for the two resets that follow.
    g.SetPremiumMoneyValue(300);
    RunSeconds(0.2);
    ASSERT_TRUE(Press("PanelPrestigeUpgrades/Body/ButtonResetPrestigeUpgrades"));
    // The first reset goes by the list, 0 + 2 + 3 + 4 + 1 = 10, and not by the 8 recorded as
    // spent.
    EXPECT_EQ(g.PrestigePointsValue(), 10);
    EXPECT_EQ(g.PremiumMoneyValue(), 150);
    EXPECT_TRUE(g.FirstRefundDone);
    EXPECT_TRUE(Shown("PanelPrestigeUpgrades/Body/ObjEmptyHint"));

    // A later reset gives back what was spent since.
    SetLevel(Kind::Gold, 4);
    g.SetPrestigePointsSpentValue(3);
    RunSeconds(0.2);
    ASSERT_TRUE(Press("PanelPrestigeUpgrades/Body/ButtonResetPrestigeUpgrades"));
    // 10 banked + 3 spent. The list sum would have given 20, so this shows that the second reset
    // goes by the points spent.
    EXPECT_EQ(g.PrestigePointsValue(), 13);
    EXPECT_EQ(g.PremiumMoneyValue(), 0);
}
