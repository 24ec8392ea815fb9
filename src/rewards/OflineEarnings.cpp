/*
 * Measures the time away, offers gold for it and keeps the last-played time up to date. The first
 * enabling copies the recorded time and starts a coroutine that waits for the clock check; if the
 * check passes, CheckOfflineEarnings computes the reward and may open the box. Either button then
 * pays from the stored offlineReward, and the box being open is the sign that it is still unpaid.
 * Update overwrites the recorded time meanwhile, so the measurement must use the copy.
 */
#include "rewards/OflineEarnings.h"

#include "common/AdsManager.h"
#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/Game.h"
#include "online/Analytics.h"
#include "progress/Progress.h"
#include "rewards/OfflineEarningsRules.h"
#include "rewards/TrustedClock.h"

::Game& OflineEarnings::TheGame() {
    // An assigned Game takes precedence; otherwise the global instance is used and has to exist by
    // the time this is called.
    return Game ? *Game : *Game::Instance();
}

namespace {

// The absence in the interface language, hours counted past a day as the rules count them.
std::string AbsenceText(engine::TimeSpan span) {
    const OfflineEarningsRules::Absence a = OfflineEarningsRules::Split(span);
    return LocalizationManager::Format("offline.absence_time", a.Hours, a.Minutes, a.Seconds);
}

} // namespace

void OflineEarnings::OnEnable() {
    if (ButtonTake) {
        takeToken = ButtonTake->AddOnClick([this] { Takex1(); });
    }
    if (Buttonx2) {
        x2Token = Buttonx2->AddOnClick([this] { Takex2(); });
    }
    // Once per load of the scene.
    if (!checkStarted) {
        // The flag is not cleared on disable, so enabling again reattaches the buttons but starts
        // no second check and cannot offer the same absence twice.
        checkStarted = true;
        // Copied before Update can write a newer time over it.
        lastPlayed = Progress::game().timeLastGame;
        StartCoroutine(GetRealTime());
    }
}

void OflineEarnings::OnDisable() {
    if (ButtonTake && takeToken) {
        ButtonTake->RemoveOnClick(takeToken);
    }
    if (Buttonx2 && x2Token) {
        Buttonx2->RemoveOnClick(x2Token);
    }
    takeToken = x2Token = 0;
}

void OflineEarnings::Update() {
    timeToWriteOffline += GetWorld().Time().DeltaTime;
    if (timeToWriteOffline > WriteIntervalSeconds) {
        timeToWriteOffline = 0.0f;
        Progress::game().timeLastGame = GetWorld().GetClock().Now();
    }
}

engine::Task OflineEarnings::GetRealTime() {
    TrustedClock::Request check = TrustedClock::Check(GetWorld());
    // The lambda refers to a local of the coroutine, which stays alive in its frame while it is
    // suspended.
    co_await engine::WaitUntil([&check] { return check.Done(); });
    // Whatever went wrong has been logged by the check. Without a trusted clock there is no offer, but the
    // last-played time is still recorded, so that the next start does not pay for time that was played.
    if (check.Result() == TrustedClock::Outcome::Trusted) {
        CheckOfflineEarnings();
    }
}

void OflineEarnings::CheckOfflineEarnings() {
    // The minimum date stands for no recorded time; measuring from it would yield an enormous
    // absence.
    if (lastPlayed == engine::DateTime::MinValue()) {
        return;
    }
    // If the clock now reads earlier than the record, the span is negative, Reward returns 0 and
    // the threshold below ends the method.
    const engine::TimeSpan span = GetWorld().GetClock().Now() - lastPlayed;
    const auto& g = Progress::game();
    if (textTimeFromLastVisit) {
        textTimeFromLastVisit->SetText(LocalizationManager::Format("offline.absent", AbsenceText(span)));
    }
    const std::int32_t cap = OfflineEarningsRules::CapHours(g.UpgradesPrestige);
    // Uses the DPS at this moment, not the one at the time of leaving. The result is kept for the
    // take handlers, which do not compute it again.
    offlineReward = OfflineEarningsRules::Reward(TheGame().DPS(), span, cap);
    if (TextMaxTime) {
        TextMaxTime->SetText(LocalizationManager::Format("offline.max_time", cap));
    }
    // Written as a negation so that a NaN reward, for which every comparison is false, is turned
    // away as well.
    if (!(offlineReward >= 1.0)) {
        return;
    }
    if (TextReward1) {
        TextReward1->SetText(BigNumberFormat::FormatNumber(offlineReward, BigNumberFormat::CurrentNotation()));
    }
    if (TextReward2) {
        TextReward2->SetText(BigNumberFormat::FormatNumber(offlineReward * 2, BigNumberFormat::CurrentNotation()));
    }
    if (OfflineEarnigsRoot) {
        OfflineEarnigsRoot->SetActive(true);
    }
}

void OflineEarnings::Takex1() {
    // A closed box means the reward was taken or never offered, so a repeated press pays nothing.
    if (!OfflineEarnigsRoot || !OfflineEarnigsRoot->ActiveSelf()) {
        return;
    }
    OfflineEarnigsRoot->SetActive(false);
    TheGame().AddMoney(offlineReward);
}

void OflineEarnings::Takex2() {
    if (!OfflineEarnigsRoot || !OfflineEarnigsRoot->ActiveSelf()) {
        return;
    }
    AdsManager::Instance()->ShowRewarded([this](bool success) {
        // Checked again because the plain take may have closed the box while the rewarded offer
        // was running; without this the reward could be paid both ways. On failure the box stays
        // open, and both choices remain.
        if (!success || !OfflineEarnigsRoot->ActiveSelf()) {
            return;
        }
        OfflineEarnigsRoot->SetActive(false);
        TheGame().AddMoney(offlineReward * 2);
        Analytics::LogEvent("AD_X2_Offine");
    });
}
