/*
 * Builds panels and their widgets in code, as scene objects with their components already wired
 * together. The placing helpers make a named child and set its rectangle. The image, text and
 * button helpers add components to an object the caller has already placed, and the larger
 * builders combine both kinds. Offsets from a top-left anchor grow to the right and downward. No
 * state is kept here, so the two finders look the dialogs up again by the names they were built
 * under.
 */
#include "common/kit/PanelKit.h"

#include <algorithm>

#include "common/kit/ButtonAnimatorController.h"
#include "common/kit/ConfirmDialog.h"
#include "common/kit/CountdownText.h"
#include "common/kit/LazyList.h"
#include "common/kit/MessageBox.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PriceButton.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Place.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedElement.h"
#include "localization/LocalizedFontSetter.h"

using engine::SceneObject;
using engine::TextAlignment;

// Anchor and pivot are both the top-left corner, so x and y are the distances from the parent's
// corner to the child's.
SceneObject& PanelKit::At(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    return Anchored(parent, name, {0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {w, h});
}

// Both anchors are the same point, so the size stays fixed whatever the parent's size. For
// example, anchor and pivot {1, 0} with position {-32, 16} put the child's top-right corner 32 in
// from the right edge and 16 down.
SceneObject& PanelKit::Anchored(SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = anchor;
    t.AnchorMax = anchor;
    t.Pivot = pivot;
    t.AnchoredPosition = position;
    t.SizeDelta = size;
    return o;
}

SceneObject& PanelKit::Fill(SceneObject& parent, const std::string& name, float left, float top, float right,
                            float bottom) {
    SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {1.0f, 1.0f};
    t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {left, top};
    // With anchors on opposite corners, the delta is added to the parent's size: insets of 32 on
    // both sides make a child 936 wide in a parent of 1000.
    t.SizeDelta = {-(left + right), -(top + bottom)};
    return o;
}

engine::Image& PanelKit::AddImage(SceneObject& object, const std::string& sprite, engine::Color color, bool sliced) {
    auto& image = object.AddComponent<engine::Image>();
    image.SpriteName = sprite;
    image.Color = color;
    image.Type = sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
    return image;
}

// Adds plain text with no localization component, unlike Value and Label.
engine::Text& PanelKit::Number(SceneObject& object, const std::string& text, int size, TextAlignment alignment,
                               engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.Alignment = alignment;
    label.Color = color;
    return label;
}

engine::Text& PanelKit::Value(SceneObject& object, const std::string& text, int size, TextAlignment alignment,
                              engine::Color color) {
    engine::Text& label = Number(object, text, size, alignment, color);
    // The only difference from Number: text set by code, but with a font setter attached for
    // localization.
    object.AddComponent<LocalizedFontSetter>().Text = &label;
    return label;
}

// For text that comes from a key. The LocalizedElement holds the key and writes into this label,
// so callers should not set the text themselves.
engine::Text& PanelKit::Label(SceneObject& object, const std::string& key, int size, TextAlignment alignment,
                              engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetFontSize(size);
    label.Alignment = alignment;
    label.Color = color;
    auto& localized = object.AddComponent<LocalizedElement>();
    localized.Text2 = &label;
    localized.Key = key;
    // Filled at once too, so a label reads right before it is first shown (and in tests that never show it).
    localized.Refresh();
    return label;
}

engine::Button& PanelKit::AddButton(SceneObject& object, const std::string& sprite, const std::string& labelKey,
                                    int labelSize) {
    auto& image = AddImage(object, sprite, engine::Color::White(), true);
    auto& button = object.AddComponent<engine::Button>();
    // Named outright so the button need not look its picture up every frame.
    button.TargetGraphic = &image;
    object.AddComponent<ButtonAnimatorController>();
    // Without a key no "Text" child is made, which leaves that name free for AddIconButton and
    // AddPriceButton to add their own.
    if (!labelKey.empty()) {
        auto& text = Fill(object, "Text", 8.0f, 4.0f, 8.0f, 4.0f);
        Label(text, labelKey, labelSize).Bold = true;
    }
    return button;
}

engine::Button& PanelKit::AddIconButton(SceneObject& object, const std::string& icon, const std::string& labelKey) {
    engine::Button& button = AddButton(object, "button");
    auto& iconObject = Anchored(object, "Icon", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {58.0f, 58.0f});
    // The icon lies over the button, so it must not take the presses meant for it.
    AddImage(iconObject, icon).RaycastTarget = false;
    // The width comes from SizeDelta, so the object needs a fixed size before this call; on a
    // stretched object SizeDelta is only the difference from its parent.
    auto& text = Anchored(object, "Text", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -2.0f},
                          {object.GetTransform().SizeDelta.X - 8.0f, 34.0f});
    Label(text, labelKey, 28).Bold = true;
    return button;
}

