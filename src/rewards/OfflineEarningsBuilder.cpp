/*
 * Lays out the offline offer and stores its parts in the OflineEarnings component. There are two
 * layers: a holder that carries the component and stays active, and beneath it a root with the
 * shade and the box, which is shown and hidden. The labels start out empty, and the component
 * fills in the absence, the reward, its double and the cap once it has worked them out.
 */
#include "rewards/OfflineEarningsBuilder.h"

#include "common/kit/KitStyle.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/OflineEarnings.h"

using K = PanelKit;
using engine::TextAlignment;

void OfflineEarningsBuilder::Build(engine::SceneObject& canvas) {
    // The component sits on the holder, not on the box, because it must go on recording the
    // last-played time while no offer is visible.
    engine::SceneObject& holder = K::Fill(canvas, "OflineEarnings");
    auto& offer = holder.AddComponent<OflineEarnings>();

    // Modal: the shade takes every press meant for the mine beneath it.
    engine::SceneObject& root = K::Fill(holder, "OfflineEarnigsRoot");
    K::AddImage(root, "", KitStyle::Shade);
    // The component toggles this inner root. Pointing it at the holder would switch the component
    // itself off with the box.
    offer.OfflineEarnigsRoot = &root;

    constexpr float W = 960.0f;
    constexpr float H = 1080.0f;
    engine::SceneObject& box = K::Anchored(root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {W, H});
    K::AddImage(box, "panel", engine::Color::White(), true);
    K::Label(K::At(box, "TextTitle", 40.0f, 32.0f, W - 80.0f, 90.0f), "offline.title", KitStyle::TitleSize).Bold =
        true;
    offer.textTimeFromLastVisit =
        &K::Value(K::At(box, "textTimeFromLastVisit", 48.0f, 140.0f, W - 96.0f, 200.0f), "", 40);

    engine::SceneObject& rewardRow = K::At(box, "Reward", 48.0f, 370.0f, W - 96.0f, 150.0f);
    K::AddImage(rewardRow, "", KitStyle::RowShade, true);
    K::AddImage(K::At(rewardRow, "Icon", 40.0f, 25.0f, 100.0f, 100.0f), "icon_gold").RaycastTarget = false;
    // The width is 960 - 96 - 200 = 664, so the text runs from 160 to 824 in a row 864 wide and
    // keeps 40 units free on the right.
    offer.TextReward1 = &K::Value(K::At(rewardRow, "TextReward1", 160.0f, 0.0f, W - 96.0f - 200.0f, 150.0f), "", 80,
                                  TextAlignment::MiddleLeft, KitStyle::GoldColor);
    offer.TextReward1->Bold = true;

    // Present for what a later version may show; the game leaves them empty.
    offer.TextRewardBlocks = &K::Value(K::At(box, "TextRewardBlocks", 48.0f, 530.0f, W - 96.0f, 40.0f), "", 30);
    offer.TextRewardOres = &K::Value(K::At(box, "TextRewardOres", 48.0f, 570.0f, W - 96.0f, 40.0f), "", 30);
    offer.TextRewardSpecial = &K::Value(K::At(box, "TextRewardSpecial", 48.0f, 610.0f, W - 96.0f, 40.0f), "", 30);

    offer.TextMaxTime = &K::Value(K::At(box, "TextMaxTime", 48.0f, 660.0f, W - 96.0f, 60.0f), "", KitStyle::SmallSize,
                                  TextAlignment::MiddleCenter, KitStyle::DimTextColor);

    constexpr float ButtonW = 400.0f;
    constexpr float ButtonH = 200.0f;
    // The buttons start at 1080 - 48 - 200 = 832, below the cap line, which ends at 720.
    constexpr float ButtonY = H - 48.0f - ButtonH;
    engine::SceneObject& take = K::At(box, "ButtonTake", 48.0f, ButtonY, ButtonW, ButtonH);
    offer.ButtonTake = &K::AddButton(take, "button");
    K::Label(K::At(take, "Text", 0.0f, 20.0f, ButtonW, 70.0f), "offline.take", KitStyle::LabelSize).Bold = true;

    // Mirrors the take button: the left edge is 960 - 48 - 400 = 512, which leaves 64 units after
    // the other button's end at 448.
    engine::SceneObject& x2 = K::At(box, "Buttonx2", W - 48.0f - ButtonW, ButtonY, ButtonW, ButtonH);
    offer.Buttonx2 = &K::AddButton(x2, "button_green");
    K::Label(K::At(x2, "Text", 0.0f, 14.0f, ButtonW, 80.0f), "offline.take_x2", KitStyle::TitleSize).Bold = true;
    // Holds the doubled amount, so the player sees the full sum and not just the multiplier.
    offer.TextReward2 = &K::Value(K::At(x2, "TextReward2", 0.0f, 100.0f, ButtonW, 70.0f), "", KitStyle::LabelSize,
                                  TextAlignment::MiddleCenter, KitStyle::GoldColor);
    offer.TextReward2->Bold = true;

    // Starts hidden; CheckOfflineEarnings activates it only for a reward worth showing.
    root.SetActive(false);
}
