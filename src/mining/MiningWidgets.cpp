/*
 * Creates child rectangles and adds pictures, labels and buttons to them for the mining screens.
 * Rect and Fill make new objects, while AddImage and AddText put a component on an object the
 * caller already has; AddButton combines them. Each returns a reference, so the caller can adjust
 * the result further.
 */
#include "mining/MiningWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

engine::SceneObject& MiningWidgets::Rect(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                                         engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = anchor;
    // Both anchors are the same point, so SizeDelta is the real size and does not change with the
    // parent's.
    t.AnchorMax = anchor;
    t.Pivot = pivot;
    t.AnchoredPosition = position;
    t.SizeDelta = size;
    return o;
}

engine::SceneObject& MiningWidgets::Fill(engine::SceneObject& parent, const std::string& name, float left, float top,
                                         float right, float bottom) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {1.0f, 1.0f};
    t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {left, top};
    // With anchors at opposite corners the size is relative to the parent, hence the minus. In a
    // parent of 300 by 100, margins 8, 4, 8, 4 give a child at (8, 4) of 284 by 92.
    t.SizeDelta = {-(left + right), -(top + bottom)};
    return o;
}

engine::Image& MiningWidgets::AddImage(engine::SceneObject& object, const std::string& sprite, engine::Color color,
                                       bool sliced) {
    auto& image = object.AddComponent<engine::Image>();
    image.SpriteName = sprite;
    image.Color = color;
    image.Type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
    return image;
}

engine::Text& MiningWidgets::AddText(engine::SceneObject& object, const std::string& text, int size,
                                     engine::TextAlignment alignment, engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.Alignment = alignment;
    label.Color = color;
    return label;
}

engine::Button& MiningWidgets::AddButton(engine::SceneObject& object, const std::string& sprite,
                                         const std::string& label, int labelSize) {
    // The picture comes first because the button points to it; it is sliced and untinted.
    auto& image = AddImage(object, sprite, engine::Color::White(), true);
    auto& button = object.AddComponent<engine::Button>();
    // Named outright so the button need not look its picture up every frame.
    button.TargetGraphic = &image;
    // An empty label makes no child, and labelSize then has no effect.
    if (!label.empty()) {
        auto& text = Fill(object, "Text", 8.0f, 4.0f, 8.0f, 4.0f);
        AddText(text, label, labelSize);
    }
    return button;
}
