#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"

// Rules of features that the main screen and the progression gate only read: who can claim a daily bonus, whether
// an achievement waits to be collected, whether a seasonal event runs, and the lessons the gate starts. Each
// feature installs its rule here when it exists in the game; an empty rule reads as "no" and an empty action
// does nothing, so the main screen works the same before and after a feature is added. World-wide.
struct FeatureHooks {
    // The mercenaries panel reports a change the player should look at.
    std::function<bool()> MercenaryChangePending;
    std::function<bool()> DailyBonusClaimable;
    std::function<bool()> AnyAchievementCollectable;
    std::function<bool()> NewYearEventRunning;
    std::function<bool()> EasterEventRunning;
    // Starts a tutorial lesson by name ("Skins", "BuyFirstHero", "Prestige", "Skills", "Mercenaries",
    // "Achievements", "HireArchaeologists").
    std::function<void(const std::string& lesson)> StartTutorial;
    // Whether a lesson is finished; lessons without their own flag in the record ask here.
    std::function<bool(const std::string& lesson)> TutorialDone;
    // The two gift timers of the main screen.
    std::function<void()> StartGiftTimers;

    static FeatureHooks& Get() { return engine::World::Current().State<FeatureHooks>(); }

    static bool Ask(const std::function<bool()>& rule) { return rule ? rule() : false; }
};
