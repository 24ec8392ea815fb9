#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/time/DateTime.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine
class Game;

// The offer of gold for the time away. When the game scene starts it checks the device clock against the time
// server and, if the clock is trusted, offers half of what the current DPS yields over the absence (capped),
// plainly or doubled through a rewarded offer. While active it records the last-played time every 5 seconds.
class OflineEarnings : public engine::Component {
public:
    static constexpr float WriteIntervalSeconds = 5.0f;

    engine::SceneObject* OfflineEarnigsRoot = nullptr;
    engine::Button* Buttonx2 = nullptr;
    engine::Button* ButtonTake = nullptr;
    engine::Text* TextReward1 = nullptr;
    engine::Text* TextReward2 = nullptr;
    engine::Text* TextRewardBlocks = nullptr;
    engine::Text* TextRewardOres = nullptr;
    engine::Text* TextRewardSpecial = nullptr;
    engine::Text* TextMaxTime = nullptr;
    engine::Text* textTimeFromLastVisit = nullptr;
    float timeToWriteOffline = 0.0f;
    double offlineReward = 0.0;
    ::Game* Game = nullptr;

    // Computes the absence from the last-played time seen when the scene started, fills the texts and shows
    // the offer when it is worth at least 1 gold.
    void CheckOfflineEarnings();
    void Takex1();
    void Takex2();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Task GetRealTime();
    ::Game& TheGame();

    // The last-played time as the record held it when the scene started: recording goes on while the clock check
    // is on its way, and must not eat the absence it is about to measure.
    engine::DateTime lastPlayed = engine::DateTime::MinValue();
    bool checkStarted = false;
    std::uint64_t takeToken = 0;
    std::uint64_t x2Token = 0;
};
