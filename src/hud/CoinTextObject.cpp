#include "hud/CoinTextObject.h"

#include "common/StaticUtilities.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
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

void CoinTextObject::Setup(float x, float y, float /*z*/, double reward) {
    engine::SceneObject& object = Object();
    // Offsets are given with y up; the canvas grows downwards.
    const engine::Vector2 start{x, -y};
    object.GetTransform().AnchoredPosition = start;
    if (Text) {
        Text->SetText(UI::FormatNumber(reward, UI::Notation::Scientific));
    }
    if (Group) {
        Group->Alpha = 1.0f;
    }
    object.SetActive(true);

    StopCoroutine(animation);
    engine::CanvasGroup* group = Group;
    animation = StaticUtilities::TimedAction(
        *this, Seconds,
        [&object, group, start](float f) {
            const float k = f > 1.0f ? 1.0f : f;
            object.GetTransform().AnchoredPosition = engine::Vector2{start.X, start.Y - Rise * k};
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
