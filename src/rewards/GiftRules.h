#pragma once

#include <cstdint>

// The two gifts of the main screen. The gold gift pays idle gold of a few minutes at the moment its popup shows;
// the gem gift a fixed handful. The larger choice of either comes through a rewarded offer.
class GiftRules {
public:
    static constexpr float SmallGoldSeconds = 300.0f;
    static constexpr float LargeGoldSeconds = 1800.0f;
    static constexpr std::int32_t SmallGems = 5;
    static constexpr std::int32_t LargeGems = 25;
    // The gold gift is offered only to a player whose diggers already earn something.
    static constexpr double GoldGiftMinimumDPS = 25.0;
    // The gifts wait for the opening lessons.
    static constexpr std::int32_t TutorialStepNeeded = 7;
    static constexpr float FirstGemGiftSeconds = 180.0f;

    // Idle gold of the two choices now, from the mining loop's current state.
    static double SmallGold();
    static double LargeGold();
    // Credits gold through the mining loop, which also counts it for the achievements.
    static void GrantGold(double gold);
    static void GrantGems(std::int32_t gems);
};
