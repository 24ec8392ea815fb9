/*
 * Moves a light along a row of cells and plays the winning sequence. Update and SpinSequence both
 * advance the light through Step, and isAnim decides which of them drives it: while it is set, the
 * idle timer stands still and a further Spin is refused. CurrentActiveItem is shared by both, so a
 * spin starts from wherever idling left the light. OnEnable and OnDisable clean up after a spin
 * that was cut short.
 */
#include "rewards/RandomRewardScroller.h"

#include <algorithm>

#include "common/kit/PanelFrame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "rewards/RandomRewardItem.h"

float RandomRewardScroller::DefaultCurve(float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    // The fourth power keeps most of the run fast: halfway, t = 0.5 gives 0.04 + 0.46 × 0.0625,
    // about 0.069 s.
    return 0.04f + 0.46f * c * c * c * c;
}

void RandomRewardScroller::OnEnable() {
    isAnim = false;
    timer = 0.0f;
    // A spin cut off by hiding may leave a cell enlarged, so the scale is reset along with the
    // flags. CurrentActiveItem is kept.
    for (RandomRewardItem* item : Items) {
        if (item) {
            item->SetClaimed(false);
            item->SetLit(false);
            item->Object().GetTransform().LocalScale = {1.0f, 1.0f};
        }
    }
    if (ObjParticleWin) {
        ObjParticleWin->SetActive(false);
    }
}

void RandomRewardScroller::OnDisable() {
    // The spin stops with its owner; the dialog must not stay locked behind it.
    if (isAnim) {
        Lock(false);
    }
    isAnim = false;
}

void RandomRewardScroller::Update() {
    if (isAnim) {
        return;
    }
    timer += GetWorld().Time().DeltaTime;
    if (timer >= IdleStepSeconds) {
        // The surplus is dropped, so a long frame moves the light one cell, not several.
        timer = 0.0f;
        Step();
    }
}

void RandomRewardScroller::Step() {
    const int count = static_cast<int>(Items.size());
    if (count == 0) {
        return;
    }
    // At most one lap: with every cell claimed or hidden the light stays where it is.
    for (int tries = 0; tries < count; ++tries) {
        // After count failed tries the index has gone full circle, back to its starting value.
        CurrentActiveItem = (CurrentActiveItem + 1) % count;
        const RandomRewardItem* item = Items[static_cast<std::size_t>(CurrentActiveItem)];
        if (item && !item->IsClaimed && item->Object().ActiveSelf()) {
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (RandomRewardItem* item = Items[static_cast<std::size_t>(i)]) {
            item->SetLit(i == CurrentActiveItem);
        }
    }
}

void RandomRewardScroller::Lock(bool locked) {
    if (LockFrame) {
        LockFrame->SetCloseLocked(locked);
    }
}

void RandomRewardScroller::Spin(int indexNeed) {
    // A refused spin is not queued, and neither callback is called for it.
    if (isAnim || Items.empty() || !IsActiveAndEnabled()) {
        return;
    }
    StartCoroutine(SpinSequence(indexNeed));
}

engine::Task RandomRewardScroller::ScaleOver(engine::SceneObject* object, float from, float to, float seconds) {
    if (!object) {
        co_return;
    }
    float elapsed = 0.0f;
    for (;;) {
        // Capping t at 1 makes the last frame land exactly on the target scale, however long that
        // frame was.
        const float t = std::min(elapsed / seconds, 1.0f);
        const float s = from + (to - from) * t;
        object->GetTransform().LocalScale = {s, s};
        if (t >= 1.0f) {
            co_return;
        }
        co_await engine::NextFrame();
        elapsed += GetWorld().Time().DeltaTime;
    }
}

engine::Task RandomRewardScroller::SpinSequence(int indexNeed) {
    isAnim = true;
    Lock(true);
    // From cell 2 to cell 5 of eight, n = 42; with the extra step below that is 43 moves, five
    // laps and three cells.
    const int n = indexNeed - CurrentActiveItem + ExtraSteps;
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitSeconds(AnimCurve(static_cast<float>(i) / static_cast<float>(n)));
        Step();
    }
    // The light seems to rest one cell short for a second, then slips onto the winner.
    co_await engine::WaitSeconds(1.0f);
    Step();
    engine::SceneObject* lit = &Items[static_cast<std::size_t>(CurrentActiveItem)]->Object();
    lit->SetAsLastSibling();
    StartCoroutine(ScaleOver(lit, 1.0f, WinScale, 0.5f));
    co_await engine::WaitSeconds(0.2f);

    StartCoroutine(ScaleOver(ObjParticleWin, 0.0f, FlashScale, 0.3f));
    co_await engine::WaitSeconds(0.3f);

    if (ObjParticleWin) {
        // Centred on the lit cell, behind it.
        auto& flash = ObjParticleWin->GetTransform();
        const auto& cell = lit->GetTransform();
        // AnchoredPosition places the pivot, so the offset leads to the centre: X 200, width 100
        // and pivot 0 give 250.
        flash.AnchoredPosition = {cell.AnchoredPosition.X + cell.SizeDelta.X * (0.5f - cell.Pivot.X),
                                  cell.AnchoredPosition.Y + cell.SizeDelta.Y * (0.5f - cell.Pivot.Y)};
        ObjParticleWin->SetActive(true);
    }
    co_await engine::WaitSeconds(0.3f);

    if (OnRevealAct) {
        OnRevealAct();
    }
    co_await engine::WaitSeconds(1.2f);
    StartCoroutine(ScaleOver(ObjParticleWin, FlashScale, 0.0f, 0.1f));
    StartCoroutine(ScaleOver(lit, WinScale, 1.0f, 0.5f));
    co_await engine::WaitSeconds(0.5f);
    lit->GetTransform().LocalScale = {1.0f, 1.0f};
    if (ObjParticleWin) {
        ObjParticleWin->SetActive(false);
    }
    // Cleared before OnEndAct, so that the callback can start another spin.
    isAnim = false;
    Lock(false);
    if (OnEndAct) {
        OnEndAct();
    }
}
