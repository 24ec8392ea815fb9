/*
 * Checks the weapon draws of PortalRules: which quality a roll gives, what a draw costs, and when
 * the free ones may be taken. The tests edit the fixture's ProgressGame directly, call a draw,
 * then read back the cards and the same record. Times are passed in as arguments, so waiting
 * periods are tested without waiting. Draws take their randomness from the world's gameplay
 * stream, so most tests check rules that hold for whichever weapon comes up.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/random/Random.h"
#include "engine/random/RandomStream.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"
#include "weapons/PortalRules.h"
#include "weapons/WeaponFactors.h"
#include "weapons/WeaponsManager.h"

namespace {

class PortalRulesTest : public GameWorldFixture {
protected:
    ProgressGame& Game() { return Progress::game(); }
    engine::RandomStream& Random() { return GetWorld().GetRandom().Gameplay; }
    // Dereferences the lookup directly, so the id must belong to a weapon in the record.
    ProgressWeapon& Record(const std::string& id) { return *WeaponsManager::FindRecord(Game(), id); }
    // The day is fixed and only the time varies, so two results can be subtracted as times within
    // one day.
    engine::DateTime At(int hour, int minute, int second) {
        return engine::DateTime(2026, 12, 23, hour, minute, second);
    }
};

TEST_F(PortalRulesTest, QualityFollowsTheRunningSumsOfTheChances) {
    // The limits sit at 56, 82, 94, 99 and 100, which makes the chances 56, 26, 12, 5 and 1
    // percent. A limit belongs to the lower quality: 56.0 is still Common and 56.01 is Good.
    const std::pair<float, Quality> cases[] = {
        {0.0f, Quality::Common}, {0.001f, Quality::Common},   {56.0f, Quality::Common},     {56.01f, Quality::Good},
        {82.0f, Quality::Good},  {82.5f, Quality::Rare},      {94.0f, Quality::Rare},       {94.1f, Quality::Epic},
        {99.0f, Quality::Epic},  {99.5f, Quality::Legendary}, {100.0f, Quality::Legendary},
    };
    for (auto [r, q] : cases) {
        EXPECT_EQ(PortalRules::QualityFor(r), q) << r;
    }
}

TEST_F(PortalRulesTest, TheFreeFirstDrawEquipsACommonThenTheSingleDrawCosts250) {
    EXPECT_TRUE(PortalRules::FreeDrawPending(Game()));
    EXPECT_TRUE(PortalRules::CanDrawX1(Game()));
    const auto cards = PortalRules::DrawX1(Game(), Random());
    ASSERT_EQ(cards.size(), 1u);
    const std::set<std::string> commons{"Com_1", "Com_2", "Com_3"};
    EXPECT_TRUE(commons.count(cards[0].ID)) << cards[0].ID;
    EXPECT_FALSE(cards[0].Duplicate);
    EXPECT_TRUE(Record(cards[0].ID).IsBought);
    EXPECT_EQ(Record(cards[0].ID).Duplicates, 0);
    EXPECT_EQ(Game().CurrentWeaponID, cards[0].ID);
    // Neutral factors are both 1, so a product other than 1 shows that the draw rebuilt the
    // factors for the weapon it equipped.
    EXPECT_NE(WeaponFactors::Get().TapDamage * WeaponFactors::Get().DPS, 1.0f);
    EXPECT_TRUE(Game().HasGivenOneFreeWeapon);

    // With the free draw used and no fragments left, the draw is refused and returns an empty list
    // rather than an error.
    EXPECT_FALSE(PortalRules::CanDrawX1(Game()));
    EXPECT_TRUE(PortalRules::DrawX1(Game(), Random()).empty());
    Game().WeaponFragments = 250;
    ASSERT_EQ(PortalRules::DrawX1(Game(), Random()).size(), 1u);
    EXPECT_EQ(Game().WeaponFragments, 0);
}

TEST_F(PortalRulesTest, TenDrawsSpendTheFragmentsAndCountDuplicatesWithinTheSet) {
    Game().HasGivenOneFreeWeapon = true;
    // One fragment short of 2250. The refused draw must leave the balance whole, not take a part
    // of it.
    Game().WeaponFragments = 2249;
    EXPECT_FALSE(PortalRules::CanDrawX10(Game()));
    EXPECT_TRUE(PortalRules::DrawX10(Game(), Random()).empty());
    EXPECT_EQ(Game().WeaponFragments, 2249);
    Game().WeaponFragments = 2250;
    const auto cards = PortalRules::DrawX10(Game(), Random());
    ASSERT_EQ(cards.size(), 10u);
    EXPECT_EQ(Game().WeaponFragments, 0);
    // Ten cards over at most fourteen weapons of uneven chances: some weapon shows up twice with this seed.
    std::map<std::string, int> seen;
    bool anyDuplicate = false;
    for (const PortalCard& card : cards) {
        EXPECT_EQ(card.Tier, WeaponsManager::GetQuality(card.ID));
        // The count is read before this card is added, so the first copy expects false and later
        // copies expect true.
        EXPECT_EQ(card.Duplicate, seen[card.ID] > 0) << card.ID;
        anyDuplicate = anyDuplicate || card.Duplicate;
        ++seen[card.ID];
    }
    ASSERT_TRUE(anyDuplicate);
    for (const auto& [id, count] : seen) {
        EXPECT_TRUE(Record(id).IsBought);
        // The first copy buys the weapon and only further ones are counted: three cards of one
        // weapon leave Duplicates at 2.
        EXPECT_EQ(Record(id).Duplicates, count - 1) << id;
    }
}

TEST_F(PortalRulesTest, PaidDrawsNeverChangeTheEquippedWeapon) {
    Record("Leg_1").IsBought = true;
    WeaponsManager::Equip(Game(), "Leg_1");
    // Without this flag the single draw would be the free first one, which does equip its weapon.
    Game().HasGivenOneFreeWeapon = true;
    Game().WeaponFragments = 2250 + 250;
    Game().AdsWatchedTotal = 15;
    PortalRules::DrawX10(Game(), Random());
    PortalRules::DrawX1(Game(), Random());
    PortalRules::DrawByOffers(Game(), Random(), At(12, 0, 0));
    EXPECT_EQ(Game().CurrentWeaponID, "Leg_1");
}

TEST_F(PortalRulesTest, FifteenWatchedOffersEarnADrawThenItWaitsAnHour) {
    Game().AdsWatchedTotal = 14;
    EXPECT_TRUE(PortalRules::DrawByOffers(Game(), Random(), At(12, 0, 0)).empty());
    Game().AdsWatchedTotal = 15;
    EXPECT_EQ(PortalRules::DrawByOffers(Game(), Random(), At(12, 0, 0)).size(), 1u);
    EXPECT_EQ(Game().AdsWatchedTotal, 0);
    // The offer draw sets the same flag as the free first draw.
    EXPECT_TRUE(Game().HasGivenOneFreeWeapon);
    EXPECT_EQ(Game().TimePortalFreeWeapAquired, At(12, 0, 0));
    EXPECT_EQ(PortalRules::OfferDrawReadyAt(Game()), At(13, 0, 0));
    // Twice the needed offers, so only the hour can hold the draw back. The limit is inclusive:
    // 12:59:59 is refused and 13:00:00 is ready.
    Game().AdsWatchedTotal = 30;
    EXPECT_FALSE(PortalRules::OfferDrawReady(Game(), At(12, 59, 59)));
    EXPECT_TRUE(PortalRules::DrawByOffers(Game(), Random(), At(12, 59, 59)).empty());
    EXPECT_TRUE(PortalRules::OfferDrawReady(Game(), At(13, 0, 0)));
}

TEST_F(PortalRulesTest, TheFragmentOfferPays25AndComesBackAfterHalfAnHour) {
    ASSERT_TRUE(PortalRules::TakeFragmentOffer(Game(), At(12, 0, 0)));
    EXPECT_EQ(Game().WeaponFragments, 25);
    // The fragment offer also counts as a watched one, so it moves the player towards the fifteen
    // that earn a draw.
    EXPECT_EQ(Game().AdsWatchedTotal, 1);
    EXPECT_FALSE(PortalRules::FragmentOfferReady(Game(), At(12, 0, 1)));
    // Half an hour is 1800 seconds, and one of them has passed.
    EXPECT_EQ(PortalRules::FragmentOfferReadyAt(Game()) - At(12, 0, 1), engine::TimeSpan::FromSeconds(1799));
    EXPECT_FALSE(PortalRules::TakeFragmentOffer(Game(), At(12, 29, 59)));
    EXPECT_EQ(Game().WeaponFragments, 25);
    EXPECT_TRUE(PortalRules::FragmentOfferReady(Game(), At(12, 30, 0)));
    EXPECT_TRUE(PortalRules::TakeFragmentOffer(Game(), At(12, 30, 0)));
    EXPECT_EQ(Game().WeaponFragments, 50);
}

} // namespace
