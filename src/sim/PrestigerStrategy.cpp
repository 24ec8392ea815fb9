#include "sim/PrestigerStrategy.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/kit/LazyList.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "mining/MultType.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PanelPrestigeUpgrades.h"
#include "prestige/PrestigeCoefficients.h"
#include "prestige/PrestigeRules.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "prestige/PrestigeUpgradesMult.h"
#include "prestige/UIPanelPurchaseAncients.h"
#include "prestige/UIPanelPurchaseAncientsItem.h"
#include "progress/Progress.h"
#include "sim/SimSession.h"

namespace {

using Kind = PrestigeUpgradeType;

// Block hit points grow by 1.55 a zone and block gold by 1.6, so a player bound by gold has damage of about
// gold^(ln 1.55 / ln 1.6): more gold, or cheaper heroes, are worth nearly as much as more damage.
const double GoldWeight = std::log(1.55) / std::log(1.6);
// Bosses hold a run up, but only one level in 25 is a boss.
constexpr double BossWeight = 0.5;
// A running active skill about doubles the part of the game it touches.
constexpr double SkillEffect = 1.0;
// A higher start or more starting gold saves only the first minutes of a run.
constexpr double StartGain = 0.002;

double Coefficient(Kind kind, std::int32_t level) {
    return PrestigeUpgradesManager::GetValue(kind, level);
}

// How much of the time an active skill runs when it is used each time it is ready.
double Uptime(double duration, double cooldown) {
    return cooldown > 0.0 ? std::min(1.0, duration / cooldown) : 1.0;
}

// The growth of every active skill's uptime when the cooldown factor goes from `from` to `to`; each skill touches
// about one sixth of the game.
double CooldownGain(double from, double to) {
    double gain = 0.0;
    for (int n = 1; n <= SkillsManager::ActiveSkillCount; ++n) {
        const SkillType type = SkillsManager::ActiveSkillType(n);
        const double duration = SkillsManager::GetActiveSkillDuration(type);
        const double base = SkillsManager::GetActiveSkillCooldown(type) /
                            static_cast<double>(PrestigeCoefficients::Get().SkillsCooldownReductionCoof);
        gain += std::log((1.0 + SkillEffect * Uptime(duration, base * to)) /
                         (1.0 + SkillEffect * Uptime(duration, base * from)));
    }
    return gain / SkillsManager::ActiveSkillCount;
}

// What the spent points take from the heroes' damage.
double SpendLoss(double cost, double banked) {
    return std::log((100.0 + banked) / (100.0 + std::max(0.0, banked - cost)));
}

} // namespace

double PrestigerStrategy::Gain(Kind kind, std::int32_t level, const Weights& w) {
    const double now = Coefficient(kind, level);
    const double next = Coefficient(kind, level + 1);
    const auto factor = [](double a, double b) { return std::log(b / a); };
    switch (kind) {
    case Kind::UpgradeCostReduction:
        return GoldWeight * factor(1.0 - 0.01 * next, 1.0 - 0.01 * now);
    case Kind::SkillsCooldownReduction:
        return CooldownGain(1.0 - 0.01 * now, 1.0 - 0.01 * next);
    case Kind::ActiveSkill1Duration:
    case Kind::ActiveSkill2Duration:
    case Kind::ActiveSkill3Duration:
    case Kind::ActiveSkill4Duration:
    case Kind::ActiveSkill5Duration:
    case Kind::ActiveSkill6Duration: {
        const SkillType type =
            SkillsManager::ActiveSkillType(static_cast<int>(kind) - static_cast<int>(Kind::ActiveSkill1Duration) + 1);
        const double cooldown = SkillsManager::GetActiveSkillCooldown(type);
        // Each skill touches about one sixth of the game.
        return factor(1.0 + SkillEffect * Uptime(30.0 + now, cooldown),
                      1.0 + SkillEffect * Uptime(30.0 + next, cooldown)) /
               SkillsManager::ActiveSkillCount;
    }
    case Kind::BossLifeReduction:
        return BossWeight * factor(1.0 - 0.01 * next, 1.0 - 0.01 * now);
    case Kind::Gold:
        return GoldWeight * factor(1.0 + now / 100.0, 1.0 + next / 100.0);
    case Kind::CriticalDamage: {
        const auto expected = [&](double bonus) {
            return 1.0 + w.CritChance * (w.CritMultiplier + bonus / 100.0 - 1.0);
        };
        return w.TapShare * factor(std::max(1e-9, expected(now)), std::max(1e-9, expected(next)));
    }
    case Kind::TapDamage:
        return w.TapShare * factor(1.0 + now / 100.0, 1.0 + next / 100.0);
    case Kind::StartingGoldAfterPrestige:
        return StartGain;
    case Kind::StartingLevelAfterPrestige:
        // The run would start on level next + 1.
        return GameSettings::GetBlockHp(static_cast<int>(next) + 1) <= StartBlockSeconds * w.StartDamage ? StartGain
                                                                                                         : 0.0;
    case Kind::BonusPrestigePoints:
        // More points a run is, once banked, as much more damage.
        return factor(1.0 + now / 100.0, 1.0 + next / 100.0);
    case Kind::IdleGold:
    case Kind::IdleDPS:
        break;
    }
    return 0.0;
}

