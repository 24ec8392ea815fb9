/*
 * Applies the portal's draw rules to the progress record: it checks the price or timer, takes the
 * payment, then rolls a quality and a weapon of that quality. DrawX1, DrawX10 and DrawByOffers
 * check everything before they change anything, so a refused draw returns an empty list and leaves
 * the record untouched. They also share HasGivenOneFreeWeapon, which ends the free first draw once
 * any of them goes through.
 */
#include "weapons/PortalRules.h"

#include "engine/random/RandomStream.h"
#include "engine/time/TimeSpan.h"
#include "progress/ProgressGame.h"
#include "common/AdsManager.h"
#include "weapons/WeaponsManager.h"

const std::array<float, 5>& PortalRules::Chances() {
    // The values add up to 100, the top of the range that GetQualityRandom rolls; a change to one
    // must be balanced in the others.
    static const std::array<float, 5> chances{56.0f, 26.0f, 12.0f, 5.0f, 1.0f};
    return chances;
}

const std::vector<std::string>& PortalRules::UnitsPerQuality(Quality quality) {
    static const std::array<std::vector<std::string>, 5> units{{
        {"Com_1", "Com_2", "Com_3"},
        {"Good_1", "Good_2", "Good_3"},
        {"Rare_1", "Rare_2", "Rare_3"},
        {"Epic_1", "Epic_2", "Epic_3"},
        {"Leg_1", "Leg_2"},
    }};
    const int q = static_cast<int>(quality);
    // A quality outside 0 to 4 falls back to the Common list. Each list must stay non-empty,
    // because the draws index into it directly.
    return units[static_cast<std::size_t>(q < 0 || q > 4 ? 0 : q)];
}

// Walks the running sums 56, 82, 94, 99 and 100, each upper bound belonging to its own band: 82
// gives index 1, 82.5 gives index 2. The index is cast straight to Quality, so the chances must
// keep the enum's order.
Quality PortalRules::QualityFor(float r) {
    float sum = 0.0f;
    float previous = 0.0f;
    for (std::size_t i = 0; i < Chances().size(); ++i) {
        sum += Chances()[i];
        if (r > previous && r <= sum) {
            return static_cast<Quality>(i);
        }
        previous = sum;
    }
    // Reached by 0, which no band includes, and by values outside the range.
    return Quality::Common;
}

Quality PortalRules::GetQualityRandom(engine::RandomStream& random) {
    return QualityFor(random.Range(0.0f, 100.0f));
}

bool PortalRules::FreeDrawPending(const ProgressGame& game) {
    return !game.HasGivenOneFreeWeapon;
}

bool PortalRules::CanDrawX1(const ProgressGame& game) {
    return FreeDrawPending(game) || game.WeaponFragments >= PriceX1;
}

bool PortalRules::CanDrawX10(const ProgressGame& game) {
    return game.WeaponFragments >= PriceX10;
}

engine::DateTime PortalRules::OfferDrawReadyAt(const ProgressGame& game) {
    return game.TimePortalFreeWeapAquired.AddSeconds(OfferDrawCooldownSeconds);
}

engine::DateTime PortalRules::FragmentOfferReadyAt(const ProgressGame& game) {
    return game.TimePortalWeapRewardUsed.AddSeconds(FragmentOfferCooldownSeconds);
}

bool PortalRules::OfferDrawReady(const ProgressGame& game, engine::DateTime now) {
    // The bound is inclusive: the draw is ready at exactly 3600 seconds, matching the moment
    // OfferDrawReadyAt returns.
    return (now - game.TimePortalFreeWeapAquired).TotalSeconds() >= OfferDrawCooldownSeconds;
}

bool PortalRules::FragmentOfferReady(const ProgressGame& game, engine::DateTime now) {
    return (now - game.TimePortalWeapRewardUsed).TotalSeconds() >= FragmentOfferCooldownSeconds;
}

PortalCard PortalRules::FreeDraw(ProgressGame& game, engine::RandomStream& random) {
    const auto& commons = UnitsPerQuality(Quality::Common);
    PortalCard card{Quality::Common,
                    commons[static_cast<std::size_t>(random.Range(0, static_cast<int>(commons.size())))], false};
    // The first weapon is a gift, not a duplicate, whatever the record says.
    if (ProgressWeapon* record = WeaponsManager::FindRecord(game, card.ID)) {
        record->IsBought = true;
    }
    WeaponsManager::Equip(game, card.ID);
    return card;
}

// Takes no payment and checks no price; the callers have done both. Each card is entered in the
// record before the next is rolled, and AddDrawn's answer becomes its duplicate mark.
std::vector<PortalCard> PortalRules::Draw(ProgressGame& game, engine::RandomStream& random, int count) {
    std::vector<PortalCard> cards;
    cards.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        PortalCard card;
        card.Tier = GetQualityRandom(random);
        const auto& units = UnitsPerQuality(card.Tier);
        card.ID = units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))];
        card.Duplicate = WeaponsManager::AddDrawn(game, card.ID);
        cards.push_back(std::move(card));
    }
    return cards;
}

std::vector<PortalCard> PortalRules::DrawX1(ProgressGame& game, engine::RandomStream& random) {
    if (FreeDrawPending(game)) {
        // Set before the gift is drawn, and no fragments are taken, so the next press is a paid
        // draw.
        game.HasGivenOneFreeWeapon = true;
        return {FreeDraw(game, random)};
    }
    if (game.WeaponFragments < PriceX1) {
        return {};
    }
    game.WeaponFragments -= PriceX1;
    return Draw(game, random, 1);
}

std::vector<PortalCard> PortalRules::DrawX10(ProgressGame& game, engine::RandomStream& random) {
    // Ten draws cost 2250, as much as nine single ones. A pending free draw does not lower this
    // price.
    if (game.WeaponFragments < PriceX10) {
        return {};
    }
    // Paying for ten also uses up a pending free first draw.
    game.HasGivenOneFreeWeapon = true;
    game.WeaponFragments -= PriceX10;
    return Draw(game, random, 10);
}

std::vector<PortalCard> PortalRules::DrawByOffers(ProgressGame& game, engine::RandomStream& random,
                                                  engine::DateTime now) {
    // The button can be pressed only while its timer shows the draw as available.
    if (game.AdsWatchedTotal < OffersPerDraw || !OfferDrawReady(game, now)) {
        return {};
    }
    game.TimePortalFreeWeapAquired = now;
    game.HasGivenOneFreeWeapon = true;
    // Offers beyond the price carry over: 17 watched leave 2.
    game.AdsWatchedTotal -= OffersPerDraw;
    return Draw(game, random, 1);
}

bool PortalRules::TakeFragmentOffer(ProgressGame& game, engine::DateTime now) {
    if (!FragmentOfferReady(game, now)) {
        return false;
    }
    bool granted = false;
    AdsManager::Instance()->ShowRewarded([&game, &granted, now](bool success) {
        // An unsuccessful show starts no cooldown, so the offer can be tried again at once.
        if (!success) {
            return;
        }
        game.TimePortalWeapRewardUsed = now;
        // The limit is compared by subtraction because adding first could itself overflow; a
        // balance too near the maximum stays as it is.
        if (game.WeaponFragments <= INT32_MAX - FragmentOfferReward) {
            game.WeaponFragments += FragmentOfferReward;
        }
        granted = true;
    });
    return granted;
}
