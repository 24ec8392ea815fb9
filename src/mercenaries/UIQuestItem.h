#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine
class UIPanelChooseQuests;

// One offered quest in the quest choice: its reward and duration for the mercenary being sent, and its icon.
// The whole row is the button that marks it.
class UIQuestItem : public engine::Component {
public:
    UIPanelChooseQuests* PanelChooseQuests = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::SceneObject* ObjRewardNewMercenary = nullptr;
    engine::SceneObject* ObjRewardGold = nullptr;
    engine::SceneObject* ObjRewardPrestigePoints = nullptr;
    engine::SceneObject* ObjRewardGems = nullptr;
    engine::SceneObject* ObjRewardWeaponFragments = nullptr;
    engine::SceneObject* ObjTint = nullptr;
    engine::Button* Button = nullptr;
    int CurrentIndex = -1;
    int currentMercenary = -1;

    // Shows offer `index` as it would apply to the mercenary at roster index `mercenary`.
    void Setup(int index, int mercenary);
    void SetDimmed(bool dimmed);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t token = 0;
};
