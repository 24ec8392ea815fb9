/*
 * Runs one appearance of a tappable egg, from its placing to its fading out. OnEnable resets the
 * looks, subscribes to the button and picks a spot; Activate draws and pays the prize, then hands
 * over to Disable, which starts RiseAndFade. That coroutine ends by deactivating the object, so
 * the next appearance begins with OnEnable again. Active is true only between OnEnable and the
 * first tap.
 */
#include "rewards/ScreenClickableItem.h"

#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/EasterEggRules.h"

namespace {

void Show(engine::SceneObject* o, bool shown) {
    if (o) {
        o->SetActive(shown);
    }
}

float Between(engine::RandomStream& r, float a, float b) {
    // The bounds may come in either order, so the markers work whichever way the axis runs.
    return a < b ? r.Range(a, b) : r.Range(b, a);
}

} // namespace

void ScreenClickableItem::Setup(int /*type*/) {
    // Every egg is an Easter egg, whatever the caller names.
    IsEaster = true;
}

void ScreenClickableItem::OnEnable() {
    // A zero token means not subscribed; the check prevents a second handler, which would call
    // Activate twice per tap.
    if (ButtonTap && tapToken == 0) {
        tapToken = ButtonTap->AddOnClick([this] { Activate(); });
    }
    Show(ObjMoney, false);
    Show(ObjGems, false);
    Show(ObjEaster, false);
    Active = true;
    if (Image) {
        Image->SetEnabled(true);
    }
    if (Group) {
        Group->Alpha = 1.0f;
    }
    // With a marker missing, the egg stays where it is.
    if (Left && Right && Up && Down) {
        // Where it appears is decoration, so it draws from the cosmetic stream.
        auto& random = GetWorld().GetRandom().Cosmetic;
        auto& t = Object().GetTransform();
        t.AnchoredPosition = {
            Between(random, Left->GetTransform().AnchoredPosition.X, Right->GetTransform().AnchoredPosition.X),
            Between(random, Down->GetTransform().AnchoredPosition.Y, Up->GetTransform().AnchoredPosition.Y)};
    }
}

void ScreenClickableItem::OnDisable() {
    if (ButtonTap && tapToken != 0) {
        ButtonTap->RemoveOnClick(tapToken);
    }
    tapToken = 0;
}

void ScreenClickableItem::Activate() {
    if (!Active) {
        return;
    }
    // The prize affects progress, so it draws from the gameplay stream, apart from the placing
    // above.
    const int roll = GetWorld().GetRandom().Gameplay.Range(0, 100);
    const EasterEggRules::Prize prize = EasterEggRules::PrizeOf(roll);
    // Paid before anything is shown, so hiding the egg during the fade cannot lose the prize.
    const double gold = EasterEggRules::Grant(prize);
    switch (prize) {
    case EasterEggRules::Prize::Gold:
        Show(ObjMoney, true);
        if (TextMoney) {
            TextMoney->SetText("+" + BigNumberFormat::FormatNumber(gold, BigNumberFormat::CurrentNotation()));
        }
        break;
    case EasterEggRules::Prize::Egg:
        Show(ObjEaster, true);
        break;
    case EasterEggRules::Prize::Gem:
        Show(ObjGems, true);
        break;
    }
    Disable();
}

void ScreenClickableItem::Disable() {
    Active = false;
    // Only the egg's picture goes; the object must stay active for the prize look and the
    // coroutine.
    if (Image) {
        Image->SetEnabled(false);
    }
    StartCoroutine(RiseAndFade());
}

engine::Task ScreenClickableItem::RiseAndFade() {
    auto& t = Object().GetTransform();
    const float startY = t.AnchoredPosition.Y;
    float elapsed = 0.0f;
    while (elapsed < FadeSeconds) {
        const float f = elapsed / FadeSeconds;
        // At 0.75 s, f is 0.5: the egg has moved 125 units and is half transparent.
        t.AnchoredPosition.Y = startY - RiseUnits * f;
        if (Group) {
            Group->Alpha = 1.0f - f;
        }
        co_await engine::NextFrame();
        elapsed += GetWorld().Time().DeltaTime;
    }
    t.AnchoredPosition.Y = startY - RiseUnits;
    Object().SetActive(false);
}
