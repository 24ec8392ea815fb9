#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
class UIPanelSkins;
class UIPanelSkinsPickaxes;

// The skins entry: the character skins and the pickaxe skins, one shown at a time behind two tabs. Closing the
// panel shown closes the entry.
class UIPanelSkinsContainer : public engine::Component {
public:
    UIPanelSkins* Characters = nullptr;
    UIPanelSkinsPickaxes* Pickaxes = nullptr;

    static UIPanelSkinsContainer& Build(engine::SceneObject& canvas);

    void ShowCharacters();
    void ShowPickaxes();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::uint64_t toPickaxes = 0;
    std::uint64_t toCharacters = 0;
};
