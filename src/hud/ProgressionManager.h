#pragma once

#include "common/Singletone.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The gate that unlocks the feature buttons of the main screen as the player advances, and starts the
// lessons that go with them. It runs when shown, on Activate() and every half second, only while active.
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
    // One pass of the gate; the half-second pass also looks for collectable achievements.
    void Check(bool halfSecondStep);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
