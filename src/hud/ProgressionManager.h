#pragma once

#include "common/Singletone.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The gate that unlocks the feature buttons of the main screen as the player advances, and starts the
// lessons that go with them. It runs when shown, on Activate() and every half second, only while active. It sits
// on an object of its own, so hiding the bottom bar does not stop it, and starts at most one lesson per pass:
// a lesson switches the gate off while it runs, and two at once would fight over the screen.
class ProgressionManager : public Singletone<ProgressionManager> {
public:
    static constexpr float Interval = 0.5f;

    engine::Button* ButtonDoPrestige = nullptr;
    engine::Button* ButtonSkins = nullptr;
    engine::Button* ButtonPrestigeUpgrades = nullptr;
    engine::Button* ButtonSkills = nullptr;
    engine::Button* ButtonBoosters = nullptr;
    engine::Button* ButtonAchievements = nullptr;
    engine::Button* ButtonShop = nullptr;
    engine::Button* ButtonGemsUsage = nullptr;
    engine::Button* ButtonWeapons = nullptr;
    engine::Button* ButtonMercenaries = nullptr;
    engine::SceneObject* ObjTutorialNotification = nullptr;
    engine::SceneObject* ObjUpgradesMultiplier = nullptr;
    engine::SceneObject* ObjButtonNewYearPanel = nullptr;
    engine::SceneObject* ObjInfoEaster = nullptr;

    bool IsActive = true;
    bool IsNewYearEvent = false;
    bool IsEasterEvent = false;
    float timer = 0.0f;

    void Activate();
    void Deactivate() { IsActive = false; }
    // One pass of the gate; the half-second pass also looks for collectable achievements. True when the pass
    // started a lesson.
    bool Check(bool halfSecondStep);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
