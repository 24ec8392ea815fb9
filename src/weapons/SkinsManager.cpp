/*
 * Keeps the two skin tables and applies the rules of owning, buying and activating to a progress
 * record passed in by the caller. A skin's number is its position in its table, and the same
 * number indexes the ownership flags and the forge levels in the record. Buying checks ownership
 * and price, takes the payment and then grants; granting and activating both set the active skin
 * and ask for the derived factors to be rebuilt. RecalculateSkins turns the active pickaxe skin
 * and its forge level into those factors.
 */
#include "weapons/SkinsManager.h"

#include <algorithm>
#include <cmath>

#include "common/FeatureHooks.h"
#include "engine/text/Format.h"
#include "localization/LocalizationManager.h"
#include "mining/DerivedFactors.h"
#include "mining/SkinFactors.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/PickaxeForge.h"

namespace {

using E = TimedEventType;

// A count for the description lines: whole numbers, halves to even.
std::int64_t Whole(double value) {
    // Rounding also hides float error: 0.01f times 100 is slightly below 1, and a plain cast would
    // show the Silver Pickaxe's tap bonus as 0. An exact 2.5 becomes 2 in the default rounding
    // mode.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// The list in a record can be shorter than the table, so a skin beyond its end reads as not owned.
bool Flag(const std::vector<bool>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() && list[static_cast<std::size_t>(index)];
}

} // namespace

// The order is part of the saved data: records store these positions, and IsCharacterStarting and
// Skin::RigOf name them too. New skins go at the end, with CharacterCount raised to match, because
// Skin::Build makes one model per number below it.
const std::vector<SkinsManager::CharacterSkin>& SkinsManager::Characters() {
    static const std::vector<CharacterSkin> skins{
        {"Steve", 200, {}, {}},
        {"Joe", 200, {}, {}},
        {"Fred", 200, {}, {}},
        {"Robber", 200, {}, {}},
        {"Tourist", PromoCodePrice, {}, {}},
        {"Pilot", 200, {}, {}},
        {"Prisoner", 200, {}, {}},
        {"Punk", 200, {}, {}},
        {"Clown", 200, {}, {}},
        {"Cop", 500, {}, {}},
        {"Daredevil", 1000, {}, {}},
        {"Showman", StartingPrice, {}, {}},
        {"Elf", EventPrice, E::NewYear, "Elf"},
        {"Santa", EventPrice, E::NewYear, "Santa"},
        {"Goblin King", 750, {}, {}},
        {"Elven King", 750, {}, {}},
        {"Skeleton", 750, {}, {}},
        {"Plague Doctor", 1000, {}, {}},
        {"Minedalf", StartingPrice, {}, {}},
        {"Easter Bunny", EventPrice, E::Easter, "Bunny"},
    };
    return skins;
}

// The values follow the field order of PickaxeSkin: name, price, starting, DPS boost, its growth
// per level, its final extra, auto clickers, tap boost and prestige boost. As with the characters,
// positions are stored in records and must not shift.
const std::vector<SkinsManager::PickaxeSkin>& SkinsManager::Pickaxes() {
    static const std::vector<PickaxeSkin> skins{
        {"Iron Pickaxe", 0, true, 1.0f, 0.05f, 0.5f, 0, 0.0f, 1.0f},
        {"Silver Pickaxe", 125, false, 1.75f, 0.05f, 0.5f, 0, 0.01f, 1.0f},
        {"Golden Pickaxe", 300, false, 2.25f, 0.1f, 0.75f, 0, 0.02f, 1.0f},
        {"Emerald Pickaxe", 750, false, 2.75f, 0.1f, 0.75f, 0, 0.03f, 1.0f},
        {"Diamond Pickaxe", 1500, false, 3.5f, 0.1f, 0.75f, 0, 0.05f, 1.0f},
        {"Fishbringer", 0, true, 6.0f, 0.15f, 1.0f, 10, 0.1f, 1.0f},
        {"Rockbiter", 10000, false, 5.0f, 0.25f, 1.0f, 5, 0.15f, 1.25f},
    };
    return skins;
}

const SkinsManager::CharacterSkin* SkinsManager::Character(int index) {
    const auto& skins = Characters();
    return index >= 0 && static_cast<std::size_t>(index) < skins.size() ? &skins[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

const SkinsManager::PickaxeSkin* SkinsManager::Pickaxe(int index) {
    const auto& skins = Pickaxes();
    return index >= 0 && static_cast<std::size_t>(index) < skins.size() ? &skins[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

// An unknown key costs 0, so each event skin added to the table needs its key here as well.
std::int32_t SkinsManager::EventSkinPrice(const std::string& key) {
    if (key == "Santa" || key == "Bunny") {
        return 75;
    }
    if (key == "Elf") {
        return 50;
    }
    return 0;
}

bool SkinsManager::EventRunning(TimedEventType event) {
    const auto& hooks = FeatureHooks::Get();
    // Every value other than Easter is answered by the New Year hook.
    return event == E::Easter ? hooks.EasterEventRunning() : hooks.NewYearEventRunning();
}

bool SkinsManager::IsCharacterStarting(int index) {
    // Numbers 11 and 18 are the two entries with StartingPrice. Number 0 has an ordinary price in
    // the table but counts as owned from the start, so that price is not charged.
    return index == 0 || index == 11 || index == 18;
}

bool SkinsManager::IsPickaxeStarting(int index) {
    const PickaxeSkin* skin = Pickaxe(index);
    return skin && skin->Starting;
}

bool SkinsManager::OwnsCharacter(const ProgressGame& game, int index) {
    return Character(index) && (Flag(game.CharacterSkins, index) || IsCharacterStarting(index));
}

bool SkinsManager::OwnsPickaxe(const ProgressGame& game, int index) {
    return Pickaxe(index) && (Flag(game.PickaxSkins, index) || IsPickaxeStarting(index));
}

std::int32_t SkinsManager::PickaxeLevel(const ProgressGame& game, int index) {
    const auto& levels = game.PickaxSkinsUpgradeLevels;
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        return 0;
    }
    // The clamp keeps a negative or too large stored level from reaching the bonus formula.
    return std::clamp(levels[static_cast<std::size_t>(index)], 0, PickaxeForge::MaxLevel);
}

bool SkinsManager::CanBuyCharacter(const ProgressGame& game, int index) {
    const CharacterSkin* skin = Character(index);
    if (!skin || OwnsCharacter(game, index)) {
        return false;
    }
    // Event skins carry the negative EventPrice, so they are decided here by event currency,
    // before the price test below would let them through as costing nothing.
    if (skin->Event) {
        return game.GetEventCurrency(*skin->Event) >= EventSkinPrice(skin->EventSkinName);
    }
    // A promo code skin passes whatever the balance, because its button has to be pressable to
    // open the settings.
    return skin->Price == PromoCodePrice || skin->Price <= 0 || skin->Price <= game.PremiumMoneyValue();
}

bool SkinsManager::CanBuyPickaxe(const ProgressGame& game, int index) {
    const PickaxeSkin* skin = Pickaxe(index);
    return skin && !OwnsPickaxe(game, index) && skin->Price <= game.PremiumMoneyValue();
}

// Changes the record only when it returns Bought. A missing skin, an owned one and a short balance
// all give Nothing.
SkinsManager::BuyResult SkinsManager::BuyCharacter(ProgressGame& game, int index) {
    const CharacterSkin* skin = Character(index);
    if (!skin || OwnsCharacter(game, index)) {
        return BuyResult::Nothing;
    }
    // Tested before the ordinary purchase, since this marker is a positive number that a huge
    // balance could otherwise pay.
    if (skin->Price == PromoCodePrice) {
        // Only a promo code gives it: the button leads to where codes are typed.
        return BuyResult::OpenSettings;
    }
    if (skin->Event) {
        const std::int32_t price = EventSkinPrice(skin->EventSkinName);
        if (game.GetEventCurrency(*skin->Event) < price) {
            return BuyResult::Nothing;
        }
        game.ChangeEventCurrency(*skin->Event, -price);
        GrantCharacter(game, index);
        return BuyResult::Bought;
    }
    // The lower bound keeps marker prices from being paid: subtracting a negative price would add
    // premium money.
    if (skin->Price > 0 && skin->Price <= game.PremiumMoneyValue()) {
        game.SetPremiumMoneyValue(game.PremiumMoneyValue() - skin->Price);
        game.PremiumMoneySpent += static_cast<std::int32_t>(skin->Price);
        GrantCharacter(game, index);
        return BuyResult::Bought;
    }
    return BuyResult::Nothing;
}

bool SkinsManager::BuyPickaxe(ProgressGame& game, int index) {
    const PickaxeSkin* skin = Pickaxe(index);
    // Ownership is checked before payment, so a repeated press on a bought skin takes nothing.
    if (!skin || OwnsPickaxe(game, index) || !(skin->Price > 0 && skin->Price <= game.PremiumMoneyValue())) {
        return false;
    }
    game.SetPremiumMoneyValue(game.PremiumMoneyValue() - skin->Price);
    game.PremiumMoneySpent += static_cast<std::int32_t>(skin->Price);
    GrantPickaxe(game, index);
    return true;
}

// Grows a short list just far enough: setting index 4 in a list of 2 makes it 5 long, with entries
// 2 and 3 false. The index must not be negative; both callers look the skin up in its table first.
void SkinsManager::SetFlag(std::vector<bool>& list, int index) {
    if (list.size() <= static_cast<std::size_t>(index)) {
        list.resize(static_cast<std::size_t>(index) + 1, false);
    }
    list[static_cast<std::size_t>(index)] = true;
}

// Takes no payment and does not ask whether the skin is owned already, so granting one again
// simply activates it.
void SkinsManager::GrantCharacter(ProgressGame& game, int index) {
    if (!Character(index)) {
        return;
    }
    SetFlag(game.CharacterSkins, index);
    game.ActiveCharacterSkin = index;
    // Comes after the record is changed, because the skin factors are worked out from the active
    // skin it holds.
    DerivedFactors::Rebuild(DerivedFactors::Input::Skins);
}

void SkinsManager::GrantPickaxe(ProgressGame& game, int index) {
    if (!Pickaxe(index)) {
        return;
    }
    SetFlag(game.PickaxSkins, index);
    game.ActivePickaxeSkin = index;
    DerivedFactors::Rebuild(DerivedFactors::Input::Skins);
}

bool SkinsManager::ActivateCharacter(ProgressGame& game, int index) {
    if (!OwnsCharacter(game, index)) {
        return false;
    }
    game.ActiveCharacterSkin = index;
    DerivedFactors::Rebuild(DerivedFactors::Input::Skins);
    return true;
}

bool SkinsManager::ActivatePickaxe(ProgressGame& game, int index) {
    if (!OwnsPickaxe(game, index)) {
        return false;
    }
    game.ActivePickaxeSkin = index;
    DerivedFactors::Rebuild(DerivedFactors::Input::Skins);
    return true;
}

// Gives the base boost at level 0, then adds DpsBoostUpgrade per level, and DpsBoostUpgradeFinal
// once from level 20. The Golden Pickaxe has 2.25 at level 0, 2.25 + 1.9 = 4.15 at level 19 and
// 2.25 + 2 + 0.75 = 5 at level 20. An unknown skin gives 1, which changes nothing when multiplied.
float SkinsManager::DpsMultiplier(int index, std::int32_t level) {
    const PickaxeSkin* skin = Pickaxe(index);
    if (!skin) {
        return 1.0f;
    }
    const std::int32_t d = std::clamp(level, 0, PickaxeForge::MaxLevel);
    if (d < 1) {
        return skin->DpsBoost;
    }
    const float grown = skin->DpsBoost + skin->DpsBoostUpgrade * static_cast<float>(d);
    return d >= 20 ? grown + skin->DpsBoostUpgradeFinal : grown;
}

// Neutral bonuses get no line, so the Iron Pickaxe at level 0 has an empty description.
// Multipliers are shown as the gain over 1: the Rockbiter at level 20 has 5 + 5 + 1 = 11, shown as
// 1000, and its prestige boost of 1.25 is shown as 25.
std::string SkinsManager::Description(int index, std::int32_t level) {
    const PickaxeSkin* skin = Pickaxe(index);
    if (!skin) {
        return {};
    }
    std::string text;
    const float m = DpsMultiplier(index, level);
    if (m > 1.0f) {
        text += LocalizationManager::Format("skins.bonus.dps", Whole((static_cast<double>(m) - 1.0) * 100.0));
    }
    if (skin->AutoClickers > 0) {
        text += "\n" + LocalizationManager::Format("skins.bonus.auto_clicks", skin->AutoClickers);
    }
    if (skin->DpsTapBoost > 0.0f) {
        text += "\n" + LocalizationManager::Format("skins.bonus.dps_to_tap",
                                                   Whole(static_cast<double>(skin->DpsTapBoost) * 100.0));
    }
    if (skin->PrestigePointsBoost > 1.0f) {
        text +=
            "\n" + LocalizationManager::Format("skins.bonus.prestige",
                                               Whole((static_cast<double>(skin->PrestigePointsBoost) - 1.0) * 100.0));
    }
    return text;
}

void SkinsManager::RecalculateSkins(const ProgressGame& game, SkinFactors& factors) {
    // Starting from fresh defaults drops the previous skin's bonuses, and they are what remains
    // when the active number is unknown.
    factors = SkinFactors{};
    // Character skins change only the look.
    factors.AUTOCLICKER_COUNT_CHARACTER_SKIN = 0;
    const int s = game.ActivePickaxeSkin;
    const PickaxeSkin* skin = Pickaxe(s);
    if (!skin) {
        return;
    }
    factors.DPS_MULTIPLIER_PICKAXE_SKIN = DpsMultiplier(s, PickaxeLevel(game, s));
    factors.AUTOCLICKER_COUNT_PICKAXE_SKIN = skin->AutoClickers;
    factors.DPS_TAP_PICKAXE_SKIN = skin->DpsTapBoost;
    factors.PRESTIGE_POINTS_PICKAXE_SKIN = skin->PrestigePointsBoost;
}

void SkinsManager::RecalculateSkins() {
    RecalculateSkins(Progress::game(), SkinFactors::Get());
}
