#pragma once

// The state of the run that the balance formulas read, gathered by the mining loop at the moment it asks.
struct MiningInputs {
    int Level = 1;
    int TopScore = 1;
    int AutoTapsBought = 0;
    bool ActiveMinusBlockHP = false;
    bool ActiveBonusGold = false;
    bool GoldBooster = false;
    bool PrestigeBooster = false;
    double TapDamage = 0;
    double DPS = 0;
    // The pickaxe skin's factor on the prestige points of a boss level.
    float PickaxePrestigePoints = 1.0f;
};
