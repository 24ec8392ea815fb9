/*
 * Plays through the weapon, portal, skin and forge panels and compares what the scene shows with
 * what the record holds. A test usually writes the record, loads the level, opens a panel from the
 * bottom bar and presses on from there, with a frame run after a panel opens or closes. The row
 * helpers turn a list index into an object path, and the clock is moved by hand where a timer has
 * to run out. Draws are checked by rules that hold for any outcome, not by a fixed card order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/FeatureHooks.h"
#include "common/kit/LazyList.h"
#include "engine/core/SceneObject.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIKey.h"
#include "mining/Game.h"
#include "mining/SkinFactors.h"
#include "support/LevelSceneFixture.h"
#include "weapons/PortalCharacterItem.h"
#include "weapons/SkinEvents.h"
#include "weapons/UIPanelPortal.h"
#include "weapons/WeaponFactors.h"
#include "weapons/WeaponsManager.h"

namespace {

// The weapons, portal, skins and forge panels on the real game scene, pressed by path as a player would.
class ArsenalSceneTest : public LevelSceneFixture {
protected:
    // Runs before each test body, so these values are in the record before LoadLevel; a test can
    // still change them before it loads.
    void SetUp() override {
        // Every entry of the bottom bar is open to a player this far down.
        Record().SetLevelValue(40);
        Record().SetTopScoreValue(40);
        StopAutomaticTaps();
    }
    // The id must be in the record, since the result of FindRecord is dereferenced without a
    // check.
    ProgressWeapon& Weapon(const std::string& id) { return *WeaponsManager::FindRecord(Record(), id); }
    std::string WeaponRow(int i) { return ListRow("PanelCharacters", i); }
    std::string SkinRow(int i) { return ListRow("PanelCharacterSkins", i); }
    // A row of a panel's list, scrolled into view as a player would.
    std::string ListRow(const std::string& panel, int i) {
        // The scroll happens when the path is built, not when it is used. Build the path again
        // after scrolling elsewhere in the same list instead of keeping an old one.
        Obj(panel + "/Body/List").GetComponent<LazyList>()->ScrollToRow(i);
        return panel + "/Body/List/Content/Row_" + std::to_string(i);
    }
    std::string PickaxeRow(int i) { return ListRow("PanelPickaxeSkins", i); }
    // Moves the clock without stepping the World, so frames have to run afterwards before the
    // panels can show the new time.
    void Skip(double seconds) { GetClock().Advance(engine::TimeSpan::FromSeconds(seconds)); }
    // The weapon in the character's hand: its one shown model.
    std::string InHand() {
        std::string shown;
        for (const auto& child : Obj("SteveRigidbody/Hand").Children()) {
            if (child->ActiveSelf()) {
                // Names are joined, so two models shown at once give a string such as
                // "WeaponDefaultCom_1" and fail the comparison; no model gives an empty string.
                shown += child->Name();
            }
        }
        return shown;
    }
    void OpenWeapons() {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(Press("BottomBar/ButtonWeapons"));
        RunFrames(1);
    }
    // Lets a reveal finish and taps it away.
    void EndReveal() {
        RunSeconds(7.0);
        ASSERT_TRUE(Press("ButtonCardsContinue"));
        RunFrames(1);
    }
};

TEST_F(ArsenalSceneTest, TheFirstVisitLeadsToTheFreeDrawWhichEquipsACommon) {
    LoadLevel();
    EXPECT_EQ(InHand(), "WeaponDefault");
    OpenWeapons();
    EXPECT_TRUE(Shown("PanelPortal"));
    EXPECT_FALSE(Shown("PanelCharacters"));
    EXPECT_EQ(TextOf("TextPriceCards1"), "FREE");
    // Obj throws when the path is not found, so false here means that the button exists but is
    // hidden.
    EXPECT_FALSE(Shown("ButtonShowWeapons"));
    ASSERT_TRUE(Press("ButtonPortalX1"));
    EXPECT_TRUE(Shown("ObjCards1"));
    EXPECT_FALSE(Shown("ObjPortal"));
    // The free draw may give any of these three, so the test does not depend on the order of
    // random numbers.
    const std::set<std::string> commons{"Com_1", "Com_2", "Com_3"};
    const std::string id = Record().CurrentWeaponID;
    EXPECT_TRUE(commons.count(id)) << id;
    EXPECT_TRUE(Weapon(id).IsBought);
    EXPECT_EQ(InHand(), id);
    EXPECT_EQ(TextOf("ObjCards1/Card_0/TextName"), WeaponsManager::GetWeaponName(id));
    EndReveal();
    EXPECT_TRUE(Shown("ObjPortal"));
    EXPECT_EQ(TextOf("TextPriceCards1"), "250");
    EXPECT_FALSE(Usable("ButtonPortalX1"));
    EXPECT_TRUE(Shown("ButtonShowWeapons"));
    // The next visit opens the collection.
    ASSERT_TRUE(Press("PanelPortal/ButtonClose"));
    RunFrames(1);
    // ActiveSelf asks about the panel itself; Shown would also be false if only a parent were
    // hidden.
    EXPECT_FALSE(Obj("PanelWeapons").ActiveSelf());
    OpenWeapons();
    EXPECT_TRUE(Shown("PanelCharacters"));
}

TEST_F(ArsenalSceneTest, TenCardsFlyOutOneByOneATapLaysThemDownAndTheEquippedWeaponStays) {
    // With the free draw marked as given, the weapons entry opens the collection, so the portal is
    // reached through ButtonPortals.
    Record().HasGivenOneFreeWeapon = true;
    Weapon("Leg_2").IsBought = true;
    Record().CurrentWeaponID = "Leg_2";
    // Exactly the price of ten cards, so the balance must be 0 after the draw and a second draw of
    // ten is out of reach.
    Record().WeaponFragments = 2250;
    LoadLevel();
    OpenWeapons();
    ASSERT_TRUE(Press("ButtonPortals"));
    RunFrames(1);
    EXPECT_TRUE(Usable("ButtonPortalX10"));
    ASSERT_TRUE(Press("ButtonPortalX10"));
    EXPECT_EQ(Record().WeaponFragments, 0);
    EXPECT_TRUE(Shown("ObjCards10"));
    // Early in the reveal the first card is out and the last is not, which shows that they do not
    // appear together.
    RunSeconds(0.2);
    EXPECT_TRUE(Shown("ObjCards10/Card_0"));
    EXPECT_FALSE(Shown("ObjCards10/Card_9"));
    // A tap skips ahead: every card lies in its place on the next frame.
    ASSERT_TRUE(Press("ButtonCardsContinue"));
    RunFrames(2);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 10; ++i) {
        const std::string card = "ObjCards10/Card_" + std::to_string(i);
        ASSERT_TRUE(Shown(card));
        // Exact comparison is meant: a skipped card must have its final scale and rotation, not
        // values close to them.
        EXPECT_EQ(Obj(card).GetTransform().LocalScale.X, 1.0f);
        EXPECT_EQ(Obj(card).GetTransform().Rotation, 0.0f);
        const auto* item = Obj(card).GetComponent<PortalCharacterItem>();
        // A duplicate within the set is marked from its second card on.
        const bool wasOwned = drawn[item->ID] > 0 || item->ID == "Leg_2";
        EXPECT_EQ(Shown(card + "/ObjDuplicate"), wasOwned) << card << " " << item->ID;
        ++drawn[item->ID];
    }
    for (const auto& [id, count] : drawn) {
        // The first card of a weapon not yet owned buys it and the rest are duplicates: three
        // cards of Com_1 leave 2, while three of Leg_2 leave 3.
        EXPECT_EQ(Weapon(id).Duplicates, id == "Leg_2" ? count : count - 1) << id;
    }
    EXPECT_EQ(Record().CurrentWeaponID, "Leg_2");
    EXPECT_EQ(InHand(), "Leg_2");
    // The reveal waits for a tap after the last card.
    RunSeconds(1.0);
    EXPECT_TRUE(Shown("ObjCards"));
    ASSERT_TRUE(Press("ButtonCardsContinue"));
    RunFrames(1);
    EXPECT_TRUE(Shown("ObjPortal"));
    EXPECT_FALSE(Usable("ButtonPortalX10"));
}

TEST_F(ArsenalSceneTest, TheOfferDrawAndTheFragmentOfferRunOnTheirTimers) {
    Record().HasGivenOneFreeWeapon = true;
    // One short of the 15 views the offer draw asks for.
    Record().AdsWatchedTotal = 14;
    LoadLevel();
    OpenWeapons();
    ASSERT_TRUE(Press("ButtonPortals"));
    RunFrames(1);
    EXPECT_FALSE(Usable("ButtonPortalX5"));
    EXPECT_EQ(TextOf("TextPriceCardsAds"), "14/15");
    Record().AdsWatchedTotal = 15;
    // The count was changed directly in the record, so the open panel gets some time to pick it
    // up.
    RunSeconds(0.6);
    EXPECT_TRUE(Usable("ButtonPortalX5"));
    ASSERT_TRUE(Press("ButtonPortalX5"));
    EXPECT_EQ(Record().AdsWatchedTotal, 0);
    EndReveal();
    EXPECT_FALSE(Shown("ButtonPortalX5"));
    EXPECT_TRUE(Shown("ObjFreeWeaponUnavailable"));
    // The reveal has used up several seconds of the wait, so only the first ten characters, up to
    // the minutes, are compared.
    EXPECT_EQ(TextOf("TextClaimFreeWeaponsTimer").substr(0, 10), "new in:\n59");

    // The fragment offer taken at 12:00:00 comes back at 12:30:00.
    GetClock().SetFollowFrames(false);
    GetClock().SetNow(engine::DateTime(2026, 12, 23, 12, 0, 0));
    ASSERT_TRUE(Press("ObjVideoAdAvailable/ButtonVideoAd"));
    EXPECT_EQ(Record().WeaponFragments, 25);
    GetClock().SetNow(engine::DateTime(2026, 12, 23, 12, 0, 1));
    RunFrames(1);
    EXPECT_FALSE(Shown("ObjVideoAdAvailable/ButtonVideoAd"));
    EXPECT_EQ(TextOf("ObjPortal/ObjVideoAdUnavailable/TextVideoAdTimer"), "new in:\n29:59");
    // One second before the end the offer is still closed; at exactly 12:30:00 it is open, so the
    // end time itself counts as over.
    GetClock().SetNow(engine::DateTime(2026, 12, 23, 12, 29, 59));
    RunFrames(1);
    EXPECT_FALSE(Shown("ObjVideoAdAvailable/ButtonVideoAd"));
    GetClock().SetNow(engine::DateTime(2026, 12, 23, 12, 30, 0));
    RunFrames(1);
    EXPECT_TRUE(Shown("ObjVideoAdAvailable/ButtonVideoAd"));
}

TEST_F(ArsenalSceneTest, WithNothingOwnedTheWeaponPanelShowsBoneAsNotOwned) {
    // Marks the free draw as given although no weapon is owned; otherwise the weapons entry would
    // lead to the portal.
    Record().HasGivenOneFreeWeapon = true;
    Weapon("Com_1").SetLevel(3);
    LoadLevel();
    OpenWeapons();
    EXPECT_EQ(TextOf("PanelCharacters/Body/TextName"), "Bone");
    EXPECT_TRUE(Shown("ObjNotOwned"));
    EXPECT_FALSE(Shown("PanelCharacters/Body/ButtonSelect"));
    EXPECT_FALSE(Shown("ButtonUpgradeCoins"));
    EXPECT_TRUE(Shown("ButtonNotAvailable"));
    EXPECT_TRUE(Shown("PanelCharacters/Body/ObjQuality/Com_1"));
    EXPECT_FALSE(Shown("PanelCharacters/Body/ObjQuality/Com_2"));
    EXPECT_EQ(TextOf("Perk_TapDamage/TextValue"), "+12% \t<color=green>+1.5%</color>");
    EXPECT_FALSE(Shown("Perk_DPS"));
    // For a weapon that is not owned this button takes the place of the upgrade button and leads
    // to the portal.
    ASSERT_TRUE(Press("ButtonNotAvailable"));
    RunFrames(1);
    EXPECT_TRUE(Shown("PanelPortal"));
}

TEST_F(ArsenalSceneTest, TheListPutsOwnedWeaponsFirstByQualityAndLevelsUpToTheGate) {
    Record().HasGivenOneFreeWeapon = true;
    for (const char* id : {"Leg_1", "Rare_2", "Com_2"}) {
        Weapon(id).IsBought = true;
    }
    Weapon("Rare_2").SetLevel(4);
    Weapon("Rare_2").Duplicates = 1;
    // Exactly the price of raising Rare_2 from level 4 to 5, so one upgrade empties the balance.
    Record().SetPremiumMoneyValue(340);
    LoadLevel();
    OpenWeapons();
    // Rows 0 to 2 are the owned weapons. Bone is Com_1 and starts the ones not owned at row 3, so
    // ownership is sorted before quality.
    const char* names[] = {"Iron Pickaxe", "Ebony Axe", "Grandmaster Hammer", "Bone", "Stone Hammer"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TextOf(WeaponRow(i) + "/TextName"), names[i]) << i;
    }
    EXPECT_FALSE(Shown(WeaponRow(0) + "/ObjLocked"));
    EXPECT_TRUE(Shown(WeaponRow(3) + "/ObjLocked"));
    EXPECT_TRUE(Shown(WeaponRow(1) + "/ObjDuplicates"));
    // The first owned weapon is shown when none is equipped.
    EXPECT_EQ(TextOf("PanelCharacters/Body/TextName"), "Iron Pickaxe");

    ASSERT_TRUE(Press(WeaponRow(1)));
    EXPECT_TRUE(Shown(WeaponRow(1) + "/ObjSelected"));
    EXPECT_EQ(TextOf("ButtonUpgradeCoins/Text"), "340");
    ASSERT_TRUE(Press("PanelCharacters/Body/ButtonSelect"));
    EXPECT_EQ(Record().CurrentWeaponID, "Rare_2");
    EXPECT_EQ(InHand(), "Rare_2");
    EXPECT_FLOAT_EQ(WeaponFactors::Get().DPS, 1.2f);
    EXPECT_FALSE(Shown("PanelCharacters/Body/ButtonSelect"));
    ASSERT_TRUE(Press("ButtonUpgradeCoins"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
    EXPECT_EQ(TextOf("PanelCharacters/Body/TextLevel"), "Level 5");
    // The percentage is 29.6 at level 1 plus 2.1 for each level above it. At level 5 that is 29.6
    // + 8.4 = 38, a factor of 1.38.
    EXPECT_FLOAT_EQ(WeaponFactors::Get().TapDamage, 1.0f + (29.6f + 2.1f * 4) / 100.0f);
    // The gate: the gem button gives way to the duplicates.
    EXPECT_FALSE(Shown("ButtonUpgradeCoins"));
    EXPECT_EQ(TextOf("ButtonUpgradeDuplicates/Text"), "1/1");
    ASSERT_TRUE(Press("ButtonUpgradeDuplicates"));
    // Paying the duplicate only opens the gate: the weapon is still at level 5 at the end of the
    // test.
    EXPECT_EQ(Weapon("Rare_2").Duplicates, 0);
    EXPECT_TRUE(Shown("ButtonUpgradeCoins"));
    EXPECT_FALSE(Shown(WeaponRow(1) + "/ObjDuplicates"));
    // Short of gems the button still takes the press and does nothing.
    EXPECT_TRUE(Press("ButtonUpgradeCoins"));
    EXPECT_EQ(Weapon("Rare_2").Level(), 5);
}

TEST_F(ArsenalSceneTest, BuyingCopPutsItOnTheFirstRigAndTellsTheListeners) {
    Record().SetPremiumMoneyValue(500);
    LoadLevel();
    int changes = 0;
    auto token = SkinEvents::Get().OnCharacterSkinChanged.Connect([&changes] { ++changes; });
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    EXPECT_TRUE(Shown("PanelCharacterSkins"));
    // Starting skins are owned: Steve is worn, Showman and Minedalf wait to be put on.
    EXPECT_TRUE(Shown(SkinRow(0) + "/ObjActive"));
    EXPECT_TRUE(Shown(SkinRow(11) + "/ButtonActivate"));
    EXPECT_TRUE(Shown(SkinRow(18 - 2) + "/ButtonActivate")); // the two New Year skins are not listed
    EXPECT_EQ(TextOf(SkinRow(9) + "/TextName"), "Cop");
    // 500 is exactly the price of this skin, as the balance of 0 after the purchase shows; the
    // next row cannot be bought with it.
    EXPECT_TRUE(Usable(SkinRow(9) + "/ButtonBuy"));
    EXPECT_FALSE(Usable(SkinRow(10) + "/ButtonBuy"));
    ASSERT_TRUE(Press(SkinRow(9) + "/ButtonBuy"));
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
    // Buying also puts the skin on, with no separate press on ButtonActivate.
    EXPECT_EQ(Record().ActiveCharacterSkin, 9);
    EXPECT_TRUE(Record().CharacterSkins[9]);
    EXPECT_TRUE(Shown("SteveRigidbody/Avatar1/CharacterSkin_9"));
    EXPECT_FALSE(Shown("SteveRigidbody/Avatar1/CharacterSkin_0"));
    EXPECT_FALSE(Obj("SteveRigidbody/Avatar2").ActiveSelf());
    EXPECT_TRUE(Shown(SkinRow(9) + "/ObjActive"));
    // At least one call is required; more than one for a single purchase is accepted.
    EXPECT_GE(changes, 1);
    // The promo skin is not sold: its button leads to the settings, where codes are typed.
    EXPECT_EQ(TextOf(SkinRow(4) + "/ButtonBuy/Text"), "");
    ASSERT_TRUE(Press(SkinRow(4) + "/ButtonBuy"));
    RunFrames(1);
    EXPECT_TRUE(Shown("PanelSettings"));
    // The press opened the settings without granting the skin.
    EXPECT_FALSE(Record().CharacterSkins[4]);
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    // Minedalf is drawn on the third rig.
    ASSERT_TRUE(Press(SkinRow(16) + "/ButtonActivate"));
    EXPECT_EQ(Record().ActiveCharacterSkin, 18);
    EXPECT_TRUE(Shown("SteveRigidbody/Avatar3/CharacterSkin_18"));
}

TEST_F(ArsenalSceneTest, TheEasterBunnyIsListedOnlyDuringEaster) {
    LoadLevel();
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    const int outside = Obj("PanelCharacterSkins/Body/List").GetComponent<LazyList>()->Count();
    EXPECT_EQ(outside, 17);
    ASSERT_TRUE(Press("PanelCharacterSkins/ButtonClose"));
    RunFrames(1);
    // The hook goes in while the panel is closed, and the list has 18 rows instead of 17 when it
    // is opened again.
    auto easter = FeatureHooks::Get().EasterEventRunning.Install([] { return true; });
    // The bunny is paid for with this currency, and 75 is its whole price. Row 17 holds skin 19,
    // with the same shift of two.
    Record().EventCurrencyEaster = 75;
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    ASSERT_EQ(Obj("PanelCharacterSkins/Body/List").GetComponent<LazyList>()->Count(), 18);
    EXPECT_EQ(TextOf(SkinRow(17) + "/TextName"), "Easter Bunny");
    EXPECT_EQ(TextOf(SkinRow(17) + "/ButtonBuy/Text"), "75");
    ASSERT_TRUE(Press(SkinRow(17) + "/ButtonBuy"));
    EXPECT_EQ(Record().EventCurrencyEaster, 0);
    EXPECT_TRUE(Shown("SteveRigidbody/Avatar2/CharacterSkin_19"));
}

TEST_F(ArsenalSceneTest, PickaxesShowTheirBonusesAndTheForgeSpacesItsTries) {
    Record().SetPremiumMoneyValue(10000);
    LoadLevel();
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    ASSERT_TRUE(Press("ButtonPickaxes"));
    RunFrames(1);
    EXPECT_EQ(TextOf(PickaxeRow(0) + "/TextDescription"), "");
    ASSERT_TRUE(Press(PickaxeRow(6) + "/ButtonBuy"));
    EXPECT_EQ(Record().ActivePickaxeSkin, 6);
    // A pickaxe skin does not replace the model in the hand; it changes the sprite of the default
    // weapon.
    EXPECT_EQ(InHand(), "WeaponDefault");
    EXPECT_EQ(Obj("SteveRigidbody/Hand/WeaponDefault").GetComponent<engine::Image>()->SpriteName, "skin_pickaxe_6");
    EXPECT_FLOAT_EQ(SkinFactors::Get().DPS_MULTIPLIER_PICKAXE_SKIN, 5.0f);

    ASSERT_TRUE(Press(PickaxeRow(6) + "/ButtonUpgrade"));
    RunFrames(1);
    EXPECT_EQ(TextOf("PanelUpgradePickaxe/Body/TextLevel"), "0/30");
    // A chance of 100% makes the first try certain, so the success checks below do not depend on
    // the random stream.
    EXPECT_EQ(TextOf("TextChance"), "Upgrade chance: 100%");
    ASSERT_TRUE(Press("ButtonTryForge"));
    EXPECT_TRUE(Shown("ObjSuccess"));
    EXPECT_EQ(TextOf("PanelUpgradePickaxe/Body/TextLevel"), "1/30");
    EXPECT_EQ(TextOf(PickaxeRow(6) + "/TextLevel"), "+1");
    // One forge level adds 0.25 to the factor of 5.0.
    EXPECT_FLOAT_EQ(SkinFactors::Get().DPS_MULTIPLIER_PICKAXE_SKIN, 5.25f);
    // The wait starts after a successful try too.
    EXPECT_FALSE(Usable("ButtonTryForge"));
    RunSeconds(1.1);
    EXPECT_FALSE(Shown("ObjSuccess"));
    // rfind with position 0 tests for a prefix. The seconds are left open, because frames have
    // already moved the clock on from the full two hours.
    EXPECT_EQ(TextOf("ButtonTryForge/Text").rfind("Next try in 1:59:", 0), 0u) << TextOf("ButtonTryForge/Text");
    // Closing and reopening the forge gives no extra try.
    ASSERT_TRUE(Press("PanelUpgradePickaxe/ButtonClose"));
    ASSERT_TRUE(Press(PickaxeRow(6) + "/ButtonUpgrade"));
    RunFrames(1);
    EXPECT_FALSE(Usable("ButtonTryForge"));
    // Skip takes the clock past the two hours in one step; the frames after it let the button
    // update.
    Skip(2 * 3600.0);
    RunSeconds(1.1);
    EXPECT_TRUE(Usable("ButtonTryForge"));
}

TEST_F(ArsenalSceneTest, ForgeTextsAtTheTopLevels) {
    // One level below the maximum of 30, where the chance is at 0.5%; index 5 is already at the
    // maximum.
    Record().PickaxSkinsUpgradeLevels[0] = 29;
    Record().PickaxSkinsUpgradeLevels[5] = 30;
    Record().PickaxSkinsUpgradeLevels[6] = 20;
    Record().PickaxSkins[6] = true;
    LoadLevel();
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    ASSERT_TRUE(Press("ButtonPickaxes"));
    RunFrames(1);
    // Level 20 gives 5.0 + 20 * 0.25 = 10.0, shown as 1000%. The levels add up; compounding 5%
    // each time would give about 13.3.
    EXPECT_EQ(TextOf(PickaxeRow(6) + "/TextDescription").substr(0, 12), "+ 1000% DPS\n");
    ASSERT_TRUE(Press(PickaxeRow(0) + "/ButtonUpgrade"));
    RunFrames(1);
    EXPECT_EQ(TextOf("TextChance"), "Upgrade chance: 0.5%");
    EXPECT_FALSE(Shown("ObjMaxx"));
    ASSERT_TRUE(Press("PanelUpgradePickaxe/ButtonClose"));
    ASSERT_TRUE(Press(PickaxeRow(5) + "/ButtonUpgrade"));
    RunFrames(1);
    // At the maximum this label is shown, and both the chance and the try button are gone.
    EXPECT_TRUE(Shown("ObjMaxx"));
    EXPECT_FALSE(Shown("TextChance"));
    EXPECT_FALSE(Shown("ButtonTryForge"));
}

TEST_F(ArsenalSceneTest, ADamagedRecordStillOpensEveryPanel) {
    // Both skin numbers lie outside their lists, one above and one below; the character is then
    // drawn with skin 0.
    Record().ActiveCharacterSkin = 99;
    Record().ActivePickaxeSkin = -4;
    Record().CurrentWeaponID = "Sword_of_Nothing";
    // Cuts the weapon list short, so most rows of the panel have no entry in the record behind
    // them.
    Record().Weapons.resize(3);
    Record().Weapons[1].SetLevel(-7);
    // Two entries in place of the full list, one below and one above the range of 0 to 30. They
    // are shown as 0/30 and +30, each held to the nearer limit.
    Record().PickaxSkinsUpgradeLevels = {-5, 1000};
    Record().HasGivenOneFreeWeapon = true;
    LoadLevel();
    EXPECT_TRUE(Shown("SteveRigidbody/Avatar1/CharacterSkin_0"));
    // An equipped id that matches no weapon leaves the tap factor at its neutral value of 1.
    EXPECT_EQ(WeaponFactors::Get().TapDamage, 1.0f);
    OpenWeapons();
    EXPECT_TRUE(Shown("PanelCharacters"));
    // Weapons missing from the record show as not owned.
    ASSERT_TRUE(Press(WeaponRow(10)));
    EXPECT_TRUE(Shown("ObjNotOwned"));
    ASSERT_TRUE(Press("PanelCharacters/ButtonClose"));
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    ASSERT_TRUE(Press("ButtonPickaxes"));
    RunFrames(1);
    EXPECT_EQ(TextOf(PickaxeRow(1) + "/TextLevel"), "+30");
    ASSERT_TRUE(Press(PickaxeRow(0) + "/ButtonUpgrade"));
    RunFrames(1);
    EXPECT_EQ(TextOf("PanelUpgradePickaxe/Body/TextLevel"), "0/30");
}

TEST_F(ArsenalSceneTest, EscapeClosesTheForgeThenItsListThenNothingIsLeftOpen) {
    LoadLevel();
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    ASSERT_TRUE(Press("ButtonPickaxes"));
    RunFrames(1);
    ASSERT_TRUE(Press(PickaxeRow(0) + "/ButtonUpgrade"));
    RunFrames(1);
    auto& input = engine::UIInput::Of(GetWorld());
    // Each press of Escape closes one layer: the forge first, with the pickaxe list still open
    // under it, then the list together with its parent panel.
    input.Key(engine::UIKey::Escape);
    RunFrames(1);
    EXPECT_FALSE(Shown("PanelUpgradePickaxe"));
    EXPECT_TRUE(Shown("PanelPickaxeSkins"));
    input.Key(engine::UIKey::Escape);
    RunFrames(1);
    EXPECT_FALSE(Obj("PanelSkins").ActiveSelf());
    // One press of the entry opens it again.
    ASSERT_TRUE(Press("BottomBar/ButtonSkins"));
    RunFrames(1);
    // The panel starts again on the character skins, although the pickaxe list was the one open
    // when it closed.
    EXPECT_TRUE(Shown("PanelCharacterSkins"));
}

TEST_F(ArsenalSceneTest, ThePickaxeTapShareAddsToTapDamage) {
    Record().Upgrades[2] = 25; // a digger, so there is DPS to share
    LoadLevel();
    Game& game = *Game::Instance();
    const double dps = game.DPS();
    // With a DPS of 0 the expected gain would be 0 as well, and the last check would pass without
    // proving anything.
    ASSERT_GT(dps, 0.0);
    const double before = game.TAP_DAMAGE();
    // The factor is written directly and no frame runs between the two readings, so nothing else
    // can account for the difference.
    SkinFactors::Get().DPS_TAP_PICKAXE_SKIN = 0.1f;
    // With a DPS of 200 the gain is 200 * 0.1 * 3 = 60. The cast keeps the float value of 0.1f,
    // about 0.1000000015; a plain 0.1 would be off by about 4.5e-9 of the DPS, more than the
    // tolerance allows.
    EXPECT_NEAR(game.TAP_DAMAGE() - before, dps * static_cast<double>(0.1f) * 3.0, 1e-9 * dps);
}

} // namespace
