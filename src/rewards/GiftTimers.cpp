/*
 * Drives two independent endless loops, one for each gift button. A loop waits out its delay, then
 * waits for the tutorial, shows its button and sleeps until that button is hidden again. The click
 * handlers attached by Wire do the hiding, so a press both opens the popup and lets the loop go on
 * to its next delay.
 */
#include "rewards/GiftTimers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "mining/Game.h"
#include "progress/Progress.h"
#include "rewards/GiftRules.h"

namespace {

engine::Button* ButtonOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

bool Visible(engine::SceneObject* o) { return o && o->ActiveSelf(); }

// A gift button opens its popup and steps aside while the popup is in use.
std::uint64_t Wire(engine::SceneObject* button, engine::SceneObject* popup) {
    engine::Button* b = ButtonOf(button);
    if (!b) {
        // A zero token stands for no handler, which OnDisable relies on when it decides what to
        // remove.
        return 0;
    }
    return b->AddOnClick([button, popup] {
        button->SetActive(false);
        if (popup) {
            popup->SetActive(true);
        }
    });
}

} // namespace

bool GiftTimers::TutorialDone() { return Progress::game().TutorialStep >= GiftRules::TutorialStepNeeded; }

void GiftTimers::OnEnable() {
    goldToken = Wire(ObjButtonGift, PopupGold);
    gemsToken = Wire(ObjButtonGiftGems, PopupGems);
    StartCoroutine(GoldLoop());
    StartCoroutine(GemsLoop());
}

void GiftTimers::OnDisable() {
    if (auto* b = ButtonOf(ObjButtonGift); b && goldToken) {
        b->RemoveOnClick(goldToken);
    }
    if (auto* b = ButtonOf(ObjButtonGiftGems); b && gemsToken) {
        b->RemoveOnClick(gemsToken);
    }
    goldToken = gemsToken = 0;
}

engine::Task GiftTimers::GoldLoop() {
    for (;;) {
        const float minutes = GetWorld().GetRandom().Gameplay.Range(4.0f, 5.0f);
        co_await engine::WaitSeconds(minutes * 60.0f);
        // The lessons are checked after the delay, so time spent on them counts towards it; if
        // they end later, the offer follows at once.
        co_await engine::WaitUntil([] { return TutorialDone(); });
        // DPS is looked at once a round. Below the minimum the button stays hidden, the wait below
        // ends immediately, and a whole new delay passes before the next look.
        if (ObjButtonGift && Game::Instance()->DPS() >= GiftRules::GoldGiftMinimumDPS) {
            ObjButtonGift->SetActive(true);
        }
        co_await engine::WaitUntil([this] { return !Visible(ObjButtonGift); });
    }
}

engine::Task GiftTimers::GemsLoop() {
    float wait = GiftRules::FirstGemGiftSeconds;
    for (;;) {
        co_await engine::WaitSeconds(wait);
        co_await engine::WaitUntil([] { return TutorialDone(); });
        if (ObjButtonGiftGems) {
            ObjButtonGiftGems->SetActive(true);
        }
        co_await engine::WaitUntil([this] { return !Visible(ObjButtonGiftGems); });
        // Only the first round uses the short delay of 180 seconds; from here on a new one of 420
        // to 480 seconds is drawn each time.
        wait = GetWorld().GetRandom().Gameplay.Range(7.0f, 8.0f) * 60.0f;
    }
}
