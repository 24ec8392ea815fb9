#include "hud/TextDamage.h"

#include "common/StaticUtilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Text.h"
#include "hud/UI.h"

void TextDamage::Awake() {
    if (!Text) {
        Text = Object().GetComponent<engine::Text>();
    }
}

void TextDamage::Show(float x, float y, float /*z*/, double value, bool crit) {
    engine::SceneObject& object = Object();
    if (Text) {
        Text->SetText(UI::FormatNumber(value, UI::Notation::Scientific));
        Text->Color = crit ? engine::Color{1.0f, 0.18f, 0.15f, 1.0f} : engine::Color::White();
    }
    if (Shadow) {
        Shadow->SetText(Text ? Text->GetText() : UI::FormatNumber(value, UI::Notation::Scientific));
        Shadow->Color.A = 1.0f;
    }
    // Jitter is decoration: the cosmetic stream keeps game results independent of it.
    const float jitter = GetWorld().GetRandom().Cosmetic.Range(-JitterRange, JitterRange);
    engine::Transform& t = object.GetTransform();
    const float width = t.SizeDelta.X;
    const float height = t.SizeDelta.Y;
    const float scale = t.LocalScale.X;
    // Canvas y grows downwards, so "above" subtracts.
    const engine::Vector2 start{jitter + x - width * 0.5f * scale, y - height * 0.5f * scale - Rise};
    t.AnchoredPosition = start;
    object.SetActive(true);
    object.SetAsLastSibling();

    StopCoroutine(animation);
    engine::Text* text = Text;
    engine::Text* shadow = Shadow;
    animation = StaticUtilities::TimedAction(
        *this, Seconds,
        [&object, text, shadow, start](float f) {
            const float k = f > 1.0f ? 1.0f : f;
            object.GetTransform().AnchoredPosition = engine::Vector2{start.X, start.Y - Rise * k};
            if (text) {
                text->Color.A = 1.0f - k;
            }
            if (shadow) {
                shadow->Color.A = 1.0f - k;
            }
        },
        nullptr, [&object] { object.SetActive(false); });
}
