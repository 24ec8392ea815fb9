#include "hud/TextDamage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Text.h"
#include "hud/TextDamageRise.h"
#include "hud/UI.h"

void TextDamage::Awake() {
    if (!Text) {
        Text = Object().GetComponent<engine::Text>();
    }
}

void TextDamage::SetAmount(double amount) {
    value = amount;
    if (Text) {
        Text->SetText(UI::FormatNumber(amount, UI::Notation::Scientific));
    }
    if (Shadow) {
        Shadow->SetText(Text ? Text->GetText() : UI::FormatNumber(amount, UI::Notation::Scientific));
    }
}

bool TextDamage::Shown() const {
    return Object().ActiveSelf();
}

void TextDamage::Merge(double more) {
    SetAmount(value + more);
}

void TextDamage::Lift(float units) {
    // At once: a number gliding up would still cover the line the new one takes.
    lift += units;
    engine::Transform& t = Object().GetTransform();
    t.AnchoredPosition = engine::Vector2{t.AnchoredPosition.X, t.AnchoredPosition.Y - units};
}

void TextDamage::Retire() {
    StopCoroutine(animation);
    animation = 0;
    Object().SetActive(false);
}

void TextDamage::Show(float x, float y, float /*z*/, double amount, bool critical) {
    engine::SceneObject& object = Object();
    place = engine::Vector2{x, y};
    crit = critical;
    shownAt = GetWorld().Time().UnscaledTime;
    lift = 0;
    SetAmount(amount);
    if (Text) {
        Text->Color = crit ? engine::Color{1.0f, 0.18f, 0.15f, 1.0f} : engine::Color::White();
    }
    if (Shadow) {
        Shadow->Color.A = 1.0f;
    }
    // Jitter is decoration: the cosmetic stream keeps game results independent of it.
    const float jitter = GetWorld().GetRandom().Cosmetic.Range(-JitterRange, JitterRange);
    engine::Transform& t = object.GetTransform();
    const float width = t.SizeDelta.X;
    const float height = t.SizeDelta.Y;
    const float scale = t.LocalScale.X;
    // Canvas y grows downwards, so "above" subtracts.
    start = engine::Vector2{jitter + x - width * 0.5f * scale, y - height * 0.5f * scale - Rise};
    t.AnchoredPosition = start;
    object.SetActive(true);
    object.SetAsLastSibling();

    StopCoroutine(animation);
    progress = 0.0f;
    fading = Text;
    fadingShadow = Shadow;
    if (!riseFound) {
        riseFound = true;
        rise = object.Parent() ? object.Parent()->GetComponent<TextDamageRise>() : nullptr;
    }
    // The first step comes at once, as it would in a sequence of the number's own.
    if (rise && IsActiveAndEnabled() && rise->Add(*this)) {
        Advance();
        return;
    }
    animation = StartTicker(*this);
}

void TextDamage::OnDisable() {
    if (rise) {
        rise->Remove(*this);
    }
}

void TextDamage::Animate(float f) {
    const float k = f > 1.0f ? 1.0f : f;
    Object().GetTransform().AnchoredPosition = engine::Vector2{start.X, start.Y - Rise * k - lift};
    if (fading) {
        fading->Color.A = 1.0f - k;
    }
    if (fadingShadow) {
        fadingShadow->Color.A = 1.0f - k;
    }
}

bool TextDamage::Advance() {
    // Progress grows by the frame's share of the rise; the step that finds it complete settles the number at
    // the end of its rise and hides it.
    if (progress < 1.0f) {
        const float dt = GetWorld().Time().DeltaTime;
        progress += dt / Seconds;
        Animate(progress);
        return true;
    }
    Animate(1.0f);
    Object().SetActive(false);
    return false;
}
