#include "rewards/SeasonalEventsBuilder.h"

#include "common/kit/KitStyle.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/EasterClickablesManager.h"
#include "rewards/ScreenClickableItem.h"

using K = PanelKit;
using engine::TextAlignment;

namespace {

engine::SceneObject& Marker(engine::SceneObject& parent, const char* name, float x, float y) {
    return K::At(parent, name, x, y, 1.0f, 1.0f);
}

// A prize look: an icon and its amount, above the egg.
engine::SceneObject& PrizeLook(engine::SceneObject& egg, const char* name, const char* icon, engine::Text*& text,
                               const char* textName, const char* amount, engine::Color color) {
    engine::SceneObject& look = K::Anchored(egg, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 120.0f});
    K::AddImage(K::At(look, "Icon", 0.0f, 10.0f, 100.0f, 100.0f), icon).RaycastTarget = false;
    text = &K::Value(K::At(look, textName, 108.0f, 0.0f, 212.0f, 120.0f), amount, 48, TextAlignment::MiddleLeft, color);
    text->Bold = true;
    look.SetActive(false);
    return look;
}

} // namespace

void SeasonalEventsBuilder::BuildEaster(engine::SceneObject& canvas) {
    engine::SceneObject& layer = K::Fill(canvas, "EasterClickables");
    // Only the egg itself takes a press; the mine beneath stays tappable around it.
    layer.AddComponent<engine::CanvasGroup>().BlocksRaycasts = true;
    auto& manager = layer.AddComponent<EasterClickablesManager>();

    // Where an egg may appear: over the mine, clear of the read-outs and the bottom bar.
    engine::SceneObject& left = Marker(layer, "Left", 180.0f, 0.0f);
    engine::SceneObject& right = Marker(layer, "Right", 900.0f, 0.0f);
    engine::SceneObject& up = Marker(layer, "Up", 0.0f, 520.0f);
    engine::SceneObject& down = Marker(layer, "Down", 0.0f, 1380.0f);

    engine::SceneObject& egg =
        K::Anchored(layer, "ScreenClickableItem", {0.0f, 0.0f}, {0.5f, 0.5f}, {540.0f, 900.0f}, {150.0f, 150.0f});
    auto& item = egg.AddComponent<ScreenClickableItem>();
    item.Group = &egg.AddComponent<engine::CanvasGroup>();
    item.Image = &K::AddImage(egg, "icon_egg");
    auto& button = egg.AddComponent<engine::Button>();
    button.TargetGraphic = item.Image;
    item.ButtonTap = &button;
    item.Left = &left;
    item.Right = &right;
    item.Up = &up;
    item.Down = &down;
    item.ObjMoney = &PrizeLook(egg, "ObjMoney", "icon_gold", item.TextMoney, "TextMoney", "", KitStyle::GoldColor);
    item.ObjGems = &PrizeLook(egg, "ObjGems", "icon_gem", item.TextGems, "TextGems", "+1", KitStyle::GemColor);
    item.ObjEaster = &PrizeLook(egg, "ObjEaster", "icon_egg", item.TextEaster, "TextEaster", "+1", KitStyle::TextColor);
    egg.SetActive(false);
    manager.Clickable = &item;
}

void SeasonalEventsBuilder::Build(engine::SceneObject& canvas) { BuildEaster(canvas); }
