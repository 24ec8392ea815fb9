#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class PriceButton;

// The gem-use panel: automatic-tap packs, damage multipliers, five time lapses and the quick evacuation. Its
// buttons follow the gem balance every frame; its texts follow the growing DPS every half second.
class UIPanelPremiumCurrencyUse : public engine::Component {
public:
    static constexpr float SetupInterval = 0.5f;

    PriceButton* ButtonAutoTap = nullptr;
    PriceButton* ButtonDamageMultiplier = nullptr;
    std::array<PriceButton*, 5> ButtonTimelapse{};
    PriceButton* ButtonQuickEvacuation = nullptr;
    std::array<engine::Text*, 5> TextTimelapse{};
    engine::Text* TextQuickEvacuationValue = nullptr;
    engine::Text* TextCountAutoTap = nullptr;
    engine::Text* TextCountDamageMult = nullptr;
    engine::Button* ButtonClose = nullptr;

    float timer = 0.0f;
    float prevHighLevel = 0.0f;

    void Setup();
    void SetupQuickEvacuation();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void RefreshButtons();
    std::vector<std::pair<engine::Button*, std::uint64_t>> tokens;
    engine::Signal<>::Token languageToken;
};