PriceButton& PanelKit::AddPriceButton(SceneObject& object, const std::string& sprite, int labelSize) {
    auto& price = object.AddComponent<PriceButton>();
    price.Button = &AddButton(object, sprite);
    const float h = object.GetTransform().SizeDelta.Y;
    // Leaves at least 12 above and below the icon: a button 96 high gets the full 56, one 60 high
    // gets 36. The height must already be set as a fixed size.
    const float iconSize = std::min(56.0f, h - 24.0f);
    auto& icon = Anchored(object, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {iconSize, iconSize});
    price.Icon = &AddImage(icon, "icon_gold");
    price.Icon->RaycastTarget = false;
    // The text starts 6 after the icon, at 16 + 56 + 6 = 78 for a full-size icon.
    auto& text = Fill(object, "Text", 16.0f + iconSize + 6.0f, 4.0f, 12.0f, 4.0f);
    price.Price = &Value(text, "", labelSize);
    price.Price->Bold = true;
    return price;
}

PanelFrame& PanelKit::Frame(SceneObject& parent, const std::string& name, const std::string& titleKey,
                            engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                            engine::Vector2 size) {
    SceneObject& panel = Anchored(parent, name, anchor, pivot, position, size);
    // Hidden before anything is added: a panel's components wake only when it is first opened.
    panel.SetActive(false);
    AddImage(panel, "panel", engine::Color::White(), true);
    auto& frame = panel.AddComponent<PanelFrame>();
    constexpr float M = KitStyle::Margin;
    constexpr float Close = KitStyle::CloseButtonSize;
    // The right inset of 32 + 104 + 16 = 152 keeps a long title clear of the close button.
    SceneObject& title = Fill(panel, "TextTitle", M + 8.0f, 24.0f, M + Close + 16.0f, 0.0f);
    // Moving the lower anchor to the top edge turns the vertical stretch into a fixed height. Fill
    // left a negative delta there, so the height has to be set after it.
    title.GetTransform().AnchorMax.Y = 0.0f;
    title.GetTransform().SizeDelta.Y = 90.0f;
    // An empty key gives a title that the panel fills in itself.
    frame.Title = titleKey.empty() ? &Value(title, "", KitStyle::TitleSize, TextAlignment::MiddleLeft)
                                   : &Label(title, titleKey, KitStyle::TitleSize, TextAlignment::MiddleLeft);
    frame.Title->Bold = true;
    SceneObject& close = Anchored(panel, "ButtonClose", {1.0f, 0.0f}, {1.0f, 0.0f}, {-M, 16.0f}, {Close, Close});
    frame.ButtonClose = &AddButton(close, "button");
    AddImage(Fill(close, "Icon", 22.0f, 22.0f, 22.0f, 22.0f), "icon_close").RaycastTarget = false;
    // The close button ends at 16 + 104 = 120 and the title at 24 + 90 = 114, so a body starting
    // at 136 clears both.
    frame.Body = &Fill(panel, "Body", M, KitStyle::HeaderHeight, M, M);
    return frame;
}

void PanelKit::PlaceFeaturePanel(SceneObject& panel) {
    constexpr float Top = 150.0f;
    constexpr float Bottom = 230.0f;
    constexpr float Side = 30.0f;
    // The insets are measured from the parent's edges, so the panel grows with the canvas while
    // the strips above and below it stay free.
    engine::Place::Stretch(panel, Side, Top, Side, Bottom);
}

