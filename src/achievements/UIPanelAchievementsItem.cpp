/*
 * Draws one achievement and sends its collect clicks to the panel. Setup stores the record and
 * mission row it is handed and fills in the title, reward, button and the active or finished look.
 * Update then redraws only the counter text and bar from those stored pointers, so both must stay
 * valid until the next Setup. OnEnable and OnDisable bracket two subscriptions, the button click
 * and the language change, whose handlers capture this row.
 */
#include "achievements/UIPanelAchievementsItem.h"

#include <algorithm>
#include <cmath>

#include "achievements/MissionType.h"
#include "achievements/MissionsManager.h"
#include "achievements/UIPanelAchievements.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/ProgressAchievement.h"

namespace {

// Seconds as a span; a damaged negative counter reads as none.
engine::TimeSpan Seconds(double seconds) {
    return engine::TimeSpan::FromSeconds(std::max(seconds, 0.0));
}

} // namespace

// Fills the target into the template found under "achievement." plus the kind's name. A kind with
// no name, or a key with no text, falls back to MissionsManager::Title.
std::string UIPanelAchievementsItem::Title(const Mission& row) {
    const std::string name = MissionTypeName(row.Type);
    const auto text = name.empty() ? std::nullopt : LocalizationManager::Lookup("achievement." + name);
    if (!text) {
        return MissionsManager::Title(row);
    }
    std::string value;
    if (row.Type == MissionType::TimeSpent) {
        const engine::TimeSpan span = engine::TimeSpan::FromSeconds(row.Value);
        // The target is held in seconds; one under an hour is worded in minutes, so 1800 fills in
        // 30.
        if (row.Value < 3600) {
            value = LocalizationManager::Format("achievement.minutes", span.Minutes());
        } else {
            value = LocalizationManager::Format(span.Hours() < 2 ? "achievement.hour" : "achievement.hours",
                                                span.TotalHours());
        }
    } else if (row.BigNumberValue > 0) {
        value = MissionsManager::FormatBigNumber(row.BigNumberValue);
    } else {
        value = std::to_string(row.Value);
    }
    return engine::Format(*text, value);
}

std::string UIPanelAchievementsItem::ProgressText(const ProgressAchievement& record, const Mission& row) {
    if (row.Type == MissionType::EarnCoins || row.Type == MissionType::ReachDPS) {
        return MissionsManager::FormatBigNumber(record.BigNumberValue) + "/" +
               MissionsManager::FormatBigNumber(row.BigNumberValue);
    }
    if (row.Type == MissionType::TimeSpent) {
        const engine::TimeSpan counter = Seconds(record.Value);
        const engine::TimeSpan target = Seconds(row.Target());
        // The target alone picks the format, so both halves have the same shape: a 300 second
        // target uses mm:ss, a 7200 second one hh:mm:ss.
        if (row.Target() < 3600) {
            return engine::Format("{0:D2}:{1:D2}/{2:D2}:{3:D2}", counter.Minutes(), counter.Seconds(), target.Minutes(),
                                  target.Seconds());
        }
        // Total hours, cut to a whole number, keep counting past a day: 90000 seconds prints as
        // 25:00:00.
        return engine::Format("{0:D2}:{1:D2}:{2:D2}/{3:D2}:{4:D2}:{5:D2}",
                              static_cast<std::int64_t>(counter.TotalHours()), counter.Minutes(), counter.Seconds(),
                              static_cast<std::int64_t>(target.TotalHours()), target.Minutes(), target.Seconds());
    }
    const std::string target =
        row.BigNumberValue > 0 ? MissionsManager::FormatBigNumber(row.BigNumberValue) : std::to_string(row.Value);
    return std::to_string(record.Value) + "/" + target;
}

float UIPanelAchievementsItem::ProgressFill(const ProgressAchievement& record, const Mission& row) {
    float fill = 0.0f;
    if (row.Type == MissionType::EarnCoins || row.Type == MissionType::ReachDPS) {
        fill = static_cast<float>(record.BigNumberValue / row.BigNumberValue);
    } else {
        fill = static_cast<float>(record.Value) / static_cast<float>(row.Target());
    }
    // 0/0 gives NaN, which clamp would hand back unchanged because its comparisons are false, so
    // it becomes an empty bar first. A positive counter over a zero target gives infinity and
    // clamps to a full bar.
    return std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
}

void UIPanelAchievementsItem::Setup(ProgressAchievement* record, const Mission* row, bool max) {
    // A row made while the panel is open woke before its button was set.
    if (IsActiveAndEnabled()) {
        AttachCollect();
    }
    progressMission = record;
    settingsMission = row;
    isMax = max;
    // A top level still waiting to be collected is not finished, so the row keeps its active look
    // until Collected is set.
    const bool finished = record && max && record->Collected;
    if (ObjMax) {
        ObjMax->SetActive(finished);
    }
    if (ObjActive) {
        ObjActive->SetActive(!finished);
    }
    if (TextReward) {
        TextReward->SetText(row ? std::to_string(row->Reward) : "");
    }
    if (TextTitle) {
        TextTitle->SetText(row ? Title(*row) : "");
    }
    if (ButtonCollect) {
        // Completion is asked for Kind, not for the row's own type, so Kind must be set before
        // Setup runs.
        ButtonCollect->Interactable = record && MissionsManager::IsComplete(*record, Kind);
    }
    RefreshProgress();
}

void UIPanelAchievementsItem::RefreshProgress() {
    if (!progressMission || !settingsMission) {
        return;
    }
    if (TextValue) {
        TextValue->SetText(ProgressText(*progressMission, *settingsMission));
    }
    if (FillSlider) {
        FillSlider->FillAmount = ProgressFill(*progressMission, *settingsMission);
    }
}

void UIPanelAchievementsItem::OnEnable() {
    AttachCollect();
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] {
        if (TextTitle && settingsMission) {
            TextTitle->SetText(Title(*settingsMission));
        }
    });
}

// Called from both OnEnable and Setup; a nonzero token means the click is already attached, so one
// click is not reported twice.
void UIPanelAchievementsItem::AttachCollect() {
    if (ButtonCollect && collectToken == 0) {
        collectToken = ButtonCollect->AddOnClick([this] {
            if (Controller) {
                Controller->OnItemCollect(Kind);
            }
        });
    }
}

void UIPanelAchievementsItem::OnDisable() {
    if (ButtonCollect && collectToken != 0) {
        ButtonCollect->RemoveOnClick(collectToken);
    }
    // Zero marks the click as detached, which lets the next OnEnable attach it again.
    collectToken = 0;
    languageToken.Release();
}

void UIPanelAchievementsItem::Update() {
    RefreshProgress();
}
