#pragma once

#include "engine/core/World.h"

// Global bonuses bought with hero skills; SkillsManager::Recalculate rebuilds them from HeroSkillsBought.
// They stay at 1 until the game scene recalculates them at start.
struct SkillBonuses {
    double GlobalDPSBonus = 1;
    double GlobalGoldBonus = 1;
    double ClickDPSPercent = 1;
    double CritChanceClick = 1;
    double CritMultiplierClick = 1;

    static SkillBonuses& Get() { return engine::World::Current().State<SkillBonuses>(); }
};
