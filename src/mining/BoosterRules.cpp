/*
 * Applies the booster rules to flags and start times stored in Game. UseBoost requests an offer,
 * whose successful answer leads to Grant; Grant records the start and raises the flag, and
 * ExpireBoosters lowers it once the duration has passed. Flag and Start map a type to its two
 * members, so both switches must cover the same types. A type outside the enumeration gets a null
 * pointer, which callers test before use.
 */
#include "mining/BoosterRules.h"

#include <memory>

#include "engine/text/Format.h"
#include "engine/time/Clock.h"
#include "mining/Game.h"
#include "online/Analytics.h"
#include "common/AdsManager.h"

namespace {

// Const and mutable access to the same members.
template <class G> auto Flag(G& game, BoosterType type) -> decltype(&game.IsBoostDPS) {
    // The return type follows the constness of G: a const Game yields a pointer to const, so one
    // switch serves both readers and writers.
    switch (type) {
    case BoosterType::DPS:
        return &game.IsBoostDPS;
    case BoosterType::Money:
        return &game.IsBoostGold;
    case BoosterType::Clicker:
        return &game.IsBoostClicker;
    case BoosterType::Archaaeology:
        return &game.IsBoostArchaeology;
    case BoosterType::TapDamage:
        return &game.IsBoostTapDamage;
    }
    return nullptr;
}

template <class G> auto Start(G& game, BoosterType type) -> decltype(&game.TimeStartBoostDPS) {
    switch (type) {
    case BoosterType::DPS:
        return &game.TimeStartBoostDPS;
    case BoosterType::Money:
        return &game.TimeStartBoostGold;
    case BoosterType::Clicker:
        return &game.TimeStartBoostClicker;
    case BoosterType::Archaaeology:
        return &game.TimeStartBoostArchaeology;
    case BoosterType::TapDamage:
        return &game.TimeStartBoostTapDamages;
    }
    return nullptr;
}

bool Expire(Game& game, BoosterType type, engine::DateTime now) {
    bool* flag = Flag(game, type);
    // A known flag also guarantees a start time, because Start handles the same types; that is why
    // its result is dereferenced below without a test.
    if (!flag || !*flag) {
        return false;
    }
    // A booster ends exactly at its duration: one of 30 minutes started at 12:00:00 still runs at
    // 12:29:59 and is off at 12:30:00.
    if (now - *Start(game, type) < BoosterRules::Duration(type)) {
        return false;
    }
    *flag = false;
    return true;
}

} // namespace

bool BoosterRules::IsValid(BoosterType type) {
    // The range test relies on the values being contiguous, with DPS first and TapDamage last; a
    // type added after TapDamage needs the upper bound moved.
    const int v = static_cast<int>(type);
    return v >= static_cast<int>(BoosterType::DPS) && v <= static_cast<int>(BoosterType::TapDamage);
}

engine::TimeSpan BoosterRules::Duration(BoosterType type) {
    if (!IsValid(type)) {
        return engine::TimeSpan::Zero();
    }
    return engine::TimeSpan::FromSeconds(type == BoosterType::Clicker ? Game::ClickerBoosterSeconds
                                                                      : Game::BoosterSeconds);
}

std::string BoosterRules::GrantEvent(BoosterType type) {
    switch (type) {
    case BoosterType::DPS:
        return "AD_Booster_DPS";
    case BoosterType::Money:
        return "AD_Booster_Money";
    case BoosterType::Clicker:
        return "AD_Booster_AutoTap";
    case BoosterType::Archaaeology:
        return "AD_Booster_PrestigePoints";
    case BoosterType::TapDamage:
        return "AD_Booster_TapDamage";
    }
    return {};
}

bool BoosterRules::IsRunning(const Game& game, BoosterType type) {
    const bool* flag = Flag(game, type);
    return flag && *flag;
}

engine::DateTime BoosterRules::StartTime(const Game& game, BoosterType type) {
    const engine::DateTime* start = Start(game, type);
    return start ? *start : engine::DateTime::MinValue();
}

engine::TimeSpan BoosterRules::Remaining(const Game& game, BoosterType type, engine::DateTime now) {
    if (!IsValid(type)) {
        return engine::TimeSpan::Zero();
    }
    // Started at 12:00 with 30 minutes, it gives 20 minutes at 12:10, and a negative span once the
    // end has passed.
    return StartTime(game, type) + Duration(type) - now;
}

std::string BoosterRules::RemainingText(const Game& game, BoosterType type, engine::DateTime now) {
    const engine::TimeSpan left = Remaining(game, type, now);
    return engine::Format("Time remaining: {0:D2}:{1:D2}", left.Minutes(), left.Seconds());
}

void BoosterRules::UseBoost(Game& game, BoosterType type) {
    if (!IsValid(type)) {
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        return;
    }
    // Should an offer ever answer after the scene is gone, the callback finds another game or none and grants
    // nothing.
    Game* target = &game;
    ads->ShowRewarded([target, type](bool success) {
        // The pointer is compared with the current instance before it is dereferenced, so the
        // order of these tests matters.
        if (!success || !Game::HasInstance() || Game::Instance() != target) {
            return;
        }
        Grant(*target, type, target->GetWorld().GetClock().Now());
    });
}

void BoosterRules::Grant(Game& game, BoosterType type, engine::DateTime now) {
    // Granting leaves the flag untouched for an unknown type and logs no event either.
    bool* flag = Flag(game, type);
    if (!flag) {
        return;
    }
    Analytics::LogEvent(GrantEvent(type));
    *Start(game, type) = now;
    *flag = true;
}

bool BoosterRules::ExpireBoosters(Game& game, engine::DateTime now) {
    for (BoosterType type : {BoosterType::DPS, BoosterType::Money, BoosterType::Archaaeology, BoosterType::TapDamage,
                             BoosterType::Clicker}) {
        // One call ends at most one booster; if two run out together, the second goes on the next
        // call.
        if (Expire(game, type, now)) {
            return true;
        }
    }
    return false;
}
