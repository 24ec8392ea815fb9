#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "achievements/Mission.h"
#include "achievements/MissionType.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
struct ProgressAchievement;
class UIPanelAchievements;

// One row of the achievements panel: the current level's title, the progress towards its target, the reward and
// the collect button. The progress text and bar follow the counter every frame while the row is shown.
class UIPanelAchievementsItem : public engine::Component {
public:
    UIPanelAchievements* Controller = nullptr;
    engine::Text* TextTitle = nullptr;
    engine::Text* TextValue = nullptr;
    engine::Text* TextReward = nullptr;
    engine::Image* FillSlider = nullptr;
    engine::Button* ButtonCollect = nullptr;
    engine::SceneObject* ObjActive = nullptr;
    engine::SceneObject* ObjMax = nullptr;
    // Decoration only; no rule drives them.
    std::vector<engine::SceneObject*> ObjsNotCompleted;
    std::vector<engine::SceneObject*> ObjsCompleted;
    std::vector<engine::SceneObject*> ObjsCollected;

    MissionType Kind = MissionType::EarnCoins;
    const Mission* settingsMission = nullptr;
    ProgressAchievement* progressMission = nullptr;
    bool isMax = false;

    void Setup(ProgressAchievement* record, const Mission* row, bool max);
    void RefreshProgress();

    // "1234/10000", "02:05/05:00", "01:02:05/02:00:00", "500/10.00K": the counter against the row's target.
    // The row's title in the interface language: its kind's template with the target filled in.
    static std::string Title(const Mission& row);
    static std::string ProgressText(const ProgressAchievement& record, const Mission& row);
    // The share of the target reached, in [0, 1].
    static float ProgressFill(const ProgressAchievement& record, const Mission& row);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void AttachCollect();
    std::uint64_t collectToken = 0;
    engine::Signal<>::Token languageToken;
};
