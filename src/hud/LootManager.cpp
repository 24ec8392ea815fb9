#include "hud/LootManager.h"

#include "engine/core/SceneObject.h"
#include "hud/CoinTextObject.h"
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
    extra.DestroyWhenDone = true;
    return &extra;
}

void LootManager::OnEnemyDead(Block* /*block*/, double money) {
    if (CoinTextObject* text = Take(CoinTexts, CoinTextTemplate)) {
        text->Setup(0.0f, GoldY, 0.0f, money);
    }
}

void LootManager::ShowArchaeologyFragments(double count) {
    if (CoinTextObject* text = Take(ArchaeologyTexts, ArchaeologyTextTemplate)) {
        text->Setup(0.0f, ArchaeologyY, 0.0f, count);
    }
}

void LootManager::ShowNearYearCandy() {
    if (CoinTextObject* text = Take(NewYearCandyTexts, NewYearCandyTextTemplate)) {
        text->Setup(0.0f, CandyY, 0.0f, 1.0);
    }
}
