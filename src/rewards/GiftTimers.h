#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The two gift buttons of the main screen and their timers, which run on game time from each load of the game
// scene and stop with it. A gift button opens its popup and hides itself; its timer starts over once it is
// hidden. The gold gift waits 4 to 5 minutes and is offered only from 25 DPS on; the gem gift comes after
// 3 minutes the first time, then every 7 to 8 minutes. Neither comes before the opening lessons are done.
class GiftTimers : public engine::Component {
public:
    engine::SceneObject* ObjButtonGift = nullptr;
    engine::SceneObject* ObjButtonGiftGems = nullptr;
    engine::SceneObject* PopupGold = nullptr;
    engine::SceneObject* PopupGems = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task GoldLoop();
    engine::Task GemsLoop();
    static bool TutorialDone();
    std::uint64_t goldToken = 0;
    std::uint64_t gemsToken = 0;
};
