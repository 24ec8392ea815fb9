/*
 * Submits promo codes and checks the message that comes back together with what changed in the
 * progress record. Most tests call the code logic directly; the last one types into the real panel
 * and follows the message on screen and the reload of the scene. The fixture installs a known set
 * of codes before each test, so the expected texts here depend on TestCodes and not on shipped
 * settings. Within a test the record carries over from one submit to the next, so the order of the
 * steps matters.
 */
#include "shop/PromoCodes.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/InputField.h"
#include "engine/ui/UIInput.h"
#include "progress/Progress.h"
#include "shop/PromoSettings.h"
#include "support/LevelSceneFixture.h"

namespace {

// Codes of the forms the gift codes take; the shipped values live in the settings file.
PromoSettings TestCodes() {
    // The fields ending in Prefix are followed by a number in the typed text, as in
    // "dev_add_gold_please_1e3"; the others are typed whole.
    PromoSettings codes;
    codes.TouristSkin = "tourist2026abc";
    codes.Gems1000 = "first_gift_of_the_mine";
    codes.Gems5000 = "big_gift_for_miners";
    codes.GemsAndPoints = "gems_and_points_for_the_mine";
    codes.Compensation = "Mine_Fixed";
    codes.PrestigePointsPrefix = "dev_add_prestige_points_";
    codes.GemsPrefix = "dev_add_gems_exactly_";
    codes.GoldPrefix = "dev_add_gold_please_";
    codes.WeaponFragmentsPrefix = "dev_add_weapon_frags_";
    codes.WeaponDuplicatesPrefix = "dev_add_duplicates_";
    codes.AllWeaponsWord = "dev_all_weapons_now";
    codes.FreeResetWord = "dev_free_reset_please";
    codes.CandiesPrefix = "dev_add_candies_please_";
    codes.ResetProgressWord = "ResetProgress";
    return codes;
}

} // namespace

class PromoCodesTest : public LevelSceneFixture {
protected:
    // Get hands out a reference, so this overwrites the settings in place. It runs for each test,
    // which means a test may clear the codes without spoiling the next one.
    PromoCodesTest() { PromoSettings::Get() = TestCodes(); }
    ProgressGame& G() { return Progress::game(); }
    std::string Message(const std::string& code) { return PromoCodes::Submit(code).Message.value_or("(none)"); }
};

TEST_F(PromoCodesTest, AGiftCodeWorksOnceAndOnlyAsTyped) {
    EXPECT_EQ(Message("first_gift_of_the_mine"), "Gift activated (+1000 gems)");
    EXPECT_EQ(G().PremiumMoneyValue(), 1000);
    EXPECT_EQ(G().PremiumMoneyEarned, 1000);
    EXPECT_EQ(Message("first_gift_of_the_mine"), PromoCodes::AlreadyUsed);
    EXPECT_EQ(G().PremiumMoneyValue(), 1000);
    // Near misses: another case, a space at either end, nothing at all, one letter short. The real
    // code is already used up by now, so Invalid instead of AlreadyUsed shows that they are not
    // taken for it.
    for (const char* typed : {"First_gift_of_the_mine", "first_gift_of_the_mine ", " first_gift_of_the_mine", "",
                              "first_gift_of_the_min"}) {
        EXPECT_EQ(Message(typed), PromoCodes::Invalid) << "[" << typed << "]";
    }
    EXPECT_EQ(G().PremiumMoneyValue(), 1000);

    // Works without a message, and adds 5000 gems to the 1000 from before.
    EXPECT_EQ(Message("gems_and_points_for_the_mine"), "(none)");
    EXPECT_EQ(G().PremiumMoneyValue(), 6000);
    EXPECT_EQ(G().PrestigePointsValue(), 1000);

    EXPECT_EQ(Message("tourist2026abc"), "Tourist skin activated");
    EXPECT_TRUE(G().CharacterSkins[4]);
    EXPECT_EQ(G().ActiveCharacterSkin, 4);

    // A whole reset gives the record its gift codes back.
    Progress::ResetProgress();
    EXPECT_EQ(Message("first_gift_of_the_mine"), "Gift activated (+1000 gems)");
}

TEST_F(PromoCodesTest, TheCompensationRaisesLowArchaeologistsAndTheLastMercenary) {
    // Entries 0 and 16 start below 15 and are lifted to exactly 15, while 20 is not lowered. Entry
    // 9 stays at 0, and entry 10 stays at 2, so a low level alone is not enough to be raised.
    G().UpgradesPrestige[0] = 3;
    G().UpgradesPrestige[1] = 20;
    G().UpgradesPrestige[9] = 0;
    G().UpgradesPrestige[10] = 2;
    G().UpgradesPrestige[16] = 14;
    // Two mercenaries show that only the last is improved: the first keeps its empty quality.
    G().Mercenaries.resize(2);
    G().Mercenaries[1].Quality = "Common";
    G().Mercenaries[1].BonusLives = 1;
    EXPECT_EQ(Message("Mine_Fixed"), "FIX APPLIED (+ check your mercenary)");
    EXPECT_EQ(G().UpgradesPrestige[0], 15);
    EXPECT_EQ(G().UpgradesPrestige[1], 20);
    EXPECT_EQ(G().UpgradesPrestige[9], 0);
    EXPECT_EQ(G().UpgradesPrestige[10], 2);
    EXPECT_EQ(G().UpgradesPrestige[16], 15);
    EXPECT_EQ(G().UpgradesPrestige[17], 0);
    EXPECT_EQ(G().Mercenaries[1].Quality, "Godlike");
    EXPECT_EQ(G().Mercenaries[1].Perk, "ExtraLives");
    EXPECT_EQ(G().Mercenaries[1].BonusLives, 4);
    EXPECT_EQ(G().Mercenaries[0].Quality, "");
    EXPECT_EQ(G().PremiumMoneyValue(), 5000);
    // These 5000 gems raise the balance but not the earned total, unlike the plain gift code,
    // whose 1000 gems count in both.
    EXPECT_EQ(G().PremiumMoneyEarned, 0);
    EXPECT_EQ(G().PrestigePointsValue(), 50000);
    EXPECT_EQ(G().DamageMultiplierBought, 1);
    EXPECT_EQ(Message("Mine_Fixed"), PromoCodes::AlreadyUsed);
}

