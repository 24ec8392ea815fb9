/*
 * Creates the scene objects of three panels and hands their pointers to the components that run
 * them. Build makes the evacuation panel and the archaeologist list under the canvas, and the list
 * in turn makes the hiring panel inside its own frame. Each builder follows one path: frame,
 * component, then widgets placed in the frame's body and written into the component's public
 * fields. Only layout, starting texts and starting visibility are set here; the components do the
 * rest. Widths derive from BodyWidth, while vertical positions are fixed numbers on the reference
 * canvas.
 */
#include "prestige/PrestigePanelBuilder.h"

#include <string>

#include "art/ArchaeologistArt.h"
#include "common/CurrencyType.h"
#include "common/kit/KitStyle.h"
#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Place.h"
#include "engine/ui/Text.h"
#include "prestige/ArchaeologistRowBuilder.h"
#include "prestige/PanelPrestigeUpgrades.h"
#include "prestige/Prestige.h"
#include "prestige/PrestigeUpgradesMult.h"
#include "prestige/TextPrestigePoint.h"
#include "prestige/UIPanelPurchaseAncients.h"
#include "prestige/UIPanelPurchaseAncientsItem.h"

namespace {

using K = PanelKit;
using engine::SceneObject;
using engine::TextAlignment;

// The body of a feature panel on the reference canvas.
constexpr float BodyWidth = 1080.0f - 2 * 30.0f - 2 * KitStyle::Margin;
constexpr float Gap = 24.0f;
// Two halves and one Gap fill the body exactly, so a right-hand half starts at HalfWidth + Gap.
constexpr float HalfWidth = (BodyWidth - Gap) / 2;

// Anchored to the bottom edge of the parent: y counts up from it to the rectangle's bottom.
SceneObject& FromBottom(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    // Positions count downwards, so a rectangle 50 above the bottom edge has to be passed as -50.
    return K::Anchored(parent, name, {0.0f, 1.0f}, {0.0f, 1.0f}, {x, -y}, {w, h});
}

// The banked points with their icon, as a line of a panel.
void PointsLine(SceneObject& parent, float x, float y) {
    SceneObject& line = K::At(parent, "ObjPrestigePoints", x, y, 420.0f, KitStyle::ButtonHeight);
    K::AddImage(K::At(line, "Icon", 0.0f, 16.0f, 64.0f, 64.0f), ArchaeologistArt::FragmentIcon).RaycastTarget = false;
    SceneObject& text = K::At(line, "TextPrestigePoint", 80.0f, 0.0f, 340.0f, KitStyle::ButtonHeight);
    K::Value(text, "0", 44, TextAlignment::MiddleLeft, KitStyle::GoldColor).Bold = true;
    text.AddComponent<TextPrestigePoint>();
}

void BuildEvacuation(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelPrestige", "prestige.title");
    SceneObject& body = *frame.Body;
    auto& prestige = frame.Object().AddComponent<Prestige>();

    K::Label(K::At(body, "TextExplain", 0.0f, 0.0f, BodyWidth, 230.0f), "prestige.explain", 32,
             TextAlignment::UpperLeft);
    // Each entry carries the address of the component field to fill, so one loop builds both lines
    // and stores each new text where Prestige::Refresh writes it.
    struct Line {
        const char* Name;
        const char* Key;
        float Y;
        engine::Text** Value;
    } lines[] = {{"ObjRunPoints", "prestige.run", 260.0f, &prestige.TextNextPrestige},
                 {"ObjBankedPoints", "prestige.banked", 370.0f, &prestige.TextCurPrestige}};
    for (const Line& l : lines) {
        SceneObject& o = K::At(body, l.Name, 0.0f, l.Y, BodyWidth, 96.0f);
        K::AddImage(o, "panel", KitStyle::RowColor, true);
        K::Label(K::At(o, "TextLabel", 24.0f, 0.0f, 560.0f, 96.0f), l.Key, KitStyle::LabelSize,
                 TextAlignment::MiddleLeft);
        K::AddImage(K::At(o, "Icon", 600.0f, 18.0f, 60.0f, 60.0f), ArchaeologistArt::FragmentIcon).RaycastTarget =
            false;
        // Wrapping one side in std::string compares the characters; two const char pointers would
        // compare addresses.
        SceneObject& value = K::At(o, l.Name == std::string("ObjRunPoints") ? "TextNextPrestige" : "TextCurPrestige",
                                   672.0f, 0.0f, BodyWidth - 696.0f, 96.0f);
        *l.Value = &K::Value(value, "0", 44, TextAlignment::MiddleLeft, KitStyle::GoldColor);
        (*l.Value)->Bold = true;
    }
    SceneObject& hint = K::At(body, "ObjLockedHint", 0.0f, 500.0f, BodyWidth, 110.0f);
    K::Label(hint, "prestige.locked", 30, TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    prestige.ObjLockedHint = &hint;
    SceneObject& button = K::At(body, "ButtonPrestige", (BodyWidth - 640.0f) / 2, 640.0f, 640.0f, 140.0f);
    // The button has to be stored before the component is enabled, because Prestige::OnEnable
    // subscribes only to a button that is already set.
    prestige.ButtonPrestige = &K::AddButton(button, "button_green", "prestige.button", 48);
}

UIPanelPurchaseAncients& BuildHiring(SceneObject& list) {
    PanelFrame& frame = K::Frame(list, "PanelHireArchaeologists", "archaeologists.hire_title", {0.0f, 0.0f},
                                 {0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    // The rectangle given to the frame above is only a start; stretching with no insets makes the
    // hiring panel cover the whole list panel.
    engine::Place::Stretch(frame.Object(), 0.0f, 0.0f, 0.0f, 0.0f);
    SceneObject& body = *frame.Body;
    auto& panel = frame.Object().AddComponent<UIPanelPurchaseAncients>();
    panel.ButtonClose = frame.ButtonClose;

    // Everything fits the shorter body of a tablet-shaped screen, about 890 reference pixels.
    panel.TextAncientsCount = &K::Value(K::At(body, "TextAncientsCount", 0.0f, 0.0f, 560.0f, KitStyle::ButtonHeight),
                                        "", 34, TextAlignment::MiddleLeft);
    PointsLine(body, BodyWidth - 300.0f, 0.0f);

    constexpr float ItemSize = 250.0f;
    // The space left by three items is split into two gaps, so the last item ends exactly at
    // BodyWidth. The 3 is fixed here while the loop runs to OfferSlots, so a different number of
    // slots needs a change here too.
    constexpr float ItemGap = (BodyWidth - 3 * ItemSize) / 2;
    for (int j = 0; j < ArchaeologistRules::OfferSlots; ++j) {
        SceneObject& o =
            K::At(body, "Ancient_" + std::to_string(j), j * (ItemSize + ItemGap), 112.0f, ItemSize, ItemSize);
        auto& item = o.AddComponent<UIPanelPurchaseAncientsItem>();
        item.PanelPurchaseAncients = &panel;
        // The gold fill covers the whole slot and the button is inset by 12, so a selected slot
        // shows a gold rim 12 wide. It is created before the button so that it lies behind it.
        SceneObject& selected = K::Fill(o, "ObjSelected");
        K::AddImage(selected, "", KitStyle::GoldColor).RaycastTarget = false;
        selected.SetActive(false);
        item.ObjSelected = &selected;
        SceneObject& button = K::Fill(o, "ButtonSelect", 12.0f, 12.0f, 12.0f, 12.0f);
        item.ButtonSelect = &K::AddButton(button, "button");
        item.Image = &K::AddImage(K::Fill(button, "Image", 20.0f, 20.0f, 20.0f, 20.0f), "icon_archaeologists");
        item.Image->RaycastTarget = false;
        panel.Ancients[static_cast<std::size_t>(j)] = &item;
    }
    // Takes the rectangle of the offer row, because this message stands in place of the offers;
    // hidden to begin with.
    SceneObject& allHired = K::At(body, "ObjAllHired", 0.0f, 112.0f, BodyWidth, ItemSize);
    K::Label(allHired, "archaeologists.all_hired", KitStyle::LabelSize, TextAlignment::MiddleCenter,
             KitStyle::DimTextColor);
    allHired.SetActive(false);
    panel.ObjAllHired = &allHired;

    // The rows below the header are fixed offsets that must not meet: offers 112 to 362, info 386
    // to 536, purchase 556 to 666, reroll hint 684 to 734, rerolls 744 to 854. Making one taller
    // means moving those under it, and the last must still end before about 890.
    SceneObject& info = K::At(body, "ObjAncientInfo", 0.0f, 386.0f, BodyWidth, 150.0f);
    K::AddImage(info, "panel", KitStyle::RowColor, true);
    panel.TextName = &K::Value(K::At(info, "TextName", 24.0f, 6.0f, BodyWidth - 48.0f, 60.0f), "", 38,
                               TextAlignment::MiddleLeft, KitStyle::GoldColor);
    panel.TextName->Bold = true;
    panel.TextDescription = &K::Value(K::At(info, "TextDescription", 24.0f, 66.0f, BodyWidth - 48.0f, 80.0f), "", 32,
                                      TextAlignment::UpperLeft);
    info.SetActive(false);
    panel.ObjAncientInfo = &info;

    // The caption is a child of the button, so its x counts from there: -(HalfWidth + Gap) from a
    // button at HalfWidth + Gap brings it to the body's left edge.
    auto& price = K::AddPriceButton(K::At(body, "ButtonPurchase", HalfWidth + Gap, 556.0f, HalfWidth, 110.0f));
    // The caption to the left belongs to the button, so it shows and hides with it.
    K::Label(K::At(price.Object(), "TextHire", -(HalfWidth + Gap), 0.0f, HalfWidth, 110.0f), "archaeologists.hire_for",
             KitStyle::LabelSize, TextAlignment::MiddleRight);
    panel.ButtonPurchase = price.Button;
    panel.PurchasePrice = &price;
    panel.TextPrice = price.Price;
    price.Object().SetActive(false);

    auto& reroll = K::AddPriceButton(K::At(body, "ButtonReroll", 0.0f, 744.0f, HalfWidth, 110.0f), "button");
    // Over both rerolls; it shows and hides with them.
    K::Label(K::At(reroll.Object(), "TextReroll", 0.0f, -60.0f, BodyWidth, 50.0f), "archaeologists.reroll_hint", 30,
             TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    panel.ButtonReroll = reroll.Button;
    panel.RerollPrice = &reroll;
    panel.ButtonRerollAds = &K::AddButton(K::At(body, "ButtonRerollAds", HalfWidth + Gap, 744.0f, HalfWidth, 110.0f),
                                          "button", "archaeologists.reroll_ad");
    return panel;
}

void BuildList(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelPrestigeUpgrades", "archaeologists.title");
    SceneObject& body = *frame.Body;
    auto& panel = frame.Object().AddComponent<PanelPrestigeUpgrades>();

    PointsLine(body, 0.0f, 0.0f);
    auto& mult = body.AddComponent<PrestigeUpgradesMult>();
    struct Mode {
        MultType Type;
        const char* Name;
        const char* Key;
    } modes[] = {{MultType::x1, "ButtonPrestigeX1", "archaeologists.mode_x1"},
                 {MultType::x10, "ButtonPrestigeX10", "archaeologists.mode_x10"},
                 {MultType::max, "ButtonPrestigeMax", "archaeologists.mode_max"}};
    constexpr float ModeW = 150.0f;
    // Right-aligns the mode buttons: 3 · 150 plus 2 · 12 is 474, so they start at BodyWidth - 474
    // and, in steps of 162, the last one ends at BodyWidth.
    float x = BodyWidth - 3 * ModeW - 2 * 12.0f;
    for (const Mode& m : modes) {
        SceneObject& o = K::At(body, m.Name, x, 0.0f, ModeW, KitStyle::ButtonHeight);
        engine::Button& button = K::AddButton(o, "button", m.Key);
        SceneObject& marker =
            K::Anchored(o, "Marker", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {ModeW - 36.0f, 8.0f});
        K::AddImage(marker, "", KitStyle::GoldColor).RaycastTarget = false;
        mult.Options.push_back({m.Type, &button, &marker});
        x += ModeW + 12.0f;
    }

    // The bottom inset of 190 keeps the rows clear of the buttons: those are 120 high and the
    // reset caption reaches 56 further, to 176.
    SceneObject& listArea = K::Fill(body, "List", 0.0f, 116.0f, 0.0f, 190.0f);
    panel.List = &K::List(listArea, ArchaeologistRowBuilder::RowHeight, 12.0f);
    SceneObject& empty = K::At(body, "ObjEmptyHint", 0.0f, 200.0f, BodyWidth, 200.0f);
    K::Label(empty, "archaeologists.empty", KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    empty.SetActive(false);
    panel.ObjEmptyHint = &empty;

    panel.ButtonHire = &K::AddButton(FromBottom(body, "ButtonHire", 0.0f, 0.0f, HalfWidth, 120.0f), "button_green",
                                     "archaeologists.hire", 40);
    auto& reset = K::AddPriceButton(
        FromBottom(body, "ButtonResetPrestigeUpgrades", HalfWidth + Gap, 0.0f, HalfWidth, 120.0f), "button_red");
    // The caption above belongs to the button, so it shows and hides with it.
    K::Label(K::At(reset.Object(), "TextReset", 0.0f, -56.0f, HalfWidth, 50.0f), "archaeologists.reset", 30,
             TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    // The 150 is only the text on the button; nothing is charged from this value here.
    reset.Set("150", CurrencyType::Premium, true);
    reset.Object().SetActive(false);
    panel.ButtonResetPrestigeUpgrades = reset.Button;

    // The parent is the panel's frame and not its body, so the hiring panel covers the title as
    // well. It is built after the list's own widgets so that it lies over them.
    panel.PanelPurchaseAncients = &BuildHiring(frame.Object());
}

} // namespace

void PrestigePanelBuilder::Build(SceneObject& canvas) {
    BuildEvacuation(canvas);
    BuildList(canvas);
}
