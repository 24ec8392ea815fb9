/*
 * Setup places the number, shows it and starts a timed animation that moves and fades it, then
 * hides or destroys the object. The animation reads the rise on each step, so KeepBelow can
 * shorten it after the start. Add changes only the amount and its text.
 */
#include "hud/CoinTextObject.h"

#include <algorithm>

#include "common/StaticUtilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/UI.h"

void CoinTextObject::Awake() {
    if (!Text) {
        Text = Object().GetComponentInChildren<engine::Text>(true);
    }
    if (!Group) {
        Group = Object().GetComponent<engine::CanvasGroup>();
    }
}

void CoinTextObject::KeepBelow(float canvasY) {
    constexpr float Margin = 8.0f;
    const engine::Rect now = engine::RectTransform::WorldRect(Object());
    // With the top edge at 400, a limit of 200 leaves a rise of 192, and a limit of 100 gives 292,
    // cut to the full 250. A number already past the limit gets 0 and fades in place.
    rise = std::clamp(now.Y - canvasY - Margin, 0.0f, Rise);
}

void CoinTextObject::Add(double more) {
    amount += more;
    if (Text) {
        Text->SetText(UI::FormatNumber(amount, UI::Notation::Scientific));
    }
}

void CoinTextObject::Setup(float x, float y, float /*z*/, double reward) {
    engine::SceneObject& object = Object();
    // Offsets are given with y up; the canvas grows downwards.
    const engine::Vector2 start{x, -y};
    object.GetTransform().AnchoredPosition = start;
    amount = reward;
    shownAt = GetWorld().Time().UnscaledTime;
    if (Text) {
        Text->SetText(UI::FormatNumber(reward, UI::Notation::Scientific));
    }
    if (Group) {
        Group->Alpha = 1.0f;
    }
    object.SetActive(true);
    // Clears a shorter rise left by KeepBelow in an earlier use.
    rise = Rise;

    // An earlier animation still running would go on moving this number and hide it too soon.
    StopCoroutine(animation);
    engine::CanvasGroup* group = Group;
    animation = StaticUtilities::TimedAction(
        *this, Seconds,
        [this, &object, group, start](float f) {
            const float k = f > 1.0f ? 1.0f : f;
            object.GetTransform().AnchoredPosition = engine::Vector2{start.X, start.Y - rise * k};
            if (group) {
                group->Alpha = 1.0f - k;
            }
        },
        nullptr,
        [this, &object] {
            if (DestroyWhenDone) {
                object.Destroy();
            } else {
                object.SetActive(false);
            }
        });
}
