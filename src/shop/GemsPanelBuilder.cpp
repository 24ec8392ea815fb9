/*
 * Builds the gem-use panel as a scrolling list of eight offers and connects it to
 * UIPanelPremiumCurrencyUse. MakeRow makes the parts of one offer and returns pointers to them,
 * which Build stores in the component's fields. The descriptions start empty and no price is set
 * here; both are left to the component.
 */
#include "shop/UICurrency.h"
#include "shop/GemsPanelBuilder.h"

#include <string>

#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shop/UIPanelPremiumCurrencyUse.h"

namespace {

using K = PanelKit;
using S = KitStyle;
using engine::SceneObject;
using engine::TextAlignment;

constexpr float RowHeight = 150.0f;
constexpr float RowSpacing = 12.0f;
constexpr float PriceWidth = 230.0f;

// The parts of an offer that the panel component needs later; the scene objects are referred to,
// not owned.
struct Row {
    SceneObject* Object;
    PriceButton* Price;
    engine::Text* Description;
};

// One offer: its picture, its title, a line the panel writes and the price button.
Row MakeRow(LazyList& list, const std::string& name, int index, const std::string& icon,
            const std::string& titleKey) {
    // The row must already exist in the list, since the pointer is used unchecked.
    SceneObject& row = K::Fill(*list.Row(index), name);
    K::AddImage(row, "panel", S::RowColor, true).RaycastTarget = false;
    K::AddImage(K::At(row, "Icon", 16.0f, 20.0f, 110.0f, 110.0f), icon).RaycastTarget = false;
    // The right inset is the price button's 230, its margin of 16 and a gap of 20, so text stays
    // clear of the button. In a row of 150 the title takes 10 to 60 and the description 60 to 142.
    K::Label(K::Fill(row, "TextTitle", 140.0f, 10.0f, PriceWidth + 36.0f, 90.0f), titleKey, S::LabelSize,
             TextAlignment::MiddleLeft)
        .Bold = true;
    engine::Text& description = K::Value(K::Fill(row, "TextDescription", 140.0f, 60.0f, PriceWidth + 36.0f, 8.0f),
                                         "", S::SmallSize, TextAlignment::MiddleLeft, S::DimTextColor);
    SceneObject& button =
        K::Anchored(row, "ButtonBuy", {1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {PriceWidth, 110.0f});
    PriceButton& price = K::AddPriceButton(button);
    return {&row, &price, &description};
}

} // namespace

SceneObject& GemsPanelBuilder::Build(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelGemsUsage", "gems.title");
    SceneObject& panel = frame.Object();
    auto& gems = panel.AddComponent<UIPanelPremiumCurrencyUse>();
    gems.ButtonClose = frame.ButtonClose;
    UICurrency::BuildInHeader(panel, CurrencyType::Premium);
    // A scrolling list, so that every offer can be reached on a shorter (tablet) screen too. The panel refers to
    // every row, so they are all made at once.
    LazyList& body = K::List(*frame.Body, RowHeight, RowSpacing);
    // Two upgrades, five time lapses and the evacuation. It has to come before the first MakeRow,
    // and a new offer needs a higher count.
    body.SetCount(8);

    Row autoTap = MakeRow(body, "ObjAutoTap", 0, "icon_tap", "gems.auto_taps");
    gems.ButtonAutoTap = autoTap.Price;
    gems.TextCountAutoTap = autoTap.Description;
    Row multiplier = MakeRow(body, "ObjDamageMultiplier", 1, "icon_dps", "gems.multiplier");
    gems.ButtonDamageMultiplier = multiplier.Price;
    gems.TextCountDamageMult = multiplier.Description;
    const char* lapseKeys[5] = {"gems.timelapse_1", "gems.timelapse_2", "gems.timelapse_3", "gems.timelapse_4",
                                "gems.timelapse_5"};
    for (int i = 0; i < 5; ++i) {
        // Object names and text keys count from 1, the component's arrays from 0, and the list
        // rows from 2, after the two upgrades. The last lapse, i = 4, is ObjTimelapse5 in row 6,
        // which leaves row 7 for the evacuation.
        Row lapse = MakeRow(body, "ObjTimelapse" + std::to_string(i + 1), 2 + i, "icon_gold", lapseKeys[i]);
        gems.ButtonTimelapse[static_cast<std::size_t>(i)] = lapse.Price;
        gems.TextTimelapse[static_cast<std::size_t>(i)] = lapse.Description;
    }
    Row evacuation = MakeRow(body, "ObjQuickEvacuation", 7, "icon_prestige", "gems.quick_evacuation");
    gems.ButtonQuickEvacuation = evacuation.Price;
    gems.TextQuickEvacuationValue = evacuation.Description;
    return panel;
}
