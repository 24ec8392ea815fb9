/*
 * Creates the scene objects of the seasonal events and connects their components to the texts,
 * buttons and images they use. Build adds the layers that lie over the mine, the snow and the egg;
 * BuildPanels adds the two event panels and ties each to a main-screen button. The helpers at the
 * top make the pieces the panels and the egg have in common. Nothing here decides whether an event
 * runs: that is left to the components attached along the way, and the egg is left inactive for
 * its manager.
 */
#include "rewards/SeasonalEventsBuilder.h"

#include "common/kit/KitStyle.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/PanelSwitcher.h"
#include "rewards/EasterClickablesManager.h"
#include "rewards/EventCurrency.h"
#include "rewards/NewYearExchanger.h"
#include "rewards/NewYearGift.h"
#include "rewards/PostEventContent.h"
#include "rewards/ScreenClickableItem.h"
#include "rewards/SnowController.h"
#include "rewards/TextEventTimer.h"
#include "rewards/TimedEventContent.h"

using K = PanelKit;
using engine::TextAlignment;

namespace {

engine::SceneObject& Marker(engine::SceneObject& parent, const char* name, float x, float y) {
    // The size hardly matters: ScreenClickableItem reads nothing but a marker's anchored position.
    return K::At(parent, name, x, y, 1.0f, 1.0f);
}

// A prize look: an icon and its amount, above the egg.
engine::SceneObject& PrizeLook(engine::SceneObject& egg, const char* name, const char* icon, engine::Text*& text,
                               const char* textName, const char* amount, engine::Color color) {
    engine::SceneObject& look = K::Anchored(egg, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 120.0f});
    K::AddImage(K::At(look, "Icon", 0.0f, 10.0f, 100.0f, 100.0f), icon).RaycastTarget = false;
    // The text pointer is an output: the caller passes the item's own field, which is filled here
    // while the look itself is returned.
    text = &K::Value(K::At(look, textName, 108.0f, 0.0f, 212.0f, 120.0f), amount, 48, TextAlignment::MiddleLeft, color);
    text->Bold = true;
    // Hidden until a tap picks this prize; ScreenClickableItem hides it again each time the egg is
    // enabled.
    look.SetActive(false);
    return look;
}

// A panel opened by a main-screen button, switched like the bottom bar's panels.
void OpenedBy(engine::SceneObject& canvas, const char* buttonPath, const char* panel) {
    engine::SceneObject* button = canvas.Find(buttonPath);
    engine::SceneObject* bar = canvas.Find("BottomBar");
    auto* switcher = bar ? bar->GetComponent<PanelSwitcher>() : nullptr;
    // Without the button or the bar's switcher no entry is added: the panel exists, but nothing
    // here opens it. Both must therefore be in the canvas before the panels are built.
    if (button && switcher) {
        switcher->Entries.push_back(PanelSwitcher::Entry{button->GetComponent<engine::Button>(), panel});
    }
}

// An icon and the holding of an event's currency.
void Holding(engine::SceneObject& parent, TimedEventType event, const char* icon, float y) {
    engine::SceneObject& row = K::At(parent, "EventCurrency", 0.0f, y, 956.0f, 110.0f);
    K::AddImage(row, "", KitStyle::RowShade);
    K::AddImage(K::At(row, "Icon", 330.0f, 10.0f, 90.0f, 90.0f), icon).RaycastTarget = false;
    auto& currency = row.AddComponent<EventCurrency>();
    // The same row serves both panels; this field tells the component whose currency to show.
    currency.Event = event;
    currency.Text = &K::Value(K::At(row, "Text", 440.0f, 0.0f, 400.0f, 110.0f), "0", 56, TextAlignment::MiddleLeft,
                              KitStyle::GoldColor);
    currency.Text->Bold = true;
}

void Countdown(engine::SceneObject& parent, std::int32_t event, float y) {
    engine::SceneObject& o = K::At(parent, "TextEventTimer", 0.0f, y, 956.0f, 60.0f);
    auto& timer = o.AddComponent<TextEventTimer>();
    // The timer takes a plain number, not a TimedEventType: the callers below pass 0 in the New
    // Year panel and 1 in the Easter panel.
    timer.Evnt = event;
    timer.Text = &K::Value(o, "", KitStyle::LabelSize);
}

