#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class LazyList;
class PanelFrame;
class UISkin;

// The character skins: every skin that is owned or on sale now (an event skin only while its event runs), bought
// with gems or event currency and put on with one press. The rules are SkinsManager's.
class UIPanelSkins : public engine::Component {
public:
    static constexpr float RowHeight = 150.0f;

    PanelFrame* Frame = nullptr;
    LazyList* List = nullptr;
    engine::Button* ButtonPickaxes = nullptr;

    static UIPanelSkins& Build(engine::SceneObject& parent);
    static UIPanelSkins* Find();

    // The skin numbers the list shows, in order.
    static std::vector<int> Shown();

    void Setup();
    void OnSkinBuyClick(int index);
    void OnSkinActivateClick(int index);
    // Grants and puts on a skin; promo codes call it too.
    void OnPremiumSkinBought(int index);

    void OnEnable() override;

private:
    std::vector<int> shown;
};
