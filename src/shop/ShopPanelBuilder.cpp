/*
 * Builds the shop's object tree and hands its parts to the UIShop component. Build makes the frame
 * first, puts UIShop on it, then fills the body with the rewarded offer and, below it, the two
 * one-time offers made by Offer. Each widget that changes at run time is stored in a public
 * pointer of UIShop as it is made. The changing texts start empty here, since UIShop writes them
 * when it refreshes.
 */
#include "shop/UICurrency.h"
#include "shop/ShopPanelBuilder.h"

#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "shop/UIShop.h"

namespace {

using K = PanelKit;
using S = KitStyle;
using engine::SceneObject;
using engine::TextAlignment;

constexpr float OfferHeight = 190.0f;
constexpr float ButtonWidth = 230.0f;

// One offer: a picture, its text and its button on a row.
engine::Button& Offer(SceneObject& parent, const std::string& name, float y, const std::string& icon,
                      engine::Text*& text, const std::string& buttonName, const std::string& buttonKey) {
    // The row starts out filling its parent. Dropping the lower anchor to the top edge frees it
    // from the parent's height, so SizeDelta.Y alone then sets how tall it is.
    SceneObject& row = K::Fill(parent, name);
    row.GetTransform().AnchorMax.Y = 0.0f;
    row.GetTransform().AnchoredPosition.Y = y;
    row.GetTransform().SizeDelta.Y = OfferHeight;
    K::AddImage(row, "panel", S::RowColor, true).RaycastTarget = false;
    // The icon is centred by height: (190 - 110) / 2 leaves 40 above and below it.
    K::AddImage(K::At(row, "Icon", 20.0f, (OfferHeight - 110.0f) / 2.0f, 110.0f, 110.0f), icon).RaycastTarget = false;
    // The right inset keeps the text off the button: 230 of width, 20 to the row's edge and 20 of
    // gap make 270.
    text = &K::Value(K::Fill(row, "Text", 150.0f, 10.0f, ButtonWidth + 40.0f, 10.0f), "", S::LabelSize,
                     TextAlignment::MiddleLeft);
    // The button must stay a direct child of the row, because Build finds the row again as the
    // button's parent.
    SceneObject& button = K::Anchored(row, buttonName, {1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f},
                                      {ButtonWidth, 120.0f});
    return K::AddButton(button, "button_green", buttonKey, 40);
}

} // namespace

SceneObject& ShopPanelBuilder::Build(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelShop", "shop.title");
    SceneObject& panel = frame.Object();
    auto& shop = panel.AddComponent<UIShop>();
    shop.ButtonClose = frame.ButtonClose;
    UICurrency::BuildInHeader(panel, CurrencyType::Premium);
    SceneObject& body = *frame.Body;

    // The free gems of a rewarded offer, every ten minutes.
    SceneObject& video = K::Fill(body, "ObjVideoAd");
    // Pinned to the top as in Offer, with a height of 340; the one-time block below begins at 380,
    // which leaves a gap of 40.
    video.GetTransform().AnchorMax.Y = 0.0f;
    video.GetTransform().SizeDelta.Y = 340.0f;
    K::AddImage(video, "panel", S::RowColor, true).RaycastTarget = false;
    K::AddImage(K::At(video, "Icon", 20.0f, 24.0f, 110.0f, 110.0f), "icon_gem").RaycastTarget = false;
    K::Label(K::Fill(video, "TextTitle", 150.0f, 20.0f, 20.0f, 250.0f), "shop.free_gems", S::TitleSize - 8,
             TextAlignment::MiddleLeft, S::GemColor)
        .Bold = true;
    SceneObject& videoButton = K::Fill(video, "ButtonVideoAd", 20.0f, 170.0f, 20.0f, 24.0f);
    // The button gets no label of its own. Its two children carry the texts, and UIShop shows one
    // of them at a time: the reward or the countdown.
    shop.ButtonVideoAd = &K::AddButton(videoButton, "button_green");
    shop.ObjVideoAdAvailable = &K::Fill(videoButton, "ObjVideoAdAvailable");
    shop.TextRewardFreeGems2 = &K::Value(K::Fill(*shop.ObjVideoAdAvailable, "TextRewardFreeGems2", 16.0f, 4.0f, 16.0f,
                                                 4.0f),
                                         "", S::LabelSize + 4);
    shop.TextRewardFreeGems2->Bold = true;
    shop.ObjVideoAdUnavailable = &K::Fill(videoButton, "ObjVideoAdUnavailable");
    shop.TextVideoAdTimer = &K::Value(K::Fill(*shop.ObjVideoAdUnavailable, "TextVideoAdTimer", 16.0f, 4.0f, 16.0f,
                                              4.0f),
                                      "", S::LabelSize);
    // While the offer waits, the row still says what it will give.
    shop.TextRewardFreeGems = &K::Value(K::Fill(video, "TextRewardFreeGems", 150.0f, 96.0f, 20.0f, 180.0f), "",
                                        S::SmallSize, TextAlignment::MiddleLeft, S::DimTextColor);

    // The two one-time offers, in a block that goes once both are taken.
    SceneObject& once = K::Fill(body, "ObjFreeGems", 0.0f, 380.0f, 0.0f, 0.0f);
    // UIShop hides this whole object, so anything added under it disappears with the two offers.
    shop.ObjFreeGems = &once;
    // The offer left closes up when the other is taken.
    once.AddComponent<engine::VerticalLayoutGroup>().Spacing = 20.0f;
    once.GetComponent<engine::VerticalLayoutGroup>()->FitHeight = false;
    // Offer sets the text pointer through its reference parameter and returns the button, so one
    // call fills two fields of UIShop.
    shop.ButtonRate = &Offer(once, "ObjRate", 0.0f, "icon_achievements", shop.TextRewardRate, "ButtonRate", "shop.rate");
    shop.ObjRate = shop.ButtonRate->Object().Parent();
    // The starting offset of 210 is one row of 190 plus the same gap of 20 that the layout group
    // uses.
    shop.ButtonDiscord =
        &Offer(once, "ObjDiscord", OfferHeight + 20.0f, "icon_mercenaries", shop.TextRewardDiscord, "ButtonDiscord",
               "shop.join");
    shop.ObjDiscord = shop.ButtonDiscord->Object().Parent();
    return panel;
}
