#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/TimedEventType.h"

struct ProgressGame;
struct SkinFactors;

// The character and pickaxe skins over the progress record: their tables, who owns what, buying, activating
// and the bonuses of the skins in use. A skin counts as owned when the record says so or when every player
// starts with it, so records written before those skins were handed out stay valid.
class SkinsManager {
public:
    static constexpr int CharacterCount = 20;
    static constexpr int PickaxeCount = 7;
    // Prices with a meaning of their own.
    static constexpr double PromoCodePrice = 999999999.0;
    static constexpr double EventPrice = -123.0;
    static constexpr double StartingPrice = -1.0;

    struct CharacterSkin {
        std::string Name;
        double Price = 0.0;
        // Event skins only: the event whose currency buys it and the key of its price.
        std::optional<TimedEventType> Event;
        std::string EventSkinName;
    };

    struct PickaxeSkin {
        std::string Name;
        double Price = 0.0;
        bool Starting = false;
        float DpsBoost = 1.0f;
        float DpsBoostUpgrade = 0.0f;
        float DpsBoostUpgradeFinal = 0.0f;
        std::int32_t AutoClickers = 0;
        float DpsTapBoost = 0.0f;
        float PrestigePointsBoost = 1.0f;
    };

    // What a press of a character skin's buy button did.
    enum class BuyResult { Nothing, Bought, OpenSettings };

    static const std::vector<CharacterSkin>& Characters();
    static const std::vector<PickaxeSkin>& Pickaxes();
    static const CharacterSkin* Character(int index);
    static const PickaxeSkin* Pickaxe(int index);
    // The amount of event currency an event skin costs, by its price key.
    static std::int32_t EventSkinPrice(const std::string& key);
    // Whether the event of an event skin runs now.
    static bool EventRunning(TimedEventType event);

    static bool IsCharacterStarting(int index);
    static bool IsPickaxeStarting(int index);
    static bool OwnsCharacter(const ProgressGame& game, int index);
    static bool OwnsPickaxe(const ProgressGame& game, int index);
    // The forge level of a pickaxe skin, within 0 and the maximum whatever the record holds.
    static std::int32_t PickaxeLevel(const ProgressGame& game, int index);

    // Whether an item's buy button can be pressed.
    static bool CanBuyCharacter(const ProgressGame& game, int index);
    static bool CanBuyPickaxe(const ProgressGame& game, int index);
    static BuyResult BuyCharacter(ProgressGame& game, int index);
    static bool BuyPickaxe(ProgressGame& game, int index);
    // Grants and activates a character skin (bought, or given by a promo code).
    static void GrantCharacter(ProgressGame& game, int index);
    static void GrantPickaxe(ProgressGame& game, int index);
    static bool ActivateCharacter(ProgressGame& game, int index);
    static bool ActivatePickaxe(ProgressGame& game, int index);

    // The DPS multiplier of a pickaxe skin at a forge level.
    static float DpsMultiplier(int index, std::int32_t level);
    // "+ 1000% DPS\n+ 5 auto clicks / second…", the lines an item shows.
    static std::string Description(int index, std::int32_t level);

    // Rebuilds the skin factors from the skins in use; an unknown skin counts as neutral.
    static void RecalculateSkins(const ProgressGame& game, SkinFactors& factors);
    static void RecalculateSkins();

private:
    static void SetFlag(std::vector<bool>& list, int index);
};
