#include "mining/GameSettings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "mining/SkillBonuses.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "weapons/WeaponFactors.h"

namespace {

// Five levels make a zone; the monster number of a block is its zone.
// In 64 bits so that no level read from a damaged record can overflow the arithmetic.
int ZoneOf(int level) {
    return static_cast<int>((std::int64_t{level} - 1) / 5 + 1);
}
int PositionInZone(int level) {
    return static_cast<int>((std::int64_t{level} - 1) % 5);
}

// The share of the way from one zone's health to the next. It has always been a float step, and the stored
// balance depends on it: 0.2f widens to 0.20000000298023224, not 0.2.
double ZoneFraction(int level) {
    float f = static_cast<float>(PositionInZone(level)) / 5.0f;
    return static_cast<double>(f);
}

constexpr double BossFactor = 10;
constexpr double GoldDivisor = 15;
constexpr double PrestigeExponent = 1.3;
constexpr double QuickEvacuationBase = 7;
// The prestige booster's factor is the single-precision 1.2.
constexpr double PrestigeBoosterFactor = static_cast<double>(1.2f);

double Interpolate(double a, double b, int level) {
    const double f = ZoneFraction(level);
    // Deep enough, both ends are infinite (or the next one is and f is 0); the plain sum would then be NaN.
    if (f == 0 || a == b) {
        return a;
    }
    return a + (b - a) * f;
}

} // namespace

bool GameSettings::IsBossLevel(int level) {
    return PositionInZone(level) == 4 && ZoneOf(level) % 5 == 0;
}

double GameSettings::MonsterHpAt140() {
    static const double value = 10.0 * std::pow(1.55, 139);
    return value;
}

double GameSettings::MonsterHpAt500() {
    return std::bit_cast<double>(std::uint64_t{0x4A0723F4FBCE739B});
}

double GameSettings::GetMonsterHealth(int n) {
    if (n <= 140) {
        return std::ceil((n - 1.0 + std::pow(1.55, n - 1.0)) * 10);
    }
    if (n <= 500) {
        return std::pow(1.145, n - 140) * MonsterHpAt140();
    }
    const int a = static_cast<int>(std::floor(n / 500.0));
    const int b = a * 500;
    double h = MonsterHpAt500();
    double g = 1.146;
    for (int i = 0; i < a - 1; ++i) {
        h *= std::pow(g, 500);
        g += 0.001;
        if (std::isinf(h)) {
            // Nothing below can bring it back; the highest levels would otherwise loop for nothing.
            return h;
        }
    }
    // In double: 10 × n overflows an int long before the health does.
    return (10.0 * n - 10.0) + h * std::pow(1.145 + 0.001 * a, n - b);
}

double GameSettings::GetBlockHp(int level) {
    const int z = ZoneOf(level);
    const double h = Interpolate(GetMonsterHealth(z), GetMonsterHealth(z + 1), level);
    return IsBossLevel(level) ? h * BossFactor : h;
}

double GameSettings::GetMonsterHP_Old(int n) {
    const int m = std::min(n, 140);
    const double b = (m - 1.0 + std::pow(1.6, m - 1.0)) * 10;
    if (n <= 140) {
        return std::ceil(b);
    }
    return std::ceil(std::pow(1.15, n - 140) * b);
}

double GameSettings::GetMonsterGold(int n, int currentLevel) {
    const int z = ZoneOf(currentLevel);
    double h = Interpolate(GetMonsterHP_Old(z), GetMonsterHP_Old(z + 1), currentLevel);
    if (IsBossLevel(currentLevel)) {
        h *= BossFactor;
    }
    const double k = std::min(3.0, std::pow(1.025, std::max(0.0, n - 75.0)));
    return std::ceil(h / GoldDivisor * k) * 2;
}

double GameSettings::GetPrestigePointsForLevel(int n) {
    if (n <= 99) {
        return std::ceil(std::pow((n + 20.0) / 25.0, PrestigeExponent) * 0.5);
    }
    return std::floor(std::pow((n - 80.0) / 25.0, PrestigeExponent) * 5);
}

double GameSettings::CurrentLevelPrestigeGain(int level, double bonusPrestigePoints) {
    if (!IsBossLevel(level)) {
        return -1;
    }
    return std::ceil(GetPrestigePointsForLevel(level / 5) * bonusPrestigePoints);
}

double GameSettings::GetMoneyBonus(const SkillBonuses& skills, const PrestigeCoefficients& prestige) {
    return skills.GlobalGoldBonus * static_cast<double>(prestige.BonusGold);
}

GameSettings::QuickEvacuation GameSettings::GetQuickEvacuation(int topScore, double bonusPrestigePoints) {
    // In 64 bits so that a damaged top score cannot overflow the subtraction.
    const std::int64_t past = static_cast<std::int64_t>(topScore) - 1;
    double s = QuickEvacuationBase;
    if (past >= 25) {
        const std::int64_t steps = past / 25;
        for (std::int64_t k = 1; k <= steps; ++k) {
            s += GetPrestigePointsForLevel(static_cast<int>(25 * k)) * bonusPrestigePoints;
        }
    }
    QuickEvacuation result;
    result.Sum = past < 25 ? s : std::ceil(s);
    result.Payment = std::ceil(s * 0.5);
    return result;
}

