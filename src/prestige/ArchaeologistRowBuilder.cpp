/*
 * Lays out one row at fixed positions and stores pointers to its parts in the row component. The
 * icon and texts stand on the left; on the right the buy view and the maximum-level view share one
 * column. The texts are left empty or as placeholders, so the caller must set the kind and run the
 * row's Setup.
 */
#include "prestige/ArchaeologistRowBuilder.h"

#include "common/kit/KitStyle.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "prestige/ApgreidPrestige.h"

namespace {

using K = PanelKit;
using engine::TextAlignment;

// The buy button's column at the right of the row.
constexpr float ButtonX = 740.0f;
constexpr float ButtonW = 200.0f;
// The texts start at 176 and end 12 before the button column: 740 - 176 - 12 = 552.
constexpr float TextW = ButtonX - 176.0f - 12.0f;

} // namespace

ApgreidPrestige& ArchaeologistRowBuilder::Build(engine::SceneObject& o) {
    K::AddImage(o, "panel", KitStyle::RowColor, true);
    auto& row = o.AddComponent<ApgreidPrestige>();

    row.Icon = &K::AddImage(K::At(o, "Icon", 16.0f, 28.0f, 144.0f, 144.0f), "icon_archaeologists");
    row.Icon->RaycastTarget = false;
    row.TextName = &K::Value(K::At(o, "TextName", 176.0f, 10.0f, TextW, 52.0f), "", 30, TextAlignment::MiddleLeft,
                             KitStyle::GoldColor);
    row.TextName->Bold = true;
    row.TextDescription =
        &K::Value(K::At(o, "TextDescription", 176.0f, 62.0f, TextW, 84.0f), "", 30, TextAlignment::UpperLeft);
    row.TextLevel = &K::Value(K::At(o, "TextLevel", 176.0f, 148.0f, 300.0f, 44.0f), "", 30, TextAlignment::MiddleLeft,
                              KitStyle::DimTextColor);

    // Child positions count from this object: the count label spans 10 to 50 and the button 52 to
    // 172.
    engine::SceneObject& notMax =
        K::At(o, "ObjNotMaxLevel", ButtonX, 0.0f, ButtonW, ArchaeologistRowBuilder::RowHeight);
    row.ObjNotMaxLevel = &notMax;
    row.TextPurchaseCount = &K::Value(K::At(notMax, "TextPurchaseCount", 0.0f, 10.0f, ButtonW, 40.0f), "x0", 28,
                                      TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    row.TextPurchaseCount->Object().SetActive(false);
    auto& price = K::AddPriceButton(K::At(notMax, "ButtonUpgrade", 0.0f, 52.0f, ButtonW, 120.0f));
    // Setup writes through the price button, while the click handler is attached to the button
    // inside it.
    row.PriceButton = &price;
    row.ButtonUpgrade = price.Button;
    row.TextPrice = price.Price;

    // This has the same place and size as the buy button, so the two views swap without a jump.
    engine::SceneObject& max = K::At(o, "ObjMaxLevel", ButtonX, 52.0f, ButtonW, 120.0f);
    K::AddImage(max, "button_disabled", engine::Color::White(), true);
    K::Label(K::Fill(max, "Text"), "archaeologists.max", KitStyle::LabelSize).Bold = true;
    max.SetActive(false);
    row.ObjMaxLevel = &max;
    return row;
}
