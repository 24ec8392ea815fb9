/*
 * Shows each reward on a number from Take, which finds a switched-off one in the list or has the
 * factory make an extra. Gold first tries to join the newest gold number in flight; the other two
 * kinds take a number for each call. With combat text switched off, nothing is shown.
 */
#include "hud/LootManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CoinTextObject.h"
#include "hud/UI.h"
#include "progress/Progress.h"

CoinTextObject* LootManager::Take(const std::vector<CoinTextObject*>& list, const Factory& make) {
    if (!Progress::game().ShowCombatText) {
        return nullptr;
    }
    for (CoinTextObject* text : list) {
        if (text && !text->Object().ActiveSelf()) {
            return text;
        }
    }
    if (!make) {
        return nullptr;
    }
    CoinTextObject& extra = make(Container ? *Container : Object());
    extra.Object().GetTransform().LocalScale = engine::Vector2{1.0f, 1.0f};
    // An extra is made for one flight, so it has to destroy itself after fading or extras would
    // pile up in the container.
    extra.DestroyWhenDone = true;
    return &extra;
}

void LootManager::OnEnemyDead(Block* /*block*/, double money) {
    if (!Progress::game().ShowCombatText) {
        return;
    }
    // Blocks that break faster than a number can rise clear of the last one add to it instead.
    const double now = GetWorld().Time().UnscaledTime;
    CoinTextObject* newest = nullptr;
    for (CoinTextObject* text : CoinTexts) {
        if (text && text->Object().ActiveSelf() && (!newest || text->ShownAt() > newest->ShownAt())) {
            newest = text;
        }
    }
    // With the newest number set up at 10.0, gold at 10.5 joins it and gold at 10.8 gets its own.
    // Adding does not renew ShownAt, so a long run of blocks still starts a new number from time
    // to time.
    if (newest && now - newest->ShownAt() < GoldMergeSeconds) {
        newest->Add(money);
        return;
    }
    if (CoinTextObject* text = Take(CoinTexts, CoinTextTemplate)) {
        text->Setup(0.0f, GoldY, 0.0f, money);
        // The gold must not run through the HP read-out above the column.
        if (UI::HasInstance() && UI::Instance()->TextHP) {
            // Has to follow Setup, which resets the rise and puts the text where KeepBelow
            // measures it.
            text->KeepBelow(engine::RectTransform::WorldRect(UI::Instance()->TextHP->Object()).Bottom());
        }
    }
}

void LootManager::ShowArchaeologyFragments(double count) {
    if (CoinTextObject* text = Take(ArchaeologyTexts, ArchaeologyTextTemplate)) {
        text->Setup(0.0f, ArchaeologyY, 0.0f, count);
    }
}

void LootManager::ShowNearYearCandy() {
    if (CoinTextObject* text = Take(NewYearCandyTexts, NewYearCandyTextTemplate)) {
        // Each call stands for a single candy, so the amount is fixed at 1.
        text->Setup(0.0f, CandyY, 0.0f, 1.0);
    }
}
