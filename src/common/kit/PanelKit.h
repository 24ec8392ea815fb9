#pragma once

#include <string>

#include "common/kit/KitStyle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Color.h"
#include "engine/ui/TextAlignment.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class ConfirmDialog;
class CountdownText;
class LazyList;
class MessageBox;
class PanelFrame;
class PriceButton;
class QualityMarker;

// The builders every panel is made with. Rectangles are placed by their top-left corner in the parent (reference
// pixels, y down). Static labels take language keys and follow the language; texts the panel writes itself
// (numbers, names, times) are values. Every button gets the shared press feedback.
class PanelKit {
public:
    // --- Rectangles ---
    static engine::SceneObject& At(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                                   float h);
    // From a point of the parent given as fractions (anchor) and the object's own pivot.
    static engine::SceneObject& Anchored(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                                         engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // Fills the parent, inset by the margins.
    static engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name, float left = 0.0f,
                                     float top = 0.0f, float right = 0.0f, float bottom = 0.0f);

    // --- Pictures and texts ---
    static engine::Image& AddImage(engine::SceneObject& object, const std::string& sprite,
                                   engine::Color color = engine::Color::White(), bool sliced = false);
    // A translated label: the text of `key`, rewritten when the language changes.
    static engine::Text& Label(engine::SceneObject& object, const std::string& key, int size,
                               engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                               engine::Color color = KitStyle::TextColor);
    // A text the panel writes itself; it still takes the language's face.
    static engine::Text& Value(engine::SceneObject& object, const std::string& text, int size,
                               engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                               engine::Color color = KitStyle::TextColor);

    // A number or symbol of the HUD and the effects: no translation and no face switching.
    static engine::Text& Number(engine::SceneObject& object, const std::string& text, int size,
                                engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                                engine::Color color = KitStyle::TextColor);

    // --- Buttons ---
    // A 9-slice button; a label key, when given, fills it as a translated child named "Text".
    static engine::Button& AddButton(engine::SceneObject& object, const std::string& sprite,
                                     const std::string& labelKey = {}, int labelSize = KitStyle::LabelSize);
    // An icon above a short translated label, as on the bottom bar.
    static engine::Button& AddIconButton(engine::SceneObject& object, const std::string& icon,
                                         const std::string& labelKey);
    // A price with its currency icon on a button of the given picture.
    static PriceButton& AddPriceButton(engine::SceneObject& object, const std::string& sprite = "button_green",
                                       int labelSize = KitStyle::LabelSize);

    // --- Panels ---
    // A panel under `parent` with its frame, a translated title and its close button "ButtonClose" in the top
    // right corner; the panel's content goes under PanelFrame::Body. The panel starts hidden.
    static PanelFrame& Frame(engine::SceneObject& parent, const std::string& name, const std::string& titleKey,
                             engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                             engine::Vector2 size);
    // A feature panel over the mining screen: it leaves the HUD's top read-outs and the bottom bar uncovered.
    static PanelFrame& FeatureFrame(engine::SceneObject& canvas, const std::string& name,
                                    const std::string& titleKey);
    // Places an existing panel as a feature panel.
    static void PlaceFeaturePanel(engine::SceneObject& panel);

    // A vertical scrolling list filling `object`, with rows made lazily.
    static LazyList& List(engine::SceneObject& object, float rowHeight, float spacing = 12.0f);
    static CountdownText& Countdown(engine::SceneObject& object, const std::string& templateKey, int size,
                                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
    static QualityMarker& AddQualityMarker(engine::SceneObject& object, const std::string& sprite = "");

    // The scene's yes/no question and notice; built once under the canvas, found by the helpers below.
    static ConfirmDialog& BuildConfirmDialog(engine::SceneObject& canvas);
    static MessageBox& BuildMessageBox(engine::SceneObject& canvas);
    static ConfirmDialog* FindConfirmDialog();
    static MessageBox* FindMessageBox();
};