double PrestigerStrategy::DamagePerSecond() {
    Game* mining = Game::Instance();
    return mining ? std::max(1, mining->AutoTapsPerSecond()) * mining->TAP_DAMAGE() + mining->DPS() : 0.0;
}

PrestigerStrategy::Weights PrestigerStrategy::Measure() {
    Weights w;
    if (Game* mining = Game::Instance()) {
        const double taps = std::max(1, mining->AutoTapsPerSecond()) * mining->TAP_DAMAGE();
        const double total = taps + mining->DPS();
        if (total > 0.0) {
            w.TapShare = taps / total;
        }
    }
    const auto& skills = SkillBonuses::Get();
    w.CritChance = std::clamp((skills.CritChanceClick * 100.0 + 10.0) / 100.0, 0.0, 1.0);
    w.CritMultiplier = skills.CritMultiplierClick;
    return w;
}

bool PrestigerStrategy::TimeToEvacuate(double now) {
    const auto& g = Progress::game();
    const double elapsed = now - runStart;
    if (g.CurrentRunPrestigePoints <= 0.0 || elapsed < MinimumRunSeconds) {
        return false;
    }
    const double rate = g.CurrentRunPrestigePoints / elapsed * 3600.0;
    if (rate > bestRate) {
        bestRate = rate;
        return false;
    }
    return rate < EvacuateBelowBest * bestRate && PrestigeRules::CanPrestige(g);
}

bool PrestigerStrategy::Evacuate(SimSession& session, double now) {
    const Weights measured = Measure();
    const bool opened = !session.Shown("PanelPrestige");
    if (opened && !session.Command("press BottomBar/ButtonDoPrestige")) {
        return false;
    }
    if (!session.Command("press PanelPrestige/Body/ButtonPrestige")) {
        if (opened) {
            session.Command("press BottomBar/ButtonDoPrestige");
        }
        return false;
    }
    // The scene reloads in the coming frames; the new run starts from here.
    ++evacuations;
    weights = measured;
    runStart = now;
    bestRate = 0.0;
    spending = true;
    rerollsLeft = RerollsPerRun;
    freshRun = true;
    return true;
}

bool PrestigerStrategy::BuyLevel(SimSession& session, Kind kind) {
    PanelPrestigeUpgrades* panel = PanelPrestigeUpgrades::Find();
    if (!panel) {
        return false;
    }
    const auto& kinds = panel->RowKinds();
    const auto it = std::find(kinds.begin(), kinds.end(), kind);
    if (it == kinds.end()) {
        return false;
    }
    const int row = static_cast<int>(it - kinds.begin());
    // A row below the view is scrolled to first, as a finger would.
    if (panel->List) {
        panel->List->ScrollToRow(row);
    }
    const std::string press = "press ApgreidPrestige_" + std::to_string(row) + "/ObjNotMaxLevel/ButtonUpgrade";
    if (session.Command(press)) {
        return true;
    }
    // A row made just now wakes with the next frame.
    session.Frames(1);
    return session.Command(press);
}

bool PrestigerStrategy::Hire(SimSession& session, Kind kind) {
    UIPanelPurchaseAncients* hiring = UIPanelPurchaseAncients::Find();
    if (!hiring) {
        return false;
    }
    for (std::size_t j = 0; j < hiring->Ancients.size(); ++j) {
        const UIPanelPurchaseAncientsItem* item = hiring->Ancients[j];
        if (item && item->Object().ActiveInHierarchy() && item->Upgrade == kind) {
            return session.Command("press Ancient_" + std::to_string(j) + "/ButtonSelect") &&
                   session.Command("press PanelHireArchaeologists/Body/ButtonPurchase");
        }
    }
    return false;
}

