#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/DateTime.h"
#include "weapons/PortalCard.h"
#include "weapons/Quality.h"

namespace engine {
class RandomStream;
}
struct ProgressGame;

// The portal's draws over the progress record: the free first draw, paid draws with weapon fragments, the draw
// earned with watched rewarded offers and the fragment offer. A draw never equips what it yields, except the
// free first draw, which equips its Common weapon.
class PortalRules {
public:
    static constexpr std::int32_t PriceX1 = 250;
    static constexpr std::int32_t PriceX10 = 2250;
    static constexpr std::int32_t OffersPerDraw = 15;
    static constexpr std::int32_t FragmentOfferReward = 25;
    static constexpr double FragmentOfferCooldownSeconds = 1800.0;
    static constexpr double OfferDrawCooldownSeconds = 3600.0;

    // Percent chances in quality order, and the weapons of each quality.
    static const std::array<float, 5>& Chances();
    static const std::vector<std::string>& UnitsPerQuality(Quality quality);

    // r drawn from 0 to 100 inclusive falls into the running sums of the chances; 0 itself gives Common.
    static Quality QualityFor(float r);
    static Quality GetQualityRandom(engine::RandomStream& random);

    static bool FreeDrawPending(const ProgressGame& game);
    static bool CanDrawX1(const ProgressGame& game);
    static bool CanDrawX10(const ProgressGame& game);
    static bool OfferDrawReady(const ProgressGame& game, engine::DateTime now);
    static bool FragmentOfferReady(const ProgressGame& game, engine::DateTime now);
    // When each timed offer comes back; a moment in the past when it is available.
    static engine::DateTime OfferDrawReadyAt(const ProgressGame& game);
    static engine::DateTime FragmentOfferReadyAt(const ProgressGame& game);

    // The single-draw button: the free first draw while it is pending, else one paid draw. Empty when the
    // price is not met.
    static std::vector<PortalCard> DrawX1(ProgressGame& game, engine::RandomStream& random);
    static std::vector<PortalCard> DrawX10(ProgressGame& game, engine::RandomStream& random);
    static std::vector<PortalCard> DrawByOffers(ProgressGame& game, engine::RandomStream& random, engine::DateTime now);
    // Pays the fragment offer after a watched offer; false while it cools down.
    static bool TakeFragmentOffer(ProgressGame& game, engine::DateTime now);

private:
    static PortalCard FreeDraw(ProgressGame& game, engine::RandomStream& random);
    static std::vector<PortalCard> Draw(ProgressGame& game, engine::RandomStream& random, int count);
};