void BuildNewYearPanel(engine::SceneObject& canvas) {
    // The body is stacked by fixed offsets: the holding covers 0 to 110, the countdown 130 to 190,
    // the gift 240 to 640 and the exchanger 690 to 1150. A block that grows must push down those
    // below it.
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelNewYear", "event.new_year_title");
    engine::SceneObject& body = *frame.Body;
    Holding(body, TimedEventType::NewYear, "icon_gift", 0.0f);
    Countdown(body, 0, 130.0f);

    // The gift first: the exchanger below stays only while candies are left to change.
    engine::SceneObject& exchange = K::At(body, "NewYearExchanger", 0.0f, 690.0f, 956.0f, 460.0f);
    K::AddImage(exchange, "background_row", engine::Color::White(), true);
    // Its Event already defaults to New Year, so nothing needs setting. It sits on the exchanger's
    // own object, so with fewer than three candies the rate, the counts and the button all go
    // together.
    exchange.AddComponent<PostEventContent>();
    auto& exchanger = exchange.AddComponent<NewYearExchanger>();
    K::Label(K::At(exchange, "TextRate", 0.0f, 20.0f, 956.0f, 60.0f), "event.rate", KitStyle::LabelSize);
    // Both counts and the timer start empty, as their values depend on the player and the date;
    // the exchanger gets pointers to write them through.
    exchanger.TextCountCandies = &K::Value(K::At(exchange, "TextCountCandies", 60.0f, 100.0f, 300.0f, 100.0f), "", 56,
                                           TextAlignment::MiddleRight, KitStyle::GoldColor);
    K::Value(K::At(exchange, "Arrow", 380.0f, 100.0f, 196.0f, 100.0f), "->", 56);
    exchanger.TextCountGems = &K::Value(K::At(exchange, "TextCountGems", 596.0f, 100.0f, 200.0f, 100.0f), "", 56,
                                        TextAlignment::MiddleLeft, KitStyle::GemColor);
    K::AddImage(K::At(exchange, "GemIcon", 800.0f, 110.0f, 80.0f, 80.0f), "icon_gem").RaycastTarget = false;
    exchanger.ButtonExchangeAll = &K::AddButton(K::At(exchange, "ButtonExchangeAll", 278.0f, 220.0f, 400.0f, 110.0f),
                                                "button_green", "event.exchange_all");
    exchanger.TextTimer = &K::Value(K::At(exchange, "TextTimer", 0.0f, 350.0f, 956.0f, 80.0f), "", KitStyle::SmallSize,
                                    TextAlignment::MiddleCenter, KitStyle::DimTextColor);

    // The gift is there while the event runs, until it is taken.
    engine::SceneObject& giftRoot = K::At(body, "NewYearGift", 0.0f, 240.0f, 956.0f, 400.0f);
    // The two conditions have separate objects: the event's component sits on the root, while
    // NewYearGift is handed the inner object that holds the icon and the button.
    giftRoot.AddComponent<TimedEventContent>();
    auto& gift = giftRoot.AddComponent<NewYearGift>();
    engine::SceneObject& giftObject = K::Fill(giftRoot, "Gift");
    K::AddImage(K::Anchored(giftObject, "Icon", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {220.0f, 220.0f}),
                "icon_gift")
        .RaycastTarget = false;
    gift.ButtonGift = &K::AddButton(
        K::Anchored(giftObject, "ButtonGift", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 250.0f}, {400.0f, 110.0f}),
        "button_green", "event.new_year_gift");
    gift.Gift = &giftObject;

    // The last name must match the one given to FeatureFrame above, since the entry refers to the
    // panel by name.
    OpenedBy(canvas, "ObjButtonNewYearPanel", "PanelNewYear");
}