bool PrestigerStrategy::BuyBest(SimSession& session) {
    const double banked = Progress::game().PrestigePointsValue();
    struct Choice {
        Kind kind = Kind::UpgradeCostReduction;
        bool hire = false;
        double gain = 0.0;
        double cost = 0.0;
    };
    std::optional<Choice> best;
    auto consider = [&](const Choice& c) {
        if (c.cost > banked || !(c.gain > SpendLoss(c.cost, banked))) {
            return;
        }
        if (!best || c.gain / c.cost > best->gain / best->cost) {
            best = c;
        }
    };
    for (int k = 0; k < ArchaeologistRules::KindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        const std::int32_t level = ArchaeologistRules::Level(kind);
        if (level <= 0) {
            continue;
        }
        const ArchaeologistRules::Purchase p = ArchaeologistRules::GetPurchase(kind, MultType::x1);
        if (p.Count > 0 && p.Cost > 0.0) {
            consider({kind, false, Gain(kind, level, weights), p.Cost});
        }
    }
    const double hirePrice = std::max(1.0, static_cast<double>(ArchaeologistRules::HirePrice()));
    // The hiring panel is worth a look only when some unhired kind could beat the best level on offer.
    double bestHire = 0.0;
    for (int k = 0; k < ArchaeologistRules::KindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        if (ArchaeologistRules::IsHireable(kind) && ArchaeologistRules::Level(kind) <= 0) {
            bestHire = std::max(bestHire, Gain(kind, 0, weights));
        }
    }
    const bool canHire = hirePrice <= banked && bestHire > SpendLoss(hirePrice, banked) &&
                         (!best || bestHire / hirePrice > best->gain / best->cost);
    bool hiringOpen = false;
    if (canHire && session.Command("press PanelPrestigeUpgrades/Body/ButtonHire")) {
        // The offers are what the hiring panel shows.
        hiringOpen = true;
        if (UIPanelPurchaseAncients* hiring = UIPanelPurchaseAncients::Find()) {
            for (const UIPanelPurchaseAncientsItem* item : hiring->Ancients) {
                if (item && item->Object().ActiveInHierarchy()) {
                    consider({item->Upgrade, true, Gain(item->Upgrade, 0, weights), hirePrice});
                }
            }
        }
    }
    bool bought = false;
    if (!best && hiringOpen && rerollsLeft > 0) {
        // Nothing on offer is worth its points: a free reroll by a rewarded offer draws new kinds. The rerolls
        // show once an offer is selected.
        --rerollsLeft;
        const bool rerolled = session.Command("press Ancient_0/ButtonSelect") &&
                              session.Command("press PanelHireArchaeologists/Body/ButtonRerollAds");
        rerolls += rerolled ? 1 : 0;
        session.Command("press PanelHireArchaeologists/ButtonClose");
        return rerolled;
    }
    if (best && best->hire) {
        bought = Hire(session, best->kind);
        hires += bought ? 1 : 0;
        // A hire closes the hiring panel by itself.
        hiringOpen = hiringOpen && !bought && session.Shown("PanelHireArchaeologists");
    }
    if (hiringOpen) {
        session.Command("press PanelHireArchaeologists/ButtonClose");
    }
    if (best && !best->hire) {
        bought = BuyLevel(session, best->kind);
        levelsBought += bought ? 1 : 0;
    }
    return bought;
}

void PrestigerStrategy::Spend(SimSession& session) {
    if (Progress::game().PrestigePointsValue() < 1.0) {
        spending = false;
        return;
    }
    const bool opened = !session.Shown("PanelPrestigeUpgrades");
    // The entry unlocks a moment after the new run starts; the next second tries again.
    if (opened && !session.Command("press BottomBar/ButtonPrestigeUpgrades")) {
        return;
    }
    if (PrestigeUpgradesMult::CurrentType() != MultType::x1) {
        session.Command("press PanelPrestigeUpgrades/Body/ButtonPrestigeX1");
    }
    int presses = 0;
    while (presses < PressesPerAct && BuyBest(session)) {
        ++presses;
    }
    // Stopped short of the limit: nothing more is worth its points until the next evacuation.
    spending = presses == PressesPerAct;
    if (opened && session.Shown("PanelPrestigeUpgrades")) {
        session.Command("press BottomBar/ButtonPrestigeUpgrades");
    }
}

void PrestigerStrategy::Act(SimSession& session) {
    const double now = session.SimulatedSeconds();
    if (runStart < 0.0) {
        runStart = now;
        weights = Measure();
    }
    if (freshRun) {
        freshRun = false;
        weights.StartDamage = DamagePerSecond();
    }
    if (spending) {
        Spend(session);
    }
    if (TimeToEvacuate(now) && Evacuate(session, now)) {
        return;
    }
    greedy.Act(session);
}
