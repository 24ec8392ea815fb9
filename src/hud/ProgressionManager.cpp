/*
 * Turns the player's record into the state of the main screen's buttons and starts the lesson that
 * is due. OnEnable, Activate and Update all lead to Check, which works the buttons out afresh on
 * each pass. Awake must have run before the event objects can show, because Check reads the two
 * event flags set there.
 */
#include "hud/ProgressionManager.h"

#include <cstdint>

#include "common/FeatureHooks.h"
#include "common/FinishedLessons.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "mining/Apgreid.h"
#include "mining/SkillsManager.h"
#include "progress/Progress.h"

namespace {

// Usable leaves the button on the screen and sets only whether it can be pressed, while Shown
// switches the whole object on or off. Both skip a button that is not set.
void Usable(engine::Button* button, bool value) {
    if (button) {
        button->Interactable = value;
    }
}

void Shown(engine::Button* button, bool value) {
    if (button) {
        button->Object().SetActive(value);
    }
}

void Shown(engine::SceneObject* object, bool value) {
    if (object) {
        object->SetActive(value);
    }
}

void StartLesson(const char* lesson) {
    FeatureHooks::Get().StartTutorial(lesson);
}

// The first-miner lesson has no flag in the record; the tutorial knows, or every lesson was marked finished.
bool FirstMinerLessonDone() {
    return FinishedLessons::Get().LessonsWithoutFlags || FeatureHooks::Get().TutorialDone("BuyFirstHero");
}

bool AnyActiveSkillOwned() {
    // Active skills are numbered from 1, so the last number is included.
    for (int n = 1; n <= SkillsManager::ActiveSkillCount; ++n) {
        if (SkillsManager::IsActiveSkillOwned(SkillsManager::ActiveSkillType(n))) {
            return true;
        }
    }
    return false;
}

} // namespace

void ProgressionManager::Awake() {
    // The seasonal events are decided once, when the scene starts.
    auto& hooks = FeatureHooks::Get();
    IsNewYearEvent = hooks.NewYearEventRunning();
    IsEasterEvent = hooks.EasterEventRunning();
}

void ProgressionManager::OnEnable() {
    if (IsActive) {
        Check(false);
    }
}

void ProgressionManager::Activate() {
    IsActive = true;
    const bool started = Check(false);
    // The archaeologists' lesson starts only when the pass above started none, which keeps to one
    // lesson at a time.
    if (!started && Progress::game().DonePrestige && FeatureHooks::Get().FirstSceneAfterFirstPrestige()) {
        StartLesson("HireArchaeologists");
    }
}

void ProgressionManager::Update() {
    if (!IsActive) {
        return;
    }
    timer += GetWorld().Time().DeltaTime;
    if (timer >= Interval) {
        // Set to zero rather than reduced by Interval, so a long frame leads to one pass and not
        // to several in a row.
        timer = 0.0f;
        Check(true);
    }
}

bool ProgressionManager::Check(bool halfSecondStep) {
    auto& g = Progress::game();
    bool started = false;
    // The first lesson asked for in a pass wins; later requests are dropped and come up again in a
    // later pass if their conditions still hold.
    auto startOne = [&started](const char* lesson) {
        if (!started) {
            started = true;
            StartLesson(lesson);
        }
    };
    const std::int32_t level = g.LevelValue();
    const bool prestige = g.DonePrestige;
    const double points = g.PrestigePointsValue();

    Usable(ButtonPrestigeUpgrades, points > 0 || prestige);
    Usable(ButtonSkills, AnyActiveSkillOwned());
    // Level 22 is the first that unlocks boosters by itself; the finished shop lesson or any
    // prestige points do so earlier.
    const bool boosters = level > 21 || g.DoneTutShop || points > 0;
    Usable(ButtonBoosters, boosters);
    Usable(ButtonGemsUsage, boosters);
    Shown(ButtonDoPrestige, prestige || level > 50);
    Shown(ButtonSkins, prestige || level >= 30);
    Shown(ButtonWeapons, (g.DoneTutSkins && prestige) || level > 37);
    Usable(ButtonAchievements, g.DoneTutAchievements);
    Usable(ButtonShop, g.DoneTutShop);

    // The order of these tests is the order of precedence. At level 51 with neither the Skins nor
    // the Prestige lesson done, Skins starts and Prestige waits for a later pass.
    if (!g.DoneTutSkins && level >= 30) {
        startOne("Skins");
    }
    // The lesson's own state is asked for last, so the tutorial is consulted only when the record
    // already allows the lesson.
    if (!prestige && g.MoneyValue() >= 50 && Apgreid::HeroLevel(2) == 0 && !FirstMinerLessonDone()) {
        startOne("BuyFirstHero");
    }
    if (level > 50 && !g.DoneTutEvacuation) {
        startOne("Prestige");
    }
    if (!g.DoneTutSkills && level == 10) {
        startOne("Skills");
    }
    if (!g.DoneTutMercenaries && level > 32) {
        startOne("Mercenaries");
    }

    Shown(ObjUpgradesMultiplier, prestige || Apgreid::HeroLevel(2) > 0);
    Shown(ObjButtonNewYearPanel, IsNewYearEvent);
    Shown(ObjInfoEaster, IsEasterEvent && (prestige || level >= 10));
    Usable(ButtonMercenaries, prestige || level > 32);

    if (halfSecondStep) {
        const bool collectable = FeatureHooks::Get().AnyAchievementCollectable();
        Shown(ObjTutorialNotification, collectable);
        // Left for a later pass when another lesson has just started.
        if (collectable && !g.DoneTutAchievements && !started) {
            // The flag is set before the lesson starts, so the next passes do not start it again.
            g.DoneTutAchievements = true;
            Shown(ButtonAchievements, true);
            // The button was set earlier in this pass from the old flag, so it has to be unlocked
            // again here.
            Usable(ButtonAchievements, true);
            startOne("Achievements");
        }
    }
    return started;
}
