#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

// The shop: the two one-time offers (rating and community) in one block that hides once both are taken, and
// the free gems of a rewarded offer every ten minutes with the countdown to the next.
class UIShop : public engine::Component {
public:
    engine::Button* ButtonClose = nullptr;
    engine::Button* ButtonDiscord = nullptr;
    engine::Button* ButtonRate = nullptr;
    engine::Button* ButtonVideoAd = nullptr;
    engine::SceneObject* ObjVideoAdAvailable = nullptr;
    engine::SceneObject* ObjVideoAdUnavailable = nullptr;
    engine::Text* TextVideoAdTimer = nullptr;
    engine::SceneObject* ObjRate = nullptr;
    engine::SceneObject* ObjDiscord = nullptr;
    engine::SceneObject* ObjFreeGems = nullptr;
    engine::Text* TextRewardRate = nullptr;
    engine::Text* TextRewardDiscord = nullptr;
    engine::Text* TextRewardFreeGems = nullptr;
    engine::Text* TextRewardFreeGems2 = nullptr;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshTimer();
    std::vector<std::pair<engine::Button*, std::uint64_t>> tokens;
    engine::Signal<>::Token languageToken;
};
