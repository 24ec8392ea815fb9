#pragma once

#include "mining/MiningInputs.h"

struct PrestigeCoefficients;
struct SkillBonuses;
struct WeaponFactors;

// The balance of the game: hit points, gold and prestige points as functions of the level. Every number of the
// mining loop has its home here. Single-precision steps stay in float; everything else is double, and the values
// grow to infinity at very high levels without harm.
class GameSettings {
public:
    GameSettings() = delete;

    // 10 × 1.55^139, the health of monster number 140.
    static double MonsterHpAt140();
    // The health reached at monster number 500, kept bit for bit.
    static double MonsterHpAt500();

    static double GetMonsterHealth(int n);
    // Base hit points of a block on level L, before skills, archaeologists and weapons.
    static double GetBlockHp(int level);
    // The older, gentler health curve; only gold is still priced by it.
    static double GetMonsterHP_Old(int n);
    // Base gold of a block. The health part comes from the run's current level; n only sets the late-game factor.
    static double GetMonsterGold(int n, int currentLevel);
    // The same at the run's current level, LevelValue.
    static double GetMonsterGold(int n);
    // A stray flag must not be taken for a level.
    static double GetMonsterGold(int n, bool) = delete;
    static double GetPrestigePointsForLevel(int n);

    // Prestige points of a boss level, or −1 off the boss levels.
    static double CurrentLevelPrestigeGain(int level, double bonusPrestigePoints);
    static double GetMoneyBonus(const SkillBonuses& skills, const PrestigeCoefficients& prestige);
    // The prestige points a quick evacuation is worth, from one sum: Sum is the whole of it, as the mercenaries'
    // rewards count it; Payment is the half the gem-bought quick evacuation pays.
    struct QuickEvacuation {
        double Sum = 0;
        double Payment = 0;
    };
    static QuickEvacuation GetQuickEvacuation(int topScore, double bonusPrestigePoints);
    static double GetQuickEvacuationPP(int topScore, double bonusPrestigePoints);
    // The same for the player's TopScoreValue and the current archaeologist bonus.
    static double GetQuickEvacuationPP();

    // Hit points of the block that becomes the active one, as the mining loop sets MaxHP.
    static double GetBlockMaxHp(const MiningInputs& in, const PrestigeCoefficients& prestige,
                                const WeaponFactors& weapons);
    // Gold paid by a destroyed block.
    static double GetBlockGold(const MiningInputs& in, const SkillBonuses& skills,
                               const PrestigeCoefficients& prestige);
    // Prestige points paid by a destroyed boss block.
    static double GetBossPrestigePoints(const MiningInputs& in, const PrestigeCoefficients& prestige,
                                        const WeaponFactors& weapons);
    // Gold of `seconds` of idle mining at the current level, tap damage and DPS.
    static double GetOfflineEarnings(float seconds, const MiningInputs& in, const SkillBonuses& skills,
                                     const PrestigeCoefficients& prestige);
    static double GetTimeLapse(float seconds, const MiningInputs& in, const SkillBonuses& skills,
                               const PrestigeCoefficients& prestige);

    // The same, reading the coefficients of the current World.
    static double GetMoneyBonus();
    static double GetBlockMaxHp(const MiningInputs& in);
    static double GetBlockGold(const MiningInputs& in);
    static double GetBossPrestigePoints(const MiningInputs& in);
    static double GetOfflineEarnings(float seconds, const MiningInputs& in);
    static double GetTimeLapse(float seconds, const MiningInputs& in);

    static bool IsBossLevel(int level);
};
