/*
 * Shows which calendar days are claimed and lets the current one be claimed once the clock check
 * agrees. Setup marks the cells from the saved day and CheckDailyBonus decides what can be tapped
 * now; both run on enabling, and the latter again about once a second. A tap goes through
 * ClaimRewardClick to CheckClockAndClaim, which waits for TrustedClock and then calls ClaimReward
 * or puts the panel back. claimPending ties these together: while it is set, further taps are
 * ignored and the ticks keep the claim button off.
 */
#include "rewards/UIPanelDailyBonus.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "rewards/DailyBonusItem.h"
#include "rewards/DailyBonusRules.h"
#include "rewards/TrustedClock.h"

void UIPanelDailyBonus::Setup() {
    // DailyBonusDay counts the claimed days and is also the index of the one due: at 3, cells 0 to
    // 2 are claimed and cell 3 is next.
    const int claimed = Progress::game().DailyBonusDay;
    for (std::size_t i = 0; i < DailyBonusItems.size(); ++i) {
        if (DailyBonusItems[i]) {
            DailyBonusItems[i]->Setup(static_cast<int>(i) < claimed);
        }
    }
}

void UIPanelDailyBonus::CheckDailyBonus() {
    if (DailyBonusRules::StartNewCycleIfDone()) {
        Setup();
    }
    // Every cell is disabled first, so at most the current day's cell is enabled below, even after
    // the day has moved on.
    for (DailyBonusItem* item : DailyBonusItems) {
        if (item) {
            item->Disable();
        }
    }
    const auto now = GetWorld().GetClock().Now();
    const bool claimable = DailyBonusRules::Claimable(now);
    if (TextTime) {
        TextTime->Object().SetActive(!claimable);
    }
    if (ObjHint) {
        ObjHint->SetActive(claimable);
    }
    if (!claimable) {
        RefreshCountdown();
        return;
    }
    const int day = Progress::game().DailyBonusDay;
    // While the clock check of a claim is on its way the button stays away, so one day pays once.
    if (!claimPending && day >= 0 && day < static_cast<int>(DailyBonusItems.size()) && DailyBonusItems[day]) {
        DailyBonusItems[day]->Enable();
    }
}

void UIPanelDailyBonus::RefreshCountdown() {
    if (TextTime) {
        TextTime->SetText(DailyBonusRules::CountdownText(GetWorld().GetClock().Now()));
    }
}

int UIPanelDailyBonus::IndexOf(const DailyBonusItem& item) const {
    for (std::size_t i = 0; i < DailyBonusItems.size(); ++i) {
        if (DailyBonusItems[i] == &item) {
            return static_cast<int>(i);
        }
    }
    // An item outside the calendar gives -1, which CheckClockAndClaim turns away with its cell >=
    // 0 test.
    return -1;
}

void UIPanelDailyBonus::ClaimRewardClick(DailyBonusItem& item) {
    if (claimPending) {
        return;
    }
    // Raised before the coroutine starts, because the coroutine is what lowers it.
    claimPending = true;
    item.Disable();
    if (TextClockCheck) {
        TextClockCheck->SetText(LocalizationManager::GetLocalizedElement("daily.checking_clock"));
        TextClockCheck->Object().SetActive(true);
    }
    StartCoroutine(CheckClockAndClaim(IndexOf(item)));
}

engine::Task UIPanelDailyBonus::CheckClockAndClaim(int cell) {
    TrustedClock::Request check = TrustedClock::Check(GetWorld());
    co_await engine::WaitUntil([&check] { return check.Done(); });
    // Lowered before the branches below, since CheckDailyBonus leaves the button disabled while it
    // is set.
    claimPending = false;
    const bool trusted = check.Result() == TrustedClock::Outcome::Trusted;
    if (TextClockCheck) {
        TextClockCheck->SetText(trusted ? std::string() : LocalizationManager::GetLocalizedElement(
                                                              check.Result() == TrustedClock::Outcome::Tampered
                                                                  ? "daily.clock_moved"
                                                                  : "daily.clock_unchecked"));
        TextClockCheck->Object().SetActive(!trusted);
    }
    // The day may have been claimed meanwhile, or may have changed; the rule decides again.
    if (trusted && cell >= 0 && cell < static_cast<int>(DailyBonusItems.size()) &&
        DailyBonusRules::Claimable(GetWorld().GetClock().Now()) && cell == Progress::game().DailyBonusDay) {
        ClaimReward(*DailyBonusItems[static_cast<std::size_t>(cell)]);
    } else {
        CheckDailyBonus();
    }
}

void UIPanelDailyBonus::ClaimReward(DailyBonusItem& item) {
    DailyBonusRules::Claim(IndexOf(item), GetWorld().GetClock().Now());
    for (DailyBonusItem* cell : DailyBonusItems) {
        if (cell) {
            cell->Disable();
        }
    }
    Setup();
    if (ButtonDailyBonus) {
        ButtonDailyBonus->SetActive(false);
    }
    CheckDailyBonus();
}

void UIPanelDailyBonus::OnEnable() {
    timer = 0.0f;
    claimPending = false;
    if (TextClockCheck) {
        TextClockCheck->Object().SetActive(false);
    }
    Setup();
    CheckDailyBonus();
}

void UIPanelDailyBonus::OnDisable() { claimPending = false; }

void UIPanelDailyBonus::Update() {
    timer += GetWorld().Time().DeltaTime;
    if (timer < TickSeconds) {
        return;
    }
    // Restarts from zero without carrying the excess, so with frames of 0.4 seconds a tick comes
    // every 1.2 seconds.
    timer = 0.0f;
    RefreshCountdown();
    CheckDailyBonus();
}
