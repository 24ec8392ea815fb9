/*
 * Creates child objects with their rectangle already set, and adds pictures, texts and buttons to
 * objects that exist. Anchored and Fill do the placing, one for a fixed size and one for a size
 * that follows the parent; At is Anchored from the top-left corner. The button builders are
 * layered on these, so a change to AddImage or Fill also reaches every button made here.
 */
#include "scenes/SceneWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Place.h"
#include "engine/ui/Text.h"
#include "common/kit/ButtonAnimatorController.h"

engine::SceneObject& SceneWidgets::At(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                                      float h) {
    return Anchored(parent, name, {0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {w, h});
}

engine::SceneObject& SceneWidgets::Anchored(engine::SceneObject& parent, const std::string& name,
                                            engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                                            engine::Vector2 size) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    // Both anchors share one point, so SizeDelta is the object's real size and does not change
    // with the parent's.
    t.AnchorMin = anchor;
    t.AnchorMax = anchor;
    t.Pivot = pivot;
    t.AnchoredPosition = position;
    t.SizeDelta = size;
    return o;
}

engine::SceneObject& SceneWidgets::Fill(engine::SceneObject& parent, const std::string& name, float left, float top,
                                        float right, float bottom) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {1.0f, 1.0f};
    t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {left, top};
    // With the anchors at opposite corners SizeDelta is added to the parent's size, hence the
    // minus. Margins of 8 left and right in a parent 200 wide give -16, a child 184 wide starting
    // at 8.
    t.SizeDelta = {-(left + right), -(top + bottom)};
    return o;
}

engine::Image& SceneWidgets::AddImage(engine::SceneObject& object, const std::string& sprite, engine::Color color,
                                      bool sliced) {
    auto& image = object.AddComponent<engine::Image>();
    image.SpriteName = sprite;
    image.Color = color;
    image.Type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
    return image;
}

engine::Text& SceneWidgets::AddText(engine::SceneObject& object, const std::string& text, int size,
                                    engine::TextAlignment alignment, engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.Alignment = alignment;
    label.Color = color;
    return label;
}

// Adds its components to the given object, so that object must already be placed. The picture
// comes first because the button points to it.
engine::Button& SceneWidgets::AddButton(engine::SceneObject& object, const std::string& sprite,
                                        const std::string& label, int labelSize) {
    auto& image = AddImage(object, sprite, engine::Color::White(), true);
    auto& button = object.AddComponent<engine::Button>();
    // Named outright so the button need not look its picture up every frame.
    button.TargetGraphic = &image;
    object.AddComponent<ButtonAnimatorController>();
    if (!label.empty()) {
        auto& text = Fill(object, "Text", 8.0f, 4.0f, 8.0f, 4.0f);
        AddText(text, label, labelSize).Bold = true;
    }
    return button;
}

// Calls AddButton without a label, so the only "Text" child is the one made here, below the icon
// instead of filling the button.
engine::Button& SceneWidgets::AddIconButton(engine::SceneObject& object, const std::string& icon,
                                            const std::string& label) {
    engine::Button& button = AddButton(object, "button");
    auto& iconObject = Anchored(object, "Icon", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {58.0f, 58.0f});
    // The icon lies over the button's picture and must not take the pointer hits meant for it.
    AddImage(iconObject, icon).RaycastTarget = false;
    // The width is read from SizeDelta, so the object needs a fixed size set beforehand, as
    // Anchored gives: a button 140 wide gets a label of 132. On a stretched object SizeDelta is
    // not the real width.
    auto& text = Anchored(object, "Text", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -2.0f},
                          {object.GetTransform().SizeDelta.X - 8.0f, 34.0f});
    AddText(text, label, 28).Bold = true;
    return button;
}

void SceneWidgets::PlaceFeaturePanel(engine::SceneObject& panel) {
    constexpr float Top = 150.0f;
    constexpr float Bottom = 230.0f;
    constexpr float Side = 30.0f;
    // The margins go in as left, top, right, bottom; the bottom one is larger to clear the feature
    // buttons.
    engine::Place::Stretch(panel, Side, Top, Side, Bottom);
}
