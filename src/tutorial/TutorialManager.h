#pragma once

#include <array>
#include <string>

#include "common/FeatureHooks.h"
#include "common/Singletone.h"
#include "engine/core/Task.h"
#include "tutorial/TutorialProgress.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine
class TutorialFocus;

// The lessons of a new player. The introductory chain (first taps, the first hero level) runs at every scene start
// from the stored TutorialStep; the later lessons start once, when the progression gate sees their feature unlock,
// and mark themselves done when they start. Every lesson is a timed sequence of this component: it shows its text,
// rings the one control to press, blocks taps elsewhere and waits for the player. Controls are found by their
// scene paths when a lesson needs them, so a feature that is not in the scene simply has no lesson.
class TutorialManager : public Singletone<TutorialManager> {
public:
    static constexpr int IntroSteps = TutorialProgress::IntroductionDone;
    static constexpr int TextCount = 15;
    // Text positions count upwards from the centre of the screen: this one sits below it, clear of the active block.
    static constexpr engine::Vector2 TextPosition{0.0f, -134.0f};
    static constexpr engine::Vector2 AboveTargetPosition{0.0f, 90.0f};

    engine::SceneObject* ObjTutorialText = nullptr;
    engine::Text* TextTutorial = nullptr;
    // The click lock with its highlight.
    TutorialFocus* ObjTutorialClickLock = nullptr;

    bool tutorial_buy_miner_active = false;

    // Shows text `index` (its language key "tutorial.<index>") on the text panel.
    void ShowTutorialText(int index, engine::Vector2 position = TextPosition);
    void HideTutorialText();

    // Starts a lesson by the gate's name ("Skills", "BuyFirstHero", "Prestige", "HireArchaeologists", "Skins",
    // "Mercenaries", "Achievements", "Shop", "ArchaeologyFragment"); false when it is not started.
    bool StartLesson(const std::string& lesson);
    bool LessonRunning() const { return running != 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task Intro();
    engine::Task Skills();
    engine::Task BuyMiner();
    engine::Task ArchaeologyFragment();
    engine::Task Evacuation();
    engine::Task HireArchaeologists();
    engine::Task Skins();
    engine::Task Mercenaries();
    engine::Task Achievements();
    engine::Task Shop();

    void PlaceText(engine::Vector2 position);
    void Lock(engine::SceneObject* target);
    void Unlock();
    void MainButtons(bool on);
    void HeroSkills(bool on);
    void CheckerOff();
    void CheckerOn();
    void Finish();

    std::uint64_t running = 0;
    FeatureHook<void(const std::string&)>::Token startToken;
    FeatureHook<bool(const std::string&)>::Token doneToken;
};
