/*
 * Decides when a pickaxe skin may be forged, rolls the try and writes the result to the progress
 * record, and also words the chance and the gains for display. Try relies on CanTry, which in turn
 * relies on NextTryAt, so the panel's button and the try itself follow one rule. The level before
 * the try picks the chance from the table.
 */
#include "weapons/PickaxeForge.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/BigNumberFormat.h"
#include "engine/random/RandomStream.h"
#include "engine/text/Format.h"
#include "localization/LocalizationManager.h"
#include "mining/DerivedFactors.h"
#include "mining/SkinFactors.h"
#include "progress/ProgressGame.h"
#include "weapons/SkinsManager.h"

namespace {

// Indexed by the level before the try: at 4 the chance is 0.45, at 19 it is 0.06. The entry for
// level 30 fills the table but is not read, because SuccessForgeChance returns 0 there.
constexpr std::array<float, PickaxeForge::MaxLevel + 1> Chances{
    1.0f,  0.55f, 0.5f,  0.5f,  0.45f, 0.4f,  0.35f, 0.3f,  0.25f, 0.2f,  0.15f, 0.14f, 0.13f, 0.12f,  0.11f, 0.1f,
    0.09f, 0.08f, 0.07f, 0.06f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.01f, 0.01f, 0.01f, 0.01f, 0.005f, 0.005f};

// Rounds to nearest, because a float such as 0.35f times 100 lies just under 35 and a plain cast
// would give 34.
std::int64_t Whole(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

} // namespace

float PickaxeForge::SuccessForgeChance(std::int32_t level) {
    if (level < 0) {
        return Chances[0];
    }
    return level >= MaxLevel ? 0.0f : Chances[static_cast<std::size_t>(level)];
}

std::string PickaxeForge::ChanceText(std::int32_t level) {
    const double percent = static_cast<double>(SuccessForgeChance(level)) * 100.0;
    // At level 29 the 0.005 chance becomes about 0.5 percent, which rounds to 0; one decimal is
    // kept instead. A true zero skips this branch.
    if (percent > 0.0 && Whole(percent) == 0) {
        return engine::FormatCulture(BigNumberFormat::DeviceCulture(),
                                     LocalizationManager::GetLocalizedElement("forge.chance"),
                                     std::nearbyint(percent * 10.0) / 10.0);
    }
    return LocalizationManager::Format("forge.chance", Whole(percent));
}

std::string PickaxeForge::Description(int index, std::int32_t level) {
    const SkinsManager::PickaxeSkin* skin = SkinsManager::Pickaxe(index);
    if (!skin) {
        return {};
    }
    const std::int32_t d = std::clamp(level, 0, MaxLevel);
    const float m = SkinsManager::DpsMultiplier(index, d);
    // A multiplier of 1.5 reads as 50 percent.
    std::string text = LocalizationManager::Format("skins.bonus.dps", Whole((static_cast<double>(m) - 1.0) * 100.0));
    if (d < MaxLevel) {
        float next = skin->DpsBoostUpgrade;
        // The step from 19 to 20 carries an extra boost on top of the regular one, so the preview
        // has to add it.
        if (d == 19) {
            next += skin->DpsBoostUpgradeFinal;
        }
        text += engine::Format("<color=green> (+ {0}%)</color>", Whole(static_cast<double>(next) * 100.0));
    }
    // The item's other lines, without its DPS line.
    std::string rest = SkinsManager::Description(index, d);
    // The cut keeps the line break itself, which then separates the DPS line from the rest.
    if (const auto cut = rest.find('\n'); m > 1.0f) {
        rest = cut == std::string::npos ? std::string() : rest.substr(cut);
    }
    return text + rest;
}

int PickaxeForge::LevelTier(std::int32_t level) {
    return std::clamp(level / 5, 0, 4);
}

engine::DateTime PickaxeForge::NextTryAt(const ProgressGame& game, engine::DateTime now) {
    // The record holds one try time for all pickaxes, so a try on one skin makes the others wait
    // too.
    const engine::DateTime next = game.TimeForgeTried.AddHours(TryIntervalHours);
    // A clock turned back never makes the wait longer than one interval.
    return std::min(next, now.AddHours(TryIntervalHours));
}

bool PickaxeForge::CanTry(const ProgressGame& game, int index, engine::DateTime now) {
    return SkinsManager::OwnsPickaxe(game, index) && SkinsManager::PickaxeLevel(game, index) < MaxLevel &&
           NextTryAt(game, now) <= now;
}

PickaxeForge::TryResult PickaxeForge::Try(ProgressGame& game, int index, engine::RandomStream& random,
                                          engine::DateTime now) {
    if (!CanTry(game, index, now)) {
        return TryResult::NotAllowed;
    }
    // Stamped before the roll, so a failure costs the wait as well.
    game.TimeForgeTried = now;
    const std::int32_t d = SkinsManager::PickaxeLevel(game, index);
    const float r = random.Range(0.0f, 1.0f);
    // The comparison is strict, so the chance of 1 at level 0 succeeds even when r is exactly 1.
    if (SuccessForgeChance(d) < r) {
        return TryResult::Fail;
    }
    auto& levels = game.PickaxSkinsUpgradeLevels;
    // The list may be shorter than the index; missing entries are filled with level 0.
    if (levels.size() <= static_cast<std::size_t>(index)) {
        levels.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    levels[static_cast<std::size_t>(index)] = d + 1;
    // Just the worn skin feeds the derived factors here, so raising another needs no rebuild.
    if (game.ActivePickaxeSkin == index) {
        DerivedFactors::Rebuild(DerivedFactors::Input::Skins);
    }
    return TryResult::Success;
}
