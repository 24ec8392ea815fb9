#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class UIPanelMercenaries;

// One row of the roster: a mercenary's name and title, level, quality, perk and current quest, and the actions of
// its state. The row shows the roster entry at its index; the panel sets it again on every refresh.
class UIPanelMercenariesItem : public engine::Component {
public:
    // How long a reward text stays after a collection, in seconds of frame time.
    static constexpr float RewardTextSeconds = 5.0f;

    UIPanelMercenaries* PanelMercenaries = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextRank = nullptr;
    engine::Text* TextQuality = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::Text* TextQuestName = nullptr;
    engine::Text* TextQuestProgress = nullptr;
    engine::Image* SliderQuestProgress = nullptr;
    // Shown by state: idle, on a quest, finished, dead. An object may sit in more than one group.
    std::vector<engine::SceneObject*> ObjectsSelect;
    std::vector<engine::SceneObject*> ObjectsActive;
    std::vector<engine::SceneObject*> ObjectsCompleted;
    std::vector<engine::SceneObject*> ObjectsFailed;
    engine::Button* ButtonQuestSelect = nullptr;
    engine::Button* ButtonCollectReward = nullptr;
    engine::Button* ButtonRevive = nullptr;
    engine::Button* ButtonBury = nullptr;
    engine::Button* ButtonDiscard = nullptr;
    engine::Text* TextRewardGood = nullptr;
    engine::Text* TextRewardBad = nullptr;
    engine::SceneObject* ObjCharacterDead = nullptr;
    engine::SceneObject* ObjCharacterAlive = nullptr;
    engine::SceneObject* RectAvatar = nullptr;
    engine::Image* ImageAvatar = nullptr;
    engine::SceneObject* ObjTutorialStartQuest = nullptr;
    // Roster index of the mercenary shown.
    int CurrentMercenary = -1;

    void Setup(int index, bool firstSetup);
    void ApplyAvatar();
    // The four-part time: "HH:MM:SS", with days in front once there is a whole day.
    static std::string FormatTimeLeft(double seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowGroups(const std::vector<engine::SceneObject*>& shown);
    void QuestSelect();
    void Discard();
    void Bury();
    void Revive();
    void Collect();
    engine::Task CollectFlow();
    engine::Task HideRewardTexts();
    void HideRewardTextsNow();

    std::vector<std::uint64_t> tokens;
    std::uint64_t rewardTextRoutine = 0;
    bool collecting = false;
};
