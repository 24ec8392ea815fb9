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

// Small builders for the main screen: rectangles placed by their top-left corner in the parent (reference
// pixels, y down), pictures, labels and buttons in the shared palette. Light text on dark backgrounds.
class SceneWidgets {
public:
    static constexpr engine::Color TextColor{0.96f, 0.93f, 0.84f, 1.0f};
    static constexpr engine::Color DimTextColor{0.78f, 0.74f, 0.66f, 1.0f};
    static constexpr engine::Color GoldColor{1.0f, 0.84f, 0.30f, 1.0f};
    static constexpr engine::Color GemColor{0.55f, 0.86f, 1.0f, 1.0f};
    static constexpr engine::Color Shade{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr engine::Color PanelColor{0.16f, 0.13f, 0.11f, 0.96f};
    static constexpr engine::Color RowColor{0.25f, 0.21f, 0.17f, 1.0f};
    static constexpr float ButtonHeight = 96.0f;

    // Places a feature panel in the canvas so that it leaves the HUD's top read-outs and the bottom bar of
    // feature buttons uncovered.
    static void PlaceFeaturePanel(engine::SceneObject& panel);

    // A rectangle whose top-left corner sits at (x, y) from its parent's top-left corner.
    static engine::SceneObject& At(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                                   float h);
    // The same, from a point of the parent given as fractions (anchor) and the object's own pivot.
    static engine::SceneObject& Anchored(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                                         engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // Fills the parent, inset by the margins.
    static engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name, float left = 0.0f,
                                     float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    static engine::Image& AddImage(engine::SceneObject& object, const std::string& sprite,
                                   engine::Color color = engine::Color::White(), bool sliced = false);
    static engine::Text& AddText(engine::SceneObject& object, const std::string& text, int size,
                                 engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                                 engine::Color color = TextColor);
    // A 9-slice button; the label, when given, fills it as a child named "Text".
    static engine::Button& AddButton(engine::SceneObject& object, const std::string& sprite,
                                     const std::string& label = {}, int labelSize = 36);
    // A button with an icon above a short label, as on the bottom bar.
    static engine::Button& AddIconButton(engine::SceneObject& object, const std::string& icon,
                                         const std::string& label);
};
