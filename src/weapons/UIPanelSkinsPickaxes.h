#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class LazyList;
class PanelFrame;
class PanelUpgradePickaxe;

// The pickaxe skins: bought with gems, put on with one press and taken to the forge. The rules are SkinsManager's.
class UIPanelSkinsPickaxes : public engine::Component {
public:
    static constexpr float RowHeight = 240.0f;

    PanelFrame* Frame = nullptr;
    LazyList* List = nullptr;
    engine::Button* ButtonCharacters = nullptr;
    PanelUpgradePickaxe* Forge = nullptr;

    static UIPanelSkinsPickaxes& Build(engine::SceneObject& parent);

    void Setup();
    void OnSkinBuyClick(int index);
    void OnSkinActivateClick(int index);
    void OnPremiumSkinBought(int index);
    void ShowUpgradeItem(int index);

    void OnEnable() override;
};