PanelFrame& PanelKit::FeatureFrame(SceneObject& canvas, const std::string& name, const std::string& titleKey) {
    // This rectangle is provisional, since PlaceFeaturePanel replaces it on the next line.
    PanelFrame& frame = Frame(canvas, name, titleKey, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    PlaceFeaturePanel(frame.Object());
    return frame;
}

LazyList& PanelKit::List(SceneObject& object, float rowHeight, float spacing) {
    auto& scroll = object.AddComponent<engine::ScrollRect>();
    // The viewport takes the drags and the wheel between rows.
    AddImage(object, "", engine::Color::Clear());
    SceneObject& content = object.CreateChild("Content");
    auto& t = content.GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {1.0f, 0.0f};
    t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {0.0f, 0.0f};
    // The height stays 0 until LazyList::SetCount works it out from the number of rows.
    t.SizeDelta = {0.0f, 0.0f};
    scroll.Content = &content;
    auto& list = object.AddComponent<LazyList>();
    list.Scroll = &scroll;
    list.Content = &content;
    list.RowHeight = rowHeight;
    list.Spacing = spacing;
    // The caller should set MakeRow before SetCount: a row is filled only when it is created, so
    // one made without the callback stays empty.
    return list;
}

CountdownText& PanelKit::Countdown(SceneObject& object, const std::string& templateKey, int size,
                                   TextAlignment alignment) {
    auto& countdown = object.AddComponent<CountdownText>();
    // The text starts empty and is written by the countdown's first Refresh. An empty templateKey
    // shows the bare time.
    countdown.Text = &Value(object, "", size, alignment);
    countdown.TemplateKey = templateKey;
    return countdown;
}

QualityMarker& PanelKit::AddQualityMarker(SceneObject& object, const std::string& sprite) {
    auto& marker = object.AddComponent<QualityMarker>();
    marker.Image = &AddImage(object, sprite);
    // The marker is only a picture, so presses pass through to whatever lies beneath.
    marker.Image->RaycastTarget = false;
    marker.Set(0);
    return marker;
}

namespace {

// A modal box over a shade that takes every press beneath it.
SceneObject& ModalBox(SceneObject& canvas, const std::string& name, float height) {
    // The root covers the whole canvas and is what the caller gets back, so hiding it removes the
    // shade and the box together. The dialog component belongs on this root, because Show and the
    // answers switch its own object on and off.
    SceneObject& root = PanelKit::Fill(canvas, name);
    PanelKit::AddImage(root, "", KitStyle::Shade);
    SceneObject& box = PanelKit::Anchored(root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, height});
    PanelKit::AddImage(box, "panel", engine::Color::White(), true);
    return root;
}

} // namespace

ConfirmDialog& PanelKit::BuildConfirmDialog(SceneObject& canvas) {
    SceneObject& root = ModalBox(canvas, "ConfirmDialog", 520.0f);
    // Found by the name that ModalBox gives it, so the two must stay the same.
    SceneObject& box = *root.Find("Box");
    auto& dialog = root.AddComponent<ConfirmDialog>();
    dialog.Message = &Value(Fill(box, "TextMessage", 48.0f, 40.0f, 48.0f, 180.0f), "", KitStyle::LabelSize);
    // The 520 repeats the box height passed to ModalBox and must change with it. The buttons start
    // at 376 and end at 472, 48 above the lower edge; the message above them ends at 520 - 180 =
    // 340.
    dialog.ButtonNo = &AddButton(At(box, "ButtonNo", 48.0f, 520.0f - 144.0f, 380.0f, KitStyle::ButtonHeight),
                                 "button", "common.no");
    // Starts at 900 - 48 - 380 = 472, which mirrors the left button's margin in the 900 wide box
    // and leaves 44 between the two.
    dialog.ButtonYes = &AddButton(At(box, "ButtonYes", 900.0f - 48.0f - 380.0f, 520.0f - 144.0f, 380.0f,
                                     KitStyle::ButtonHeight),
                                  "button_green", "common.yes");
    // Hidden once everything is wired, so the first Show enables the dialog with its buttons set
    // and OnEnable can hook them.
    root.SetActive(false);
    return dialog;
}

MessageBox& PanelKit::BuildMessageBox(SceneObject& canvas) {
    SceneObject& root = ModalBox(canvas, "MessageBox", 480.0f);
    SceneObject& box = *root.Find("Box");
    auto& message = root.AddComponent<MessageBox>();
    message.Message = &Value(Fill(box, "TextMessage", 48.0f, 40.0f, 48.0f, 170.0f), "", KitStyle::LabelSize);
    // Anchored to the lower edge, so it follows the box height: in a box of 480 it spans 344 to
    // 440, below a message that ends at 310.
    message.ButtonOk = &AddButton(
        Anchored(box, "ButtonOk", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {380.0f, KitStyle::ButtonHeight}),
        "button_green", "common.ok");
    root.SetActive(false);
    return message;
}

// Returns nullptr when the active scene has no such object or it lacks the component, so callers
// must check. The path relies on a canvas named "Canvas" directly under the scene root and on the
// name used by BuildConfirmDialog.
ConfirmDialog* PanelKit::FindConfirmDialog() {
    SceneObject* o = engine::World::Current().Scenes().ActiveRoot().Find("Canvas/ConfirmDialog");
    return o ? o->GetComponent<ConfirmDialog>() : nullptr;
}

// Works like FindConfirmDialog, with the name that BuildMessageBox gives its root.
MessageBox* PanelKit::FindMessageBox() {
    SceneObject* o = engine::World::Current().Scenes().ActiveRoot().Find("Canvas/MessageBox");
    return o ? o->GetComponent<MessageBox>() : nullptr;
}
