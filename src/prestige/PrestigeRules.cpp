/*
 * Decides when an evacuation is open and carries it out on the player's progress. DoPrestige banks
 * the points, wipes the run, sets the new start from the coefficients, records the first
 * evacuation in PrestigeState and asks for the active scene last, when all of that is written.
 * FirstPrestige then answers from that state, which outlives the reload.
 */
#include "prestige/PrestigeRules.h"

#include <algorithm>

#include "achievements/MissionsManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "mining/Apgreid.h"
#include "mining/Digger.h"
#include "mining/Game.h"
#include "online/Analytics.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PrestigeCoefficients.h"
#include "prestige/PrestigeState.h"
#include "progress/Progress.h"

bool PrestigeRules::CanPrestige(const ProgressGame& g) {
    if (g.CurrentRunPrestigePoints >= PrestigeMinimumPoints) {
        return true;
    }
    // Both comparisons are strict: level 10 or 101 spent points opens it, level 9 or exactly 100
    // does not.
    const bool experienced = std::any_of(g.UpgradesPrestige.begin(), g.UpgradesPrestige.end(),
                                         [](std::int32_t level) { return level > ExperiencedArchaeologistLevel; });
    return experienced || g.PrestigePointsSpentValue() > ExperiencedPointsSpent;
}

void PrestigeRules::DoPrestige() {
    auto& g = Progress::game();
    const auto& coofs = PrestigeCoefficients::Get();

    g.SetPrestigePointsValue(g.PrestigePointsValue() + g.CurrentRunPrestigePoints);
    g.CurrentRunPrestigePoints = 0;

    // The end is one past position 45, cut to the vector's size, and both bounds shrink to 0 for
    // an empty vector. With 60 entries, positions 1 to 45 are cleared and 46 to 59 stay.
    const std::size_t heroes = std::min<std::size_t>(g.Upgrades.size(), LastResetHeroPosition + 1);
    std::fill(g.Upgrades.begin() + std::min<std::size_t>(1, heroes), g.Upgrades.begin() + heroes, 0);
    std::fill(g.HeroSkillsBought.begin(), g.HeroSkillsBought.end(), 0);
    if (g.Upgrades.size() > 1) {
        g.Upgrades[1] = 1;
    }

    // A damaged record may hold the largest level; the run then starts there rather than wrapping round.
    const std::int32_t start = coofs.StartingLevelAfterPrestige;
    // Archaeologist level 0 starts the run at 1, level 5 at 6.
    g.SetLevelValue(start < INT32_MAX ? start + 1 : start);
    g.SetMoneyValue(static_cast<double>(coofs.StartingGoldAfterPrestige));
    g.AllMoneyGot = 0;
    Apgreid::SetTapMultiplicatorDps(1);

    if (Game::HasInstance()) {
        for (Digger* digger : Game::Instance()->Diggers) {
            digger->Object().SetActive(false);
        }
    }
    MissionsManager::IncrementMission(MissionType::PrestigeCount, 1);

    for (engine::DateTime* used : {&g.TimeUsedActiveSkill1, &g.TimeUsedActiveSkill2, &g.TimeUsedActiveSkill3,
                                   &g.TimeUsedActiveSkill4, &g.TimeUsedActiveSkill5, &g.TimeUsedActiveSkill6}) {
        *used = engine::DateTime::MinValue();
    }

    auto& state = PrestigeState::Get();
    // Must read DonePrestige before the next line sets it, or no evacuation would count as the
    // first.
    state.FIRST_PRESTIGE = !g.DonePrestige;
    g.DonePrestige = true;
    if (state.FIRST_PRESTIGE && !state.PrestigeDoneLogged) {
        state.PrestigeDoneLogged = true;
        Analytics::LogFunnel("Prestige_Done");
    }

    engine::SceneManager& scenes = engine::World::Current().Scenes();
    scenes.LoadScene(scenes.ActiveSceneName());
}

void PrestigeRules::FreeReset() {
    ArchaeologistRules::Refund(ArchaeologistRules::RefundPrice::Free);
}

bool PrestigeRules::FirstPrestige() {
    return PrestigeState::Get().FIRST_PRESTIGE;
}
