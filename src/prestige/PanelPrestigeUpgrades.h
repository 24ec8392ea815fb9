#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "mining/MultType.h"
#include "prestige/PrestigeUpgradeType.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class LazyList;
class UIPanelPurchaseAncients;

// The archaeologist list: a row per hired kind in kind order, the hire entry and the gem reset. While shown it
// re-evaluates the rows every tenth of a second, and at once when the buy mode changes.
class PanelPrestigeUpgrades : public engine::Component {
public:
    static constexpr float RefreshSeconds = 0.1f;

    LazyList* List = nullptr;
    engine::Button* ButtonHire = nullptr;
    engine::Button* ButtonResetPrestigeUpgrades = nullptr;
    // Shown while nobody is hired yet.
    engine::SceneObject* ObjEmptyHint = nullptr;
    UIPanelPurchaseAncients* PanelPurchaseAncients = nullptr;

    static PanelPrestigeUpgrades* Find();

    // Which kinds have rows, and every row's refresh.
    void Refresh();
    // The kind of each row, in row order.
    const std::vector<PrestigeUpgradeType>& RowKinds() const { return kinds; }

    void OnClickHire();
    void OnClickReset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void MakeRow(int index, engine::SceneObject& row);

    std::vector<PrestigeUpgradeType> kinds;
    float timer = 0.0f;
    MultType shownMode = MultType::x1;
    std::uint64_t hireToken = 0;
    std::uint64_t resetToken = 0;
};
