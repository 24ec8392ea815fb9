#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class PanelFrame;
class UIPanelSkinsPickaxes;

// The forge over the pickaxe list: the skin's level out of 30, the chance of the next try, what the next level
// adds, and the try itself. After a try the button waits, showing the time left, until the next try is due.
class PanelUpgradePickaxe : public engine::Component {
public:
    static constexpr float ResultSeconds = 1.0f;

    int Index = 0;
    UIPanelSkinsPickaxes* Pickaxes = nullptr;
    PanelFrame* Frame = nullptr;
    engine::Image* Picture = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::Text* TextChance = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::Button* ButtonTryForge = nullptr;
    engine::Text* TextTry = nullptr;
    engine::SceneObject* ObjSuccess = nullptr;
    engine::SceneObject* ObjFail = nullptr;
    engine::SceneObject* ObjMaxx = nullptr;

    static PanelUpgradePickaxe& Build(engine::SceneObject& parent, UIPanelSkinsPickaxes& pickaxes);

    void Setup(int index);
    void OnButtonTryForgeClick();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshButton();
    std::uint64_t token = 0;
    std::uint64_t hideResult = 0;
    float refresh = 0.0f;
};
