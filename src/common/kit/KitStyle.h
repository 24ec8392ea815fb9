#pragma once

#include "engine/ui/Color.h"

// The one palette and the sizes of every panel: light text on dark wood, at least 28 px type and 96 px buttons in
// reference pixels so that everything reads and taps well on a phone.
struct KitStyle {
    static constexpr engine::Color TextColor{0.96f, 0.93f, 0.84f, 1.0f};
    static constexpr engine::Color DimTextColor{0.78f, 0.74f, 0.66f, 1.0f};
    static constexpr engine::Color GoldColor{1.0f, 0.84f, 0.30f, 1.0f};
    static constexpr engine::Color GemColor{0.55f, 0.86f, 1.0f, 1.0f};
    static constexpr engine::Color PriceShortColor{1.0f, 0.35f, 0.30f, 1.0f};
    static constexpr engine::Color Shade{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr engine::Color PanelColor{0.16f, 0.13f, 0.11f, 0.96f};
    static constexpr engine::Color RowColor{0.25f, 0.21f, 0.17f, 1.0f};
    static constexpr engine::Color RowShade{0.0f, 0.0f, 0.0f, 0.25f};
    static constexpr float ButtonHeight = 96.0f;
    static constexpr float CloseButtonSize = 104.0f;
    static constexpr int TitleSize = 56;
    static constexpr int LabelSize = 36;
    static constexpr int SmallSize = 30;
    static constexpr float Margin = 32.0f;
    // The strip a panel's title and close button take.
    static constexpr float HeaderHeight = 136.0f;
};
