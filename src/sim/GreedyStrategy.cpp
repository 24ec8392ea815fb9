/*
 * Plays the mining game by a simple rule: buy the hero level that adds the most damage for its
 * gold. Act is one turn: it starts boosters and active skills, learns skills, then buys levels
 * until nothing is worth buying or its presses run out. Decisions read the game state directly,
 * but actions go through SimSession as button presses, so the interface can refuse them. The panel
 * buttons work as toggles, so each method closes only what it opened itself.
 */
#include "sim/GreedyStrategy.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "mining/Apgreid.h"
#include "mining/BoosterType.h"
#include "mining/Game.h"
#include "mining/MultType.h"
#include "mining/PanelUpgrades.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillSlotState.h"
#include "mining/SkillsManager.h"
#include "mining/UpgradesMult.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "sim/SimSession.h"

namespace {

// Damage per second a hero adds with its next level; the pure form of the rule, so that asking changes nothing.
double NextLevelGain(int position, int level, int autoTaps) {
    // The gain is the damage at the next level minus the damage now, under the same prestige
    // points, skill and bonus. Going from 40 to 46 counts as 6. For the first hero that is damage
    // per tap, so it is multiplied by the taps per second.
    const auto& game = Progress::game();
    const double skill = SkillsManager::CalculateHeroDamageMultiplier(position - 1);
    const double bonus = SkillBonuses::Get().GlobalDPSBonus;
    const double pp = game.PrestigePointsValue();
    const double gain = Apgreid::ComputeDamage(position, level + 1, pp, skill, bonus) -
                        Apgreid::ComputeDamage(position, level, pp, skill, bonus);
    return position == 1 ? gain * autoTaps : gain;
}

} // namespace

// Returns a position from 1 up, or 0 when no hero is affordable and adds damage. The vector needs
// HeroCount + 1 entries, as it is indexed by position and entry 0 is unused.
int GreedyStrategy::BestHero(const std::vector<bool>& refused) const {
    const double gold = Progress::game().MoneyValue();
    Game* mining = Game::Instance();
    // At least one tap per second is assumed, or the first hero's gain would be zero without
    // automatic taps and it would never be chosen.
    const int autoTaps = mining ? std::max(1, mining->AutoTapsPerSecond()) : 1;
    int best = 0;
    double bestValue = 0.0;
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        if (refused[static_cast<std::size_t>(p)]) {
            continue;
        }
        const int level = Apgreid::HeroLevel(p);
        const double price =
            Apgreid::GetPressPrice(p, level, MultType::x1, gold, PrestigeCoefficients::Get().PriceCostReductionCoof)
                .Price;
        // Written as a negation so that a price that is not a number is skipped along with zero
        // and negative ones, which keeps the division below valid.
        if (!(price > 0.0) || price > gold) {
            continue;
        }
        // A gain of 30 for 10 gold scores 3 and beats a gain of 100 for 50 gold, which scores 2.
        // On a tie the lower position stays.
        const double value = NextLevelGain(p, level, autoTaps) / price;
        if (value > bestValue) {
            best = p;
            bestValue = value;
        }
    }
    return best;
}

// Collects the idle boosters before touching the interface, so the panel is not opened for
// nothing. The counter rises only for presses that were accepted.
void GreedyStrategy::UseBoosters(SimSession& session) {
    constexpr BoosterType Types[] = {BoosterType::DPS, BoosterType::Money, BoosterType::Clicker,
                                     BoosterType::Archaaeology, BoosterType::TapDamage};
    Game* mining = Game::Instance();
    if (!mining) {
        return;
    }
    std::vector<BoosterType> off;
    for (BoosterType type : Types) {
        // Taking a running booster again only restarts it; a player waits for it to end.
        if (!mining->IsBoosterRunning(type)) {
            off.push_back(type);
        }
    }
    // If the panel is already shown, pressing its button would close it, so this turn is skipped.
    if (off.empty() || session.Shown("PanelBoosters") || !session.Command("press BottomBar/ButtonBoosters")) {
        return;
    }
    for (BoosterType type : off) {
        if (session.Command("press Booster_" + std::string(BoosterTypeName(type)) + "/Button")) {
            ++boosted;
        }
    }
    session.Command("press BottomBar/ButtonBoosters");
}

// Works like UseBoosters: list the ready skills first, then open, press and close.
void GreedyStrategy::UseActiveSkills(SimSession& session) {
    std::vector<int> ready;
    for (int n = 1; n <= SkillsManager::ActiveSkillCount; ++n) {
        if (SkillsManager::CanActivateSkill(SkillsManager::ActiveSkillType(n))) {
            ready.push_back(n);
        }
    }
    if (ready.empty() || session.Shown("PanelActiveSkills") || !session.Command("press BottomBar/ButtonSkills")) {
        return;
    }
    for (int n : ready) {
        if (session.Command("press UIActiveSkillItem_" + std::to_string(n) + "/ButtonActivate")) {
            ++activated;
        }
    }
    session.Command("press BottomBar/ButtonSkills");
}

