/*
 * Builds both gift popups from one layout and connects them to the timers. BuildPopup creates a
 * full-canvas root that carries the Gift component, puts a centred box with two buttons on it, and
 * stores the buttons and amount labels in the component's fields. Build then gives the timer
 * component the HUD buttons and the popup roots, so that a button press can open its popup.
 */
#include "rewards/GiftsBuilder.h"

#include "common/kit/KitStyle.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/Gift.h"
#include "rewards/GiftTimers.h"

using K = PanelKit;
using engine::TextAlignment;

Gift& GiftsBuilder::BuildPopup(engine::SceneObject& canvas, const char* name, bool gems) {
    engine::SceneObject& root = K::Fill(canvas, name);
    K::AddImage(root, "", KitStyle::Shade);
    auto& gift = root.AddComponent<Gift>();
    // This flag decides what Gift pays, while the icon and colour below are chosen from the same
    // argument; the two must agree or the popup would show one currency and pay another.
    gift.IsGemsReward = gems;

    constexpr float W = 900.0f;
    constexpr float H = 820.0f;
    engine::SceneObject& box = K::Anchored(root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {W, H});
    K::AddImage(box, "panel", engine::Color::White(), true);
    K::Label(K::At(box, "TextTitle", 40.0f, 32.0f, W - 80.0f, 90.0f), "gift.title", KitStyle::TitleSize).Bold = true;
    K::AddImage(K::Anchored(box, "Icon", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {220.0f, 220.0f}),
                "icon_gift")
        .RaycastTarget = false;

    const char* currency = gems ? "icon_gem" : "icon_gold";
    const engine::Color amountColor = gems ? KitStyle::GemColor : KitStyle::GoldColor;
    constexpr float ButtonW = 380.0f;
    constexpr float ButtonH = 260.0f;
    // Measured from the top of the box: 820 - 48 - 260 = 512, which leaves a 48-unit margin under
    // the buttons.
    constexpr float ButtonY = H - 48.0f - ButtonH;

    engine::SceneObject& small = K::At(box, "ButtonReward1", 48.0f, ButtonY, ButtonW, ButtonH);
    gift.ButtonReward1 = &K::AddButton(small, "button");
    K::Label(K::At(small, "Text", 0.0f, 20.0f, ButtonW, 70.0f), "gift.take", KitStyle::LabelSize).Bold = true;
    // The icon takes no pointer hits, so a press on it still counts for the button beneath.
    K::AddImage(K::At(small, "Icon", 40.0f, 120.0f, 80.0f, 80.0f), currency).RaycastTarget = false;
    // Created empty; Gift::Show writes the amount each time the popup is enabled.
    gift.TextReward1 = &K::Value(K::At(small, "TextReward1", 128.0f, 110.0f, ButtonW - 148.0f, 100.0f), "", 44,
                                 TextAlignment::MiddleLeft, amountColor);
    gift.TextReward1->Bold = true;

    // The left edge is 900 - 48 - 380 = 472. The small button ends at 428, so 44 units separate
    // the two.
    engine::SceneObject& large = K::At(box, "ButtonReward2", W - 48.0f - ButtonW, ButtonY, ButtonW, ButtonH);
    gift.ButtonReward2 = &K::AddButton(large, "button_green");
    K::Label(K::At(large, "Text", 0.0f, 20.0f, ButtonW, 70.0f), "gift.watch", KitStyle::LabelSize).Bold = true;
    K::AddImage(K::At(large, "Icon", 40.0f, 120.0f, 80.0f, 80.0f), currency).RaycastTarget = false;
    gift.TextReward2 = &K::Value(K::At(large, "TextReward2", 128.0f, 110.0f, ButtonW - 148.0f, 100.0f), "", 44,
                                 TextAlignment::MiddleLeft, amountColor);
    gift.TextReward2->Bold = true;

    // Hidden last, once the fields are filled; activating the root later is what makes Gift attach
    // its handlers and set its texts.
    root.SetActive(false);
    return gift;
}

void GiftsBuilder::Build(engine::SceneObject& canvas) {
    Gift& gold = BuildPopup(canvas, "GiftGold", false);
    Gift& gems = BuildPopup(canvas, "GiftGems", true);
    auto& timers = canvas.CreateChild("GiftTimers").AddComponent<GiftTimers>();
    // The buttons are found by path, so the HUD must already stand under this canvas with these
    // names. GiftTimers checks both pointers for null before using them.
    timers.ObjButtonGift = canvas.Find("HUD/ObjButtonGift");
    timers.ObjButtonGiftGems = canvas.Find("HUD/ObjButtonGiftGems");
    timers.PopupGold = &gold.Object();
    timers.PopupGems = &gems.Object();
}
