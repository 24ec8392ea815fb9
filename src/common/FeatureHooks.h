#pragma once

#include <string>

#include "common/FeatureHook.h"
#include "engine/core/World.h"

// Rules of features that the main screen, the progression gate and the mining loop only read: who can claim a
// daily bonus, whether an achievement waits to be collected, whether a seasonal event runs, and the lessons the
// gate starts. A feature that exists installs its rule from one of its components and releases the token when
// that component is disabled; a feature with a rule class of its own is called directly instead. A missing rule
// reads as "no" and a missing action does nothing, so the screens work the same before and after a feature is
// added. World-wide.
struct FeatureHooks {
    // The mercenaries panel reports a change the player should look at.
    FeatureHook<bool()> MercenaryChangePending;
    FeatureHook<bool()> DailyBonusClaimable;
    FeatureHook<bool()> AnyAchievementCollectable;
    FeatureHook<bool()> NewYearEventRunning;
    FeatureHook<bool()> EasterEventRunning;
    // Starts a tutorial lesson by name ("Skins", "BuyFirstHero", "Prestige", "Skills", "Mercenaries",
    // "Achievements", "HireArchaeologists", "ArchaeologyFragment").
    FeatureHook<void(const std::string& lesson)> StartTutorial;
    // Whether a lesson is finished; lessons without their own flag in the record ask here.
    FeatureHook<bool(const std::string& lesson)> TutorialDone;
    // The two gift timers of the main screen.
    FeatureHook<void()> StartGiftTimers;
    // Whether this is the first game scene after the first evacuation.
    FeatureHook<bool()> FirstSceneAfterFirstPrestige;

    static FeatureHooks& Get() { return engine::World::Current().State<FeatureHooks>(); }
};
