#pragma once

// The archaeologist kinds. The value is also the kind's entry in UpgradesPrestige.
enum class PrestigeUpgradeType {
    UpgradeCostReduction = 0,
    SkillsCooldownReduction = 1,
    ActiveSkill1Duration = 2,
    ActiveSkill2Duration = 3,
    ActiveSkill3Duration = 4,
    ActiveSkill4Duration = 5,
    ActiveSkill5Duration = 6,
    ActiveSkill6Duration = 7,
    BossLifeReduction = 8,
    IdleGold = 9,
    IdleDPS = 10,
    Gold = 11,
    CriticalDamage = 12,
    TapDamage = 13,
    StartingGoldAfterPrestige = 14,
    StartingLevelAfterPrestige = 15,
    BonusPrestigePoints = 16
};
