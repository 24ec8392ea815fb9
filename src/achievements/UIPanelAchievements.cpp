/*
 * Hands row items the record and mission row of their kind, and the items do the drawing.
 * OnEnable, Update and OnItemCollect refresh through Setup, which runs SetupRow over the whole
 * index range. SetupRow can also fill one row alone, and it skips an index out of range or an
 * empty slot.
 */
#include "achievements/UIPanelAchievements.h"

#include "achievements/MissionsManager.h"
#include "achievements/UIPanelAchievementsItem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "progress/ProgressAchievement.h"

void UIPanelAchievements::Show() { Object().SetActive(true); }

void UIPanelAchievements::SetupRow(int index) {
    if (index < 0 || index >= MissionTypeCount) {
        return;
    }
    UIPanelAchievementsItem* item = Achievements[static_cast<std::size_t>(index)];
    if (!item) {
        return;
    }
    const auto kind = static_cast<MissionType>(index);
    ProgressAchievement* record = MissionsManager::FindRecord(kind);
    // A kind without a record shows its level 1 row, and the && below then passes max as false.
    const Mission* row = record ? MissionsManager::CurrentRow(*record, kind) : MissionsManager::RowAt(kind, 1);
    item->Setup(record, row, record && MissionsManager::IsMax(*record, kind));
}

void UIPanelAchievements::Setup() {
    for (int i = 0; i < MissionTypeCount; ++i) {
        SetupRow(i);
    }
}

void UIPanelAchievements::OnItemCollect(MissionType kind) {
    MissionsManager::Collect(kind);
    Setup();
}

void UIPanelAchievements::OnEnable() {
    timer = 0.0f;
    Setup();
}

void UIPanelAchievements::Update() {
    timer += GetWorld().Time().DeltaTime;
    if (timer > RefreshSeconds) {
        timer = 0.0f;
        Setup();
    }
}
