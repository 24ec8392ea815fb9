#pragma once

#include <cstdint>

#include "engine/core/World.h"

// Archaeologist coefficients; PrestigeUpgradesManager::CalculateCoofs rebuilds them from UpgradesPrestige at every
// scene start and after every change of an archaeologist level. These are the values before the first computation.
struct PrestigeCoefficients {
    float PriceCostReductionCoof = 1.0f;
    float SkillsCooldownReductionCoof = 1.0f;
    float ActiveSkill1BonusTime = 0.0f;
    float ActiveSkill2BonusTime = 0.0f;
    float ActiveSkill3BonusTime = 0.0f;
    float ActiveSkill4BonusTime = 0.0f;
    float ActiveSkill5BonusTime = 0.0f;
    float ActiveSkill6BonusTime = 0.0f;
    float BossLifeReductionCoof = 1.0f;
    float BonusIdleGold = 1.0f;
    float BonusIdleDPS = 1.0f;
    float BonusGold = 1.0f;
    float BonusCritDamage = 1.0f;
    float BonusTapDamage = 1.0f;
    float StartingGoldAfterPrestige = 1.0f;
    std::int32_t StartingLevelAfterPrestige = 1;
    double BonusPrestigePoints = 1;

    static PrestigeCoefficients& Get() { return engine::World::Current().State<PrestigeCoefficients>(); }
};
