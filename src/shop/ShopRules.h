#pragma once

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

// The shop's free gems: once for rating the game, once for joining the community, and again and again through
// a rewarded offer every ten minutes on the device clock.
class ShopRules {
public:
    static constexpr int RewardGems = 25;
    static constexpr double FreeGemsCooldownSeconds = 600.0;

    static bool RateOpen();
    static bool CommunityOpen();
    // Pays the rating reward once and opens the store page; false when it was taken before.
    static bool Rate();
    // Pays the community reward once and opens the invite; false when it was taken before.
    static bool JoinCommunity();
    // The community button found elsewhere: its first press takes its badge away (no gems); every press opens
    // the invite.
    static void OpenCommunity();

    static bool FreeGemsAvailable(engine::DateTime now);
    // Time left until the next free gems; zero when they are available.
    static engine::TimeSpan FreeGemsLeft(engine::DateTime now);
    // Requests the rewarded offer and pays the free gems when it is granted; false when not yet available.
    static bool TakeFreeGems(engine::DateTime now);
};
