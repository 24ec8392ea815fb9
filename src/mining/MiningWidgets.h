#pragma once

#include <string>

#include "engine/core/Vector2.h"
#include "engine/ui/Color.h"
#include "engine/ui/TextAlignment.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

// Small builders for the mining screens: rectangles, pictures, labels and buttons in reference pixels, with the
// shared palette. Positions are of the object's pivot from its anchor, y down.
class MiningWidgets {
public:
    static constexpr engine::Color TextColor{0.96f, 0.93f, 0.84f, 1.0f};
    static constexpr engine::Color DimTextColor{0.74f, 0.70f, 0.62f, 1.0f};
    static constexpr engine::Color GoldColor{1.0f, 0.84f, 0.30f, 1.0f};
    static constexpr engine::Color PanelColor{0.16f, 0.13f, 0.11f, 0.96f};
    static constexpr engine::Color RowColor{0.25f, 0.21f, 0.17f, 1.0f};

    // A rectangle anchored at one point of its parent.
    static engine::SceneObject& Rect(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                                     engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // A rectangle that fills its parent, inset by the margins.
    static engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name, float left = 0.0f,
                                     float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    static engine::Image& AddImage(engine::SceneObject& object, const std::string& sprite,
                                   engine::Color color = engine::Color::White(), bool sliced = false);
    static engine::Text& AddText(engine::SceneObject& object, const std::string& text, int size,
                                 engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                                 engine::Color color = TextColor);
    // A button with its picture; the label, when given, is a child named "Text".
    static engine::Button& AddButton(engine::SceneObject& object, const std::string& sprite,
                                     const std::string& label = {}, int labelSize = 36);
};