void BuildEasterPanel(engine::SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelEaster", "event.easter_title");
    engine::SceneObject& body = *frame.Body;
    Holding(body, TimedEventType::Easter, "icon_egg", 0.0f);
    Countdown(body, 1, 130.0f);
    K::Label(K::At(body, "TextInfo", 0.0f, 230.0f, 956.0f, 300.0f), "event.easter_info", KitStyle::LabelSize);
    OpenedBy(canvas, "ObjInfoEaster", "PanelEaster");
    // The main screen's Easter button carries the event's egg.
    if (engine::SceneObject* button = canvas.Find("ObjInfoEaster"); button && !button->Find("Icon")) {
        K::AddImage(K::Fill(*button, "Icon", 16.0f, 16.0f, 16.0f, 16.0f), "icon_egg").RaycastTarget = false;
    }
}

void BuildSnow(engine::SceneObject& canvas) {
    engine::SceneObject& root = K::Fill(canvas, "Snow");
    // Snow covers the whole canvas, so the group lets presses through; otherwise it would swallow
    // the taps meant for the mine.
    root.AddComponent<engine::CanvasGroup>().BlocksRaycasts = false;
    root.AddComponent<TimedEventContent>();
    auto& snow = root.AddComponent<SnowController>();
    engine::SceneObject& flakes = K::Fill(root, "ParticleSnow");
    // An even scatter that does not need the random streams: the snow is the same every time.
    for (int i = 0; i < 40; ++i) {
        // The steps share no factor with 1080 and 1920, so none of the 40 flakes repeats a column
        // or a row. Flake 5 lands at 1315 mod 1080 = 235 and 3385 mod 1920 = 1465, with size 10 +
        // 1 × 4 = 14; sizes cycle through 10, 14, 18 and 22.
        const float x = static_cast<float>((i * 263) % 1080);
        const float y = static_cast<float>((i * 677) % 1920);
        const float size = 10.0f + static_cast<float>(i % 4) * 4.0f;
        K::AddImage(K::At(flakes, "Flake", x, y, size, size), "particle").RaycastTarget = false;
    }
    snow.ParticleSnow = &flakes;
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

    // The position given here is only a start: with all four markers set, each enabling picks a
    // new one. The centre pivot makes that point the middle of the egg.
    engine::SceneObject& egg =
        K::Anchored(layer, "ScreenClickableItem", {0.0f, 0.0f}, {0.5f, 0.5f}, {540.0f, 900.0f}, {150.0f, 150.0f});
    auto& item = egg.AddComponent<ScreenClickableItem>();
    // The group sits on the egg itself, so the fade takes the prize look, a child of the egg,
    // along with it.
    item.Group = &egg.AddComponent<engine::CanvasGroup>();
    item.Image = &K::AddImage(egg, "icon_egg");
    auto& button = egg.AddComponent<engine::Button>();
    button.TargetGraphic = item.Image;
    item.ButtonTap = &button;
    item.Left = &left;
    item.Right = &right;
    item.Up = &up;
    item.Down = &down;
    // Gold starts with an empty text because its amount is known only after the tap; a gem or an
    // egg is shown with the fixed "+1".
    item.ObjMoney = &PrizeLook(egg, "ObjMoney", "icon_gold", item.TextMoney, "TextMoney", "", KitStyle::GoldColor);
    item.ObjGems = &PrizeLook(egg, "ObjGems", "icon_gem", item.TextGems, "TextGems", "+1", KitStyle::GemColor);
    item.ObjEaster = &PrizeLook(egg, "ObjEaster", "icon_egg", item.TextEaster, "TextEaster", "+1", KitStyle::TextColor);
    // Switched off only after the wiring, so that the next activation runs OnEnable with the
    // button and markers in place and can subscribe to the tap.
    egg.SetActive(false);
    manager.Clickable = &item;
}

void SeasonalEventsBuilder::Build(engine::SceneObject& canvas) {
    // Snow comes first, so the egg, added later to the same canvas, is drawn over it.
    BuildSnow(canvas);
    BuildEaster(canvas);
}

void SeasonalEventsBuilder::BuildPanels(engine::SceneObject& canvas) {
    BuildNewYearPanel(canvas);
    BuildEasterPanel(canvas);
}
