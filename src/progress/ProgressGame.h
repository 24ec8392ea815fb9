/*
 * Holds the saved state of one game as data members with starting values. Fields() is the one list
 * that reading and writing share: a visitor gets each stored name with a reference to its member,
 * then the plain-valued properties over the obscured fields. Members whose elements are not found
 * keep what they held, so a record is normally read into while still fresh. Comparison covers the
 * declared members, so a new member takes part in it at once but is stored only after it gets a
 * line in Fields().
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"
#include "engine/xml/Obscured.h"
#include "progress/ProgressAchievement.h"
#include "progress/ProgressMercenaryData.h"
#include "progress/ProgressQuestData.h"
#include "progress/ProgressWeapon.h"
#include "progress/TimedEventType.h"

// The game state proper (Progress::Game). Fields are in the order the stored document lists them. The
// Secure* fields are obscured in memory; everything outside this record goes through the *Value accessors.
struct ProgressGame {
    using Achievement = ProgressAchievement;
    using QuestData = ProgressQuestData;
    using MercenaryData = ProgressMercenaryData;
    using Weapon = ProgressWeapon;

    // RecordDocument::ParseFront compares a damaged document's root element with this name, case
    // included, and gives back no fields when they differ.
    static constexpr const char* XmlName = "Game";
    // The member's full type name as its store key spells it.
    static constexpr const char* StoreTypeName = "Progress+Game";

    // A double counts whole units exactly up to 9007199254740992 (2 to the 53rd); above that,
    // adding 1 can leave the amount unchanged.
    engine::Obscured<double> SecureMoney{0.0};
    engine::Obscured<double> SecurePremiumMoney{0.0};
    engine::Obscured<double> SecureOres{0.0};
    engine::Obscured<double> SecurePrestigePoints{0.0};
    engine::Obscured<double> SecurePrestigePointsSpent{0.0};
    engine::Obscured<std::int32_t> SecureTopScore{0};
    // Starts at 1 where the other obscured numbers start at 0, so a document without a level
    // leaves a fresh record at level 1.
    engine::Obscured<std::int32_t> SecureLevel{1};
    engine::Obscured<std::int32_t> SecureWeaponFragments{0};
    // A separate member from SecureWeaponFragments, stored under its own name.
    // SetWeaponFragmentsValue() does not touch it: after SetWeaponFragmentsValue(30) on a fresh
    // record this is still 0.
    std::int32_t WeaponFragments = 0;
    double HighestDPS = 0;
    std::int32_t EventCurrencyNewYear = 0;
    std::int32_t EventCurrencyEaster = 0;
    double CurrentRunPrestigePoints = 0;
    std::vector<std::int32_t> HeroSkillsBought;
    std::string UserName = "no_name_player";
    engine::DateTime timeLastGame = engine::DateTime::MinValue();
    // Starts empty, and nothing in this record gives it a size, so an index has to be checked
    // against size() before use.
    std::vector<std::int32_t> Upgrades;
    std::vector<std::int32_t> UpgradesPrestige;
    double AllMoneyGot = 0;
    bool IsDiscordReward = false;
    bool FirstRefundDone = false;
    std::int32_t Retention = 1;
    bool IsAnalyticsInit = false;
    bool RateUs1 = false;
    // std::vector<bool> packs its entries into bits: operator[] gives a proxy and not a bool&, so
    // an entry held with auto still refers to the list and dangles once the list reallocates.
    std::vector<bool> PromoCodesUsed;
    std::vector<bool> CharacterSkins;
    std::vector<bool> PickaxSkins;
    std::vector<std::int32_t> PickaxSkinsUpgradeLevels;
    std::int32_t ActiveCharacterSkin = 0;
    std::int32_t ActivePickaxeSkin = 0;
    std::int32_t ProgressUpgradesRefundsDone = 0;
    bool fix_milkman = false;
    bool fix_milkman2 = false;
    bool gift_nobs = false;
    bool security_patch_1 = false;
    engine::DateTime TimeUsedActiveSkill1 = engine::DateTime::MinValue();
    engine::DateTime TimeUsedActiveSkill2 = engine::DateTime::MinValue();
    engine::DateTime TimeUsedActiveSkill3 = engine::DateTime::MinValue();
    engine::DateTime TimeUsedActiveSkill4 = engine::DateTime::MinValue();
    engine::DateTime TimeUsedActiveSkill5 = engine::DateTime::MinValue();
    engine::DateTime TimeUsedActiveSkill6 = engine::DateTime::MinValue();
    engine::DateTime TimeShopGemsRewardUsed = engine::DateTime::MinValue();
    engine::DateTime TimePortalWeapRewardUsed = engine::DateTime::MinValue();
    // The spelling is part of the stored format: the string in Fields() repeats it, and correcting
    // that string would leave existing elements of this name unread.
    engine::DateTime TimePortalFreeWeapAquired = engine::DateTime::MinValue();
    bool IsRateShop = false;
    bool IsDiscordShop = false;
    std::int32_t AutoTapsBought = 0;
    std::int32_t DamageMultiplierBought = 0;
    bool IsNewBalance = false;
    std::vector<Achievement> Achievements;
    bool DonePrestige = false;
    bool DoneTutAchievements = false;
    bool DoneTutShop = false;
    bool DoneTutSkins = false;
    bool DoneTutSkills = false;
    bool DoneTutMercenaries = false;
    bool DoneTutEvacuation = false;
    std::int32_t TutorialStep = 0;
    bool ShowCombatText = true;
    bool IsScientificNotation = false;
    bool ShowAnimations = true;
    bool NewYearGiftClaimed2022 = false;
    std::string CurrentLanguage = "NONE";
    std::vector<QuestData> CurrentPossibleQuests;
    std::vector<MercenaryData> Mercenaries;
    bool HasGivenOneFreeMercenary = false;
    engine::DateTime FreeMercenaryTimer = engine::DateTime::MinValue();
    std::int32_t HighestMercenaryLevelEver = 0;
    // A stored value and not a constant, so it can differ between saves. Adding to Mercenaries
    // does not consult it; code that adds has to compare the size first.
    std::int32_t MaxMercenaries = 5;
    // An integer, not a bool: the starting -1 is distinct from 0 and 1 yet converts to true in a
    // plain condition, so compare it with a number.
    std::int32_t IsNewGemsBalanceUser = -1;
    // A whole 32-bit counter beside a double balance. SetPremiumMoneyValue() does not update it,
    // so code that moves the balance has to do so, and converting an amount drops its fraction:
    // 2.5 counts as 2.
    std::int32_t PremiumMoneyEarned = 0;
    std::int32_t PremiumMoneyEarnedQuests = 0;
    std::int32_t PremiumMoneySpent = 0;
    std::vector<Weapon> Weapons;
    // Text, as ProgressWeapon::ID is, and empty at first. Nothing here ties it to an entry of
    // Weapons, so a lookup by it has to handle finding none.
    std::string CurrentWeaponID;
    bool TimeCheatDetected = false;
    std::int32_t AdsWatchedTotal = 0;
    bool HasGivenOneFreeWeapon = false;
    // The last try at the pickaxe forge; tries are spaced from it.
    engine::DateTime TimeForgeTried = engine::DateTime::MinValue();
    engine::DateTime TimeDailyBonusClaimed = engine::DateTime::MinValue();
    std::int32_t DailyBonusDay = 0;

    double MoneyValue() const { return SecureMoney.Get(); }
    // The setters store what they are given with no range check, so limits such as not going below
    // zero are the caller's to apply.
    void SetMoneyValue(double value) { SecureMoney.Set(value); }
    double PremiumMoneyValue() const { return SecurePremiumMoney.Get(); }
    void SetPremiumMoneyValue(double value) { SecurePremiumMoney.Set(value); }
    double PrestigePointsValue() const { return SecurePrestigePoints.Get(); }
    void SetPrestigePointsValue(double value) { SecurePrestigePoints.Set(value); }
    double PrestigePointsSpentValue() const { return SecurePrestigePointsSpent.Get(); }
    void SetPrestigePointsSpentValue(double value) { SecurePrestigePointsSpent.Set(value); }
    std::int32_t TopScoreValue() const { return SecureTopScore.Get(); }
    // Replaces the score without comparing: with 120 stored, SetTopScoreValue(80) leaves 80, so
    // keeping the highest is up to the caller.
    void SetTopScoreValue(std::int32_t value) { SecureTopScore.Set(value); }
    std::int32_t LevelValue() const { return SecureLevel.Get(); }
    void SetLevelValue(std::int32_t value) { SecureLevel.Set(value); }
    std::int32_t WeaponFragmentsValue() const { return SecureWeaponFragments.Get(); }
    void SetWeaponFragmentsValue(std::int32_t value) { SecureWeaponFragments.Set(value); }

    // The currency of a seasonal event; a value outside the enumeration has none.
    std::int32_t GetEventCurrency(TimedEventType type) const;
    // Adds a signed amount to the event's currency; a value outside the enumeration changes nothing.
    void ChangeEventCurrency(TimedEventType type, std::int32_t delta);

    // Not const, because a reading visitor writes through the references it gets; a const record
    // has to be copied before it is written, as RecordDocument::WriteArray does with its entries.
    // The strings are element names in the stored document, so a member can be renamed as long as
    // its string stays.
    template <class V> void Fields(V& v) {
        v("SecureMoney", SecureMoney);
        v("SecurePremiumMoney", SecurePremiumMoney);
        v("SecureOres", SecureOres);
        v("SecurePrestigePoints", SecurePrestigePoints);
        v("SecurePrestigePointsSpent", SecurePrestigePointsSpent);
        v("SecureTopScore", SecureTopScore);
        v("SecureLevel", SecureLevel);
        v("SecureWeaponFragments", SecureWeaponFragments);
        v("WeaponFragments", WeaponFragments);
        v("HighestDPS", HighestDPS);
        v("EventCurrencyNewYear", EventCurrencyNewYear);
        v("EventCurrencyEaster", EventCurrencyEaster);
        v("CurrentRunPrestigePoints", CurrentRunPrestigePoints);
        v("HeroSkillsBought", HeroSkillsBought);
        v("UserName", UserName);
        v("timeLastGame", timeLastGame);
        v("Upgrades", Upgrades);
        v("UpgradesPrestige", UpgradesPrestige);
        v("AllMoneyGot", AllMoneyGot);
        v("IsDiscordReward", IsDiscordReward);
        v("FirstRefundDone", FirstRefundDone);
        v("Retention", Retention);
        v("IsAnalyticsInit", IsAnalyticsInit);
        v("RateUs1", RateUs1);
        v("PromoCodesUsed", PromoCodesUsed);
        v("CharacterSkins", CharacterSkins);
        v("PickaxSkins", PickaxSkins);
        v("PickaxSkinsUpgradeLevels", PickaxSkinsUpgradeLevels);
        v("ActiveCharacterSkin", ActiveCharacterSkin);
        v("ActivePickaxeSkin", ActivePickaxeSkin);
        v("ProgressUpgradesRefundsDone", ProgressUpgradesRefundsDone);
        v("fix_milkman", fix_milkman);
        v("fix_milkman2", fix_milkman2);
        v("gift_nobs", gift_nobs);
        v("security_patch_1", security_patch_1);
        v("TimeUsedActiveSkill1", TimeUsedActiveSkill1);
        v("TimeUsedActiveSkill2", TimeUsedActiveSkill2);
        v("TimeUsedActiveSkill3", TimeUsedActiveSkill3);
        v("TimeUsedActiveSkill4", TimeUsedActiveSkill4);
        v("TimeUsedActiveSkill5", TimeUsedActiveSkill5);
        v("TimeUsedActiveSkill6", TimeUsedActiveSkill6);
        v("TimeShopGemsRewardUsed", TimeShopGemsRewardUsed);
        v("TimePortalWeapRewardUsed", TimePortalWeapRewardUsed);
        v("TimePortalFreeWeapAquired", TimePortalFreeWeapAquired);
        v("IsRateShop", IsRateShop);
        v("IsDiscordShop", IsDiscordShop);
        v("AutoTapsBought", AutoTapsBought);
        v("DamageMultiplierBought", DamageMultiplierBought);
        v("IsNewBalance", IsNewBalance);
        v("Achievements", Achievements);
        v("DonePrestige", DonePrestige);
        v("DoneTutAchievements", DoneTutAchievements);
        v("DoneTutShop", DoneTutShop);
        v("DoneTutSkins", DoneTutSkins);
        v("DoneTutSkills", DoneTutSkills);
        v("DoneTutMercenaries", DoneTutMercenaries);
        v("DoneTutEvacuation", DoneTutEvacuation);
        v("TutorialStep", TutorialStep);
        v("ShowCombatText", ShowCombatText);
        v("IsScientificNotation", IsScientificNotation);
        v("ShowAnimations", ShowAnimations);
        v("NewYearGiftClaimed2022", NewYearGiftClaimed2022);
        v("CurrentLanguage", CurrentLanguage);
        v("CurrentPossibleQuests", CurrentPossibleQuests);
        v("Mercenaries", Mercenaries);
        v("HasGivenOneFreeMercenary", HasGivenOneFreeMercenary);
        v("FreeMercenaryTimer", FreeMercenaryTimer);
        v("HighestMercenaryLevelEver", HighestMercenaryLevelEver);
        v("MaxMercenaries", MaxMercenaries);
        v("IsNewGemsBalanceUser", IsNewGemsBalanceUser);
        v("PremiumMoneyEarned", PremiumMoneyEarned);
        v("PremiumMoneyEarnedQuests", PremiumMoneyEarnedQuests);
        v("PremiumMoneySpent", PremiumMoneySpent);
        v("Weapons", Weapons);
        v("CurrentWeaponID", CurrentWeaponID);
        v("TimeCheatDetected", TimeCheatDetected);
        v("AdsWatchedTotal", AdsWatchedTotal);
        v("HasGivenOneFreeWeapon", HasGivenOneFreeWeapon);
        v("TimeDailyBonusClaimed", TimeDailyBonusClaimed);
        v("DailyBonusDay", DailyBonusDay);
        // Visited after the daily bonus entries although declared before them; a visitor sees the
        // order of these calls, not that of the declarations.
        v("TimeForgeTried", TimeForgeTried);
        // Read-write properties: written with their plain values, read back through the setters, so a
        // document that only has the property still sets the obscured field behind it.
        v.Accessor(
            "MoneyValue", [this] { return MoneyValue(); }, [this](double x) { SetMoneyValue(x); });
        // The lambdas capture this, so a visitor that keeps them must not use them after the
        // record is destroyed or moved elsewhere.
        v.Accessor(
            "PremiumMoneyValue", [this] { return PremiumMoneyValue(); }, [this](double x) { SetPremiumMoneyValue(x); });
        v.Accessor(
            "PrestigePointsValue", [this] { return PrestigePointsValue(); },
            [this](double x) { SetPrestigePointsValue(x); });
        v.Accessor(
            "PrestigePointsSpentValue", [this] { return PrestigePointsSpentValue(); },
            [this](double x) { SetPrestigePointsSpentValue(x); });
        v.Accessor(
            "TopScoreValue", [this] { return TopScoreValue(); }, [this](std::int32_t x) { SetTopScoreValue(x); });
        // Comes after the SecureLevel entry, so for a visitor that applies each call at once the
        // property wins when a document holds both: SecureLevel 3 with LevelValue 5 ends at 5.
        v.Accessor(
            "LevelValue", [this] { return LevelValue(); }, [this](std::int32_t x) { SetLevelValue(x); });
        v.Accessor(
            "WeaponFragmentsValue", [this] { return WeaponFragmentsValue(); },
            [this](std::int32_t x) { SetWeaponFragmentsValue(x); });
    }

    // Lists are compared by size and then entry by entry. Doubles compare exactly, and a NaN in
    // one makes a record unequal even to itself.
    friend bool operator==(const ProgressGame&, const ProgressGame&) = default;
};
