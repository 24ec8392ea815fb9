#pragma once

#include <cstdint>
#include <vector>

#include "common/Singletone.h"

namespace engine {
class Button;
class SceneObject;
class ScrollRect;
} // namespace engine
class Apgreid;
class UpgradesMult;

// The hero list: one row per hero in a scroll list, the buy-mode selector and a close button. While shown it
// refreshes its rows every 0.1 s (0.2 s in the max mode, whose prices take longer to sum). The scene's one panel
// registers itself, so the rows and the rules that ask for it find it without searching the scene.
class PanelUpgrades : public Singletone<PanelUpgrades> {
public:
    static constexpr float RefreshSeconds = 0.1f;
    static constexpr float MaxModeRefreshSeconds = 0.2f;

    // Rows in position order.
    std::vector<Apgreid*> Upgrades;
    UpgradesMult* Multiplier = nullptr;
    engine::ScrollRect* Scroll = nullptr;
    engine::Button* ButtonClose = nullptr;

    // The hero panel of the current scene, or nullptr.
    static PanelUpgrades* Find();

    // The reveal rule: a row opens once its hero is bought or its next level is affordable, and so does the
    // row after the highest such one. An opened row stays open for the rest of the scene; only open rows show.
    void SetupUpgrades();
    // The reveal rule, then the display of every open row whose component is enabled.
    void RefreshRows();

    bool IsShown() const;
    void Show();
    void Hide();
    void Toggle();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float timer = 0.0f;
    std::uint64_t closeToken = 0;
};