// Tries at most one skill per hero in a call, the next in order. Gold is read again for each hero
// because an earlier purchase may have spent it.
void GreedyStrategy::LearnSkills(SimSession& session) {
    for (int p = 1; p <= Apgreid::HeroCount; ++p) {
        const int slot = SkillsManager::BoughtCount(p);
        // The slot limit must be tested first, since a hero with all skills bought would otherwise
        // index past the slots. Slots count from 0 here, while the item names in the panel count
        // from 1.
        if (slot >= SkillsManager::SkillSlots || SkillsManager::GetSlotState(p, slot) != SkillSlotState::Buyable ||
            SkillsManager::HeroSkillPrices()[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(slot)] >
                Progress::game().MoneyValue()) {
            continue;
        }
        // The hero's row opens its skills panel; the slot's own button buys it.
        const bool opened = !session.Shown("PanelUpgrades");
        if (opened && !session.Command("press BottomBar/ButtonUpgrades")) {
            return;
        }
        if (session.Command("press Apgreid_" + std::to_string(p) + "/ButtonSkills")) {
            if (session.Command("press UIPanelHeroSkillItem_" + std::to_string(slot + 1) + "/ButtonBuy")) {
                ++skillsLearnt;
            }
            session.Command("press UIPanelHeroSkills/ButtonClose");
        }
        // Checked again because the button toggles: if the panel had closed meanwhile, pressing
        // would open it.
        if (opened && session.Shown("PanelUpgrades")) {
            session.Command("press BottomBar/ButtonUpgrades");
        }
    }
}

// Picks the largest bulk size whose whole price stays within BulkShare of the gold, leaving the
// rest for other heroes. BestHero has already found a single level affordable, so x1 is taken
// without a price test and the loop always ends in a selection.
void GreedyStrategy::ChooseMode(SimSession& session, int position) {
    struct Bulk {
        MultType Mode;
        const char* Button;
    };
    constexpr Bulk Modes[] = {{MultType::x100, "ButtonX100"}, {MultType::x10, "ButtonX10"}, {MultType::x1, "ButtonX1"}};
    const double gold = Progress::game().MoneyValue();
    const int level = Apgreid::HeroLevel(position);
    const float reduction = PrestigeCoefficients::Get().PriceCostReductionCoof;
    for (const Bulk& b : Modes) {
        const Apgreid::PressPrice price = Apgreid::GetPressPrice(position, level, b.Mode, gold, reduction);
        if (b.Mode != MultType::x1 && !(price.Price > 0.0 && price.Price <= BulkShare * gold)) {
            continue;
        }
        // The choice stays set between purchases, so the button is pressed only when the size
        // changes.
        if (UpgradesMult::CurrentType() != b.Mode) {
            session.Command(std::string("press ObjUpgradesMultiplier/") + b.Button);
        }
        return;
    }
}

void GreedyStrategy::Act(SimSession& session) {
    UseBoosters(session);
    UseActiveSkills(session);
    LearnSkills(session);
    PanelUpgrades* panel = PanelUpgrades::Find();
    std::vector<bool> refused(Apgreid::HeroCount + 1, false);
    // Asks once before opening, so the panel stays closed when there is nothing to buy.
    if (!panel || BestHero(refused) == 0) {
        return;
    }
    // The panel is open only while buying, as a player opens it to buy and closes it to watch the mine.
    const bool opened = !panel->Object().ActiveInHierarchy();
    if (opened && !session.Command("press BottomBar/ButtonUpgrades")) {
        return;
    }
    for (int press = 0; press < PressesPerAct; ++press) {
        // Chosen anew for each press, because the last purchase changed the gold, the price and
        // the gain.
        const int best = BestHero(refused);
        if (best == 0) {
            break;
        }
        ChooseMode(session, best);
        // Through the row's own button: a hidden or locked row refuses the press as it would refuse a finger.
        const std::int32_t before = Apgreid::HeroLevel(best);
        if (session.Command("press Apgreid_" + std::to_string(best) + "/ButtonUpgrade")) {
            // Counts the levels really gained, since one accepted press may add several in a bulk
            // mode.
            bought[static_cast<std::size_t>(best)] += Apgreid::HeroLevel(best) - before;
        } else {
            // A refused hero is left out for the rest of this turn only. Without this, the same
            // hero would be picked again until the presses ran out.
            refused[static_cast<std::size_t>(best)] = true;
        }
    }
    if (opened) {
        session.Command("press BottomBar/ButtonUpgrades");
    }
}