// Gems need a whole number in range, so "1.5" and 99999999999 add nothing, while gold also takes
// "1e3" as 1000. A command is found behind other text too, as the row starting with "xx" shows.
// Fragments stop at the largest 32-bit value: 5 more leave it unchanged instead of overflowing.
TEST_F(PromoCodesTest, DeveloperCommandsTakeGoodNumbersOnlyAndSaturate) {
    // The rows share one record, so the numbers are running totals and not what a row adds: 250
    // gems stay in the expectation after the row that gave them. Moving a row means recomputing
    // those after it.
    struct Case {
        const char* Code;
        double Gems;
        std::int32_t Fragments;
        double Gold;
    };
    // A bad number matches its command and changes nothing; the input is never "invalid".
    for (const Case& c : {Case{"dev_add_gems_exactly_nan", 0, 0, 0}, Case{"dev_add_gems_exactly_1.5", 0, 0, 0},
                          Case{"dev_add_gems_exactly_99999999999", 0, 0, 0}, Case{"dev_add_gold_please_inf", 0, 0, 0},
                          Case{"dev_add_gold_please_", 0, 0, 0}, Case{"dev_add_weapon_frags_x", 0, 0, 0},
                          Case{"xx dev_add_gems_exactly_250", 250, 0, 0}, Case{"dev_add_gold_please_1e3", 250, 0, 1000},
                          Case{"dev_add_weapon_frags_2147483647", 250, INT32_MAX, 1000},
                          Case{"dev_add_weapon_frags_5", 250, INT32_MAX, 1000}}) {
        EXPECT_EQ(Message(c.Code), "(none)") << c.Code;
        EXPECT_EQ(G().PremiumMoneyValue(), c.Gems) << c.Code;
        EXPECT_EQ(G().WeaponFragments, c.Fragments) << c.Code;
        EXPECT_EQ(G().MoneyValue(), c.Gold) << c.Code;
    }
    EXPECT_EQ(Message("dev_all_weapons_now"), "(none)");
    for (const auto& weapon : G().Weapons) {
        EXPECT_TRUE(weapon.IsBought) << weapon.ID;
    }
    // The record is already wiped when Submit returns; the flag only asks the caller to load the
    // scene again.
    EXPECT_TRUE(PromoCodes::Submit("ResetProgress").ReloadScene);
    EXPECT_EQ(G().PremiumMoneyValue(), 0);
    EXPECT_FALSE(G().Weapons.front().IsBought);
}

TEST_F(PromoCodesTest, EveryCodeIsOffWhenTheSettingsGiveNone) {
    // Compared as they are, an empty code would equal the empty input, and an empty prefix would
    // be found in any text, even "anything". Both have to come out as invalid.
    PromoSettings::Get() = PromoSettings{};
    for (const char* typed : {"", "ResetProgress", "first_gift_of_the_mine", "anything"}) {
        EXPECT_EQ(Message(typed), PromoCodes::Invalid) << typed;
    }
}

TEST_F(PromoCodesTest, ThePanelShowsTheMessageForThreeSecondsAndTheResetReloadsTheScene) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    // The single results are not checked; what counts is that the panel is open after ten presses.
    for (int i = 0; i < 10; ++i) {
        Press("ButtonShowPromoCode");
    }
    ASSERT_TRUE(Shown("Canvas/PanelPromoCode"));
    auto& input = *Obj("PanelPromoCode/Input").GetComponent<engine::InputField>();
    ASSERT_TRUE(engine::UIInput::Of(GetWorld()).Type(input.Object(), "first_gift_of_the_mine"));
    ASSERT_TRUE(Press("ButtonSubmitCode"));
    EXPECT_TRUE(Shown("ObjFailedPromoCode"));
    EXPECT_EQ(TextOf("ObjFailedPromoCode/TextFailedPromoCode"), "Gift activated (+1000 gems)");
    RunSeconds(2.5);
    // Nothing is typed again: the field still holds the code after the first submit, so the same
    // code goes in twice.
    ASSERT_TRUE(Press("ButtonSubmitCode"));
    EXPECT_EQ(TextOf("ObjFailedPromoCode/TextFailedPromoCode"), PromoCodes::AlreadyUsed);
    // The second message keeps its own three seconds.
    RunSeconds(2.5);
    // This is 5.0 s after the first message and 2.5 s after the second. A timer left over from the
    // first would have hidden the text at 3.0 s; 0.6 s later the second message's own time is
    // over.
    EXPECT_TRUE(Shown("ObjFailedPromoCode"));
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("ObjFailedPromoCode"));

    // Gives the reset something to wipe, so that the 0 below means something.
    Record().SetMoneyValue(5000);
    input.SetTextWithoutNotify("");
    ASSERT_TRUE(engine::UIInput::Of(GetWorld()).Type(input.Object(), "ResetProgress"));
    ASSERT_TRUE(Press("ButtonSubmitCode"));
    // Leaves time for the reload. The reference input belongs to the scene from before it and must
    // not be used from here on.
    RunFrames(3);
    EXPECT_EQ(Record().MoneyValue(), 0);
    EXPECT_FALSE(Shown("Canvas/PanelPromoCode"));
}
