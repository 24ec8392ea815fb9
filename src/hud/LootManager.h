#pragma once

#include <functional>
#include <vector>

#include "common/Singletone.h"

namespace engine {
class SceneObject;
}
class Block;
class CoinTextObject;

// The floating reward numbers over the column: gold of a destroyed block, prestige points (archaeology
// fragments) of a boss block and the New Year candy. Each kind has prepared numbers and a template that makes
// another one when all of them are in flight. Gold stops short of the HP read-out above the column, and gold of
// blocks broken in quick succession is added into one number so that the numbers never pile up.
class LootManager : public Singletone<LootManager> {
public:
    using Factory = std::function<CoinTextObject&(engine::SceneObject& parent)>;

    static constexpr float GoldY = 150.0f;
    // A block's gold within this time of the newest gold number is added to that number.
    static constexpr double GoldMergeSeconds = 0.75;
    static constexpr float ArchaeologyY = -100.0f;
    static constexpr float CandyY = -125.0f;

    std::vector<CoinTextObject*> CoinTexts;
    std::vector<CoinTextObject*> ArchaeologyTexts;
    std::vector<CoinTextObject*> NewYearCandyTexts;
    // Makes one more number of a kind under the given parent.
    Factory CoinTextTemplate;
    Factory ArchaeologyTextTemplate;
    Factory NewYearCandyTextTemplate;
    // Where extra numbers go; the manager's own object when not set.
    engine::SceneObject* Container = nullptr;

    void OnEnemyDead(Block* block, double money);
    void ShowArchaeologyFragments(double count);
    void ShowNearYearCandy();

private:
    CoinTextObject* Take(const std::vector<CoinTextObject*>& list, const Factory& make);
};
