#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine
class DailyBonusItem;

// The daily bonus calendar: 28 cells, the claim button of the current day and the countdown to the next. A claim
// first checks the device clock against the time server and goes through only when the clock is trusted.
class UIPanelDailyBonus : public engine::Component {
public:
    static constexpr float TickSeconds = 1.0f;

    // Cell i is day i + 1.
    std::vector<DailyBonusItem*> DailyBonusItems;
    engine::Text* TextTime = nullptr;
    // The main-screen button that opens the panel.
    engine::SceneObject* ButtonDailyBonus = nullptr;
    // Shown while a claim waits for the clock check, and when the check failed.
    engine::Text* TextClockCheck = nullptr;
    // "Tap today's reward", shown in the countdown's place while a claim is due.
    engine::SceneObject* ObjHint = nullptr;
    float timer = 0.0f;

    void Setup();
    void CheckDailyBonus();
    void ClaimRewardClick(DailyBonusItem& item);
    void ClaimReward(DailyBonusItem& item);
    bool ClaimPending() const { return claimPending; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Task CheckClockAndClaim(int cell);
    int IndexOf(const DailyBonusItem& item) const;
    void RefreshCountdown();
    bool claimPending = false;
};
