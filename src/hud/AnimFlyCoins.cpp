/*
 * Runs the coin animation as a coroutine in three passes over Coins: place the icons at the start,
 * scatter them around it, then send them to the end point while they change size. The moves are
 * timed actions that run alongside the coroutine, whose waits only space out their starts. Empty
 * slots in Coins are skipped.
 */
#include "hud/AnimFlyCoins.h"

#include "common/StaticUtilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/RectTransform.h"

namespace {

// Only the upper end is capped: t = 1.5 gives b, while a negative t would go back beyond a.
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
    const float k = t > 1.0f ? 1.0f : t;
    return a + (b - a) * k;
}

} // namespace

void AnimFlyCoins::Setup(engine::SceneObject* startAnchor, engine::SceneObject* endAnchor) {
    StartAnchor = startAnchor;
    EndAnchor = endAnchor;
}

engine::Vector2 AnimFlyCoins::AnchorPoint(const engine::SceneObject* anchor) const {
    // Without an anchor the point is a default Vector2.
    if (!anchor) {
        return {};
    }
    return engine::RectTransform::WorldRect(*anchor).Center();
}

void AnimFlyCoins::Place(engine::SceneObject& icon, engine::Vector2 point) {
    engine::Transform& t = icon.GetTransform();
    // With both anchors in one corner, AnchoredPosition is an offset from that corner, and the
    // centred pivot puts the icon's middle on the point.
    t.AnchorMin = engine::Vector2{0.0f, 0.0f};
    t.AnchorMax = engine::Vector2{0.0f, 0.0f};
    t.Pivot = engine::Vector2{0.5f, 0.5f};
    t.AnchoredPosition = point;
}

void AnimFlyCoins::StartAnim() {
    Object().SetActive(true);
    running = true;
    StartCoroutine(Run());
}

engine::Task AnimFlyCoins::Run() {
    // Both points are taken once, so moving or replacing an anchor afterwards does not affect this
    // run.
    const engine::Vector2 start = AnchorPoint(StartAnchor);
    const engine::Vector2 end = AnchorPoint(EndAnchor);
    for (engine::SceneObject* icon : Coins) {
        if (icon) {
            icon->SetActive(true);
            Place(*icon, start);
            icon->GetTransform().SizeDelta = SizeStart;
        }
    }
    auto& cosmetic = GetWorld().GetRandom().Cosmetic;
    for (engine::SceneObject* icon : Coins) {
        if (icon) {
            const engine::Vector3 r = cosmetic.InsideUnitSphere();
            // Z is dropped, which leaves an offset within AnimRadius of the start: r.X = 0.6 and
            // r.Y = -0.2 with radius 50 give (30, -10).
            const engine::Vector2 to{start.X + r.X * AnimRadius, start.Y + r.Y * AnimRadius};
            StaticUtilities::TimedAction(
                *this, TimeFirstStep,
                [icon, start, to](float t) { icon->GetTransform().AnchoredPosition = Lerp(start, to, t); }, nullptr,
                nullptr);
        }
        // By default starts are 0.05 seconds apart and a move lasts 0.2, so neighbours overlap. An
        // empty slot still takes its delay.
        co_await engine::WaitSeconds(DelayFirstStep);
    }
    for (engine::SceneObject* icon : Coins) {
        if (icon) {
            // Read when this icon's turn comes, so the flight starts from where the icon is then.
            const engine::Vector2 from = icon->GetTransform().AnchoredPosition;
            // Local copies let the action capture the sizes by value, so later changes to the
            // members do not reach a flight under way.
            const engine::Vector2 sizeStart = SizeStart;
            const engine::Vector2 sizeEnd = SizeEnd;
            StaticUtilities::TimedAction(
                *this, TimeSecondStep,
                [icon, from, end, sizeStart, sizeEnd](float t) {
                    icon->GetTransform().AnchoredPosition = Lerp(from, end, t);
                    icon->GetTransform().SizeDelta = Lerp(sizeStart, sizeEnd, t);
                },
                nullptr, nullptr);
        }
        co_await engine::WaitSeconds(DelaySecondStep);
    }
    for (engine::SceneObject* icon : Coins) {
        if (icon) {
            icon->SetActive(false);
            Place(*icon, start);
        }
    }
    // OnDisable clears this flag too, which covers a run that is cut short.
    running = false;
    Object().SetActive(false);
}
