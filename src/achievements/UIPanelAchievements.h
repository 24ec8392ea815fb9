#pragma once

#include <array>
#include <cstdint>

#include "achievements/MissionType.h"
#include "engine/core/Component.h"

class LazyList;
class PanelFrame;
class UIPanelAchievementsItem;

// The achievements panel: one row per kind, in kind order. It refreshes every row when shown, after a
// collection and once a second while shown; the rows follow their counters every frame.
class UIPanelAchievements : public engine::Component {
public:
    static constexpr float RefreshSeconds = 1.0f;

    // Row i shows kind i; a row not yet scrolled near is made when it is.
    std::array<UIPanelAchievementsItem*, MissionTypeCount> Achievements{};
    PanelFrame* Frame = nullptr;
    LazyList* List = nullptr;
    float timer = 0.0f;

    void Show();
    void Setup();
    void OnItemCollect(MissionType kind);
    // Fills row `index` when the list makes it.
    void SetupRow(int index);

    void OnEnable() override;
    void Update() override;
};