double GameSettings::GetQuickEvacuationPP(int topScore, double bonusPrestigePoints) {
    return GetQuickEvacuation(topScore, bonusPrestigePoints).Sum;
}

double GameSettings::GetBlockMaxHp(const MiningInputs& in, const PrestigeCoefficients& prestige,
                                   const WeaponFactors& weapons) {
    double hp = GetBlockHp(in.Level);
    if (in.ActiveMinusBlockHP) {
        hp *= 0.5;
    }
    hp *= 0.5;
    if (IsBossLevel(in.Level)) {
        hp *= static_cast<double>(prestige.BossLifeReductionCoof);
    }
    hp *= static_cast<double>(weapons.ReduceBlockHP);
    return hp;
}

double GameSettings::GetBlockGold(const MiningInputs& in, const SkillBonuses& skills,
                                  const PrestigeCoefficients& prestige) {
    double gold = GetMonsterGold(in.Level, in.Level);
    if (in.ActiveBonusGold) {
        gold *= 2.5;
    }
    gold *= skills.GlobalGoldBonus;
    gold *= static_cast<double>(prestige.BonusGold);
    if (in.GoldBooster) {
        gold *= 2;
    }
    gold *= 2;
    return gold;
}

double GameSettings::GetBossPrestigePoints(const MiningInputs& in, const PrestigeCoefficients& prestige,
                                           const WeaponFactors& weapons) {
    double p = CurrentLevelPrestigeGain(in.Level, prestige.BonusPrestigePoints);
    p *= 1.5;
    if (in.PrestigeBooster) {
        p *= PrestigeBoosterFactor;
    }
    return std::ceil(p * static_cast<double>(weapons.MorePrestigePoints));
}

double GameSettings::GetOfflineEarnings(float seconds, const MiningInputs& in, const SkillBonuses& skills,
                                        const PrestigeCoefficients& prestige) {
    const int z = ZoneOf(in.Level);
    const double health = GetMonsterHealth(z);
    double gold = GetMonsterGold(z, in.Level);
    gold *= 2;
    if (in.GoldBooster) {
        gold *= 2;
    }
    if (IsBossLevel(in.Level)) {
        gold /= BossFactor;
    }
    const double taps = in.AutoTapsBought <= 0 ? 0.0 : in.TapDamage * 5 * in.AutoTapsBought;
    const double rate = taps + in.DPS;
    if (!(rate > 0)) {
        // Nothing digs, so nothing is earned; at the highest levels the gold alone is infinite and the
        // product would be NaN instead of 0.
        return 0;
    }
    const double secondsPerBlock = health / rate + 0.5;
    if (!std::isfinite(secondsPerBlock)) {
        // A block that never breaks pays nothing in any finite time, however much gold it holds.
        return 0;
    }
    return gold * (static_cast<double>(seconds) / secondsPerBlock) * GetMoneyBonus(skills, prestige);
}

double GameSettings::GetTimeLapse(float seconds, const MiningInputs& in, const SkillBonuses& skills,
                                  const PrestigeCoefficients& prestige) {
    return GetOfflineEarnings(seconds, in, skills, prestige);
}

double GameSettings::GetMoneyBonus() {
    return GetMoneyBonus(SkillBonuses::Get(), PrestigeCoefficients::Get());
}

double GameSettings::GetBlockMaxHp(const MiningInputs& in) {
    return GetBlockMaxHp(in, PrestigeCoefficients::Get(), WeaponFactors::Get());
}

double GameSettings::GetBlockGold(const MiningInputs& in) {
    return GetBlockGold(in, SkillBonuses::Get(), PrestigeCoefficients::Get());
}

double GameSettings::GetBossPrestigePoints(const MiningInputs& in) {
    return GetBossPrestigePoints(in, PrestigeCoefficients::Get(), WeaponFactors::Get());
}

double GameSettings::GetOfflineEarnings(float seconds, const MiningInputs& in) {
    return GetOfflineEarnings(seconds, in, SkillBonuses::Get(), PrestigeCoefficients::Get());
}

double GameSettings::GetTimeLapse(float seconds, const MiningInputs& in) {
    return GetTimeLapse(seconds, in, SkillBonuses::Get(), PrestigeCoefficients::Get());
}

double GameSettings::GetMonsterGold(int n) {
    return GetMonsterGold(n, Progress::game().LevelValue());
}

double GameSettings::GetQuickEvacuationPP() {
    return GetQuickEvacuationPP(Progress::game().TopScoreValue(), PrestigeCoefficients::Get().BonusPrestigePoints);
}
