#include "mining/HeroPanelBuilder.h"

#include <array>
#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/ScreenClassHeight.h"
#include "common/kit/TabletCover.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "mining/Apgreid.h"
#include "mining/PanelUpgrades.h"
#include "mining/UpgradesMult.h"

namespace {

using W = PanelKit;
using S = KitStyle;
using engine::TextAlignment;
// Y runs downwards here: anchor 0 is the top edge and 1 the bottom one, so a negative offset from
// 1 moves up.
constexpr engine::Vector2 TopLeft{0.0f, 0.0f};

// Anchor and pivot are both the top-left corner, so x and y are plain distances from the parent's
// left and top edges.
engine::SceneObject& At(engine::SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    return W::Anchored(parent, name, TopLeft, TopLeft, {x, y}, {w, h});
}

Apgreid& BuildRow(engine::SceneObject& content, int position) {
    auto& o = content.CreateChild("Apgreid_" + std::to_string(position));
    // Anchors at 0 and 1 with a SizeDelta.X of 0 give the row exactly the content's width; its
    // place in the column comes from the layout group.
    o.GetTransform().AnchorMin = {0.0f, 0.0f};
    o.GetTransform().AnchorMax = {1.0f, 0.0f};
    o.GetTransform().Pivot = {0.5f, 0.0f};
    o.GetTransform().SizeDelta = {0.0f, HeroPanelBuilder::RowHeight};
    W::AddImage(o, "panel", S::RowColor, true);
    auto& row = o.AddComponent<Apgreid>();
    row.Index = position;

    // The picture takes no raycasts, so it doesn't catch touches meant for what lies under it.
    W::AddImage(At(o, "Icon", 20.0f, 25.0f, 150.0f, 150.0f), "hero_" + std::to_string(position)).RaycastTarget = false;
    row.TextName = &W::Value(At(o, "TextName", 190.0f, 14.0f, 420.0f, 50.0f), "???", 40, TextAlignment::UpperLeft);
    row.TextLevel = &W::Value(At(o, "TextLevel", 190.0f, 66.0f, 300.0f, 40.0f), "lvl 0", 32, TextAlignment::UpperLeft,
                              S::DimTextColor);
    row.TextDPS = &W::Value(At(o, "TextDPS", 190.0f, 106.0f, 420.0f, 84.0f), "", 30, TextAlignment::UpperLeft);

    auto& skills = At(o, "ButtonSkills", 615.0f, 14.0f, 120.0f, 100.0f);
    row.ButtonSkills = &W::AddButton(skills, "button");
    W::AddImage(W::Fill(skills, "Icon", 20.0f, 10.0f, 20.0f, 10.0f), "icon_skills").RaycastTarget = false;
    for (int i = 0; i < Apgreid::SkillSlots; ++i) {
        auto& icon =
            At(o, "Skills_" + std::to_string(i), 615.0f + (i % 3) * 42.0f, 124.0f + (i / 3) * 36.0f, 36.0f, 32.0f);
        auto& image = W::AddImage(icon, "icon_skills");
        image.RaycastTarget = false;
        row.Skills[static_cast<std::size_t>(i)] = &image;
    }

    auto& buy = At(o, "ButtonUpgrade", 750.0f, 25.0f, 270.0f, 150.0f);
    row.ButtonUpgrade = &W::AddButton(buy, "button_green");
    // The button's texts sit on the row, so that each is reached as a field of the row.
    row.TextPurchaseCount = &W::Value(At(o, "TextPurchaseCount", 750.0f, 30.0f, 270.0f, 36.0f), "x0", 28);
    // Hidden until the purchase count has something to show.
    row.TextPurchaseCount->Object().SetActive(false);
    W::AddImage(At(o, "IconGold", 770.0f, 84.0f, 52.0f, 52.0f), "icon_gold").RaycastTarget = false;
    row.TextPrice =
        &W::Value(At(o, "TextPrice", 826.0f, 70.0f, 190.0f, 80.0f), "???", 40, TextAlignment::MiddleLeft, S::GoldColor);
    return row;
}

} // namespace

engine::SceneObject& HeroPanelBuilder::Build(engine::SceneObject& canvas) {
    // Anchored to the canvas's bottom edge and lifted by the height of the bottom bar.
    PanelFrame& frame = W::Frame(canvas, "PanelUpgrades", "heroes.title", {0.0f, 1.0f}, {0.5f, 1.0f},
                                 {0.0f, -BottomBarHeight}, {0.0f, PanelHeight});
    auto& o = frame.Object();
    // Across the whole width, above the bottom bar.
    o.GetTransform().AnchorMax = {1.0f, 1.0f};
    o.GetComponent<engine::Image>()->Color = S::PanelColor;
    auto& height = o.AddComponent<ScreenClassHeight>();
    // Repeats the height the frame was created with; the other two replace it on their screen
    // classes.
    height.NormalHeight = PanelHeight;
    height.TabletHeight = TabletPanelHeight;
    height.TallHeight = TallPanelHeight;
    auto& panel = o.AddComponent<PanelUpgrades>();
    panel.ButtonClose = frame.ButtonClose;
    // The header is tighter here than on other panels: the buy-mode selector sits right under it.
    frame.ButtonClose->Object().GetTransform().AnchoredPosition = {-16.0f, 8.0f};
    frame.ButtonClose->Object().GetTransform().SizeDelta = {100.0f, 100.0f};
    frame.Title->Object().GetTransform().AnchoredPosition.Y = 14.0f;
    frame.Title->Object().GetTransform().SizeDelta.Y = 80.0f;
    frame.Title->SetFontSize(48);

    auto& selectorObject = At(o, "ObjUpgradesMultiplier", 20.0f, SelectorTop, 1040.0f, 100.0f);
    auto& selector = selectorObject.AddComponent<UpgradesMult>();
    // On a tablet the selector takes the title's place (the scene moves it there), so that the short list
    // shows more of its rows.
    selectorObject.AddComponent<TabletCover>().Covered = &frame.Title->Object();
    // Names, Labels and the selector's Buttons and Markers share one index, so a new mode needs
    // its entry at the same place in each. A list that is too short still compiles and leaves a
    // null pointer at its end, which the string concatenation below must not be given.
    constexpr std::array<const char*, UpgradesMult::ModeCount> Names{"X1", "X10", "X25", "X50", "X100", "XMax"};
    constexpr std::array<const char*, UpgradesMult::ModeCount> Labels{"mult.x1",  "mult.x10",  "mult.x25",
                                                                      "mult.x50", "mult.x100", "mult.max"};
    for (int i = 0; i < UpgradesMult::ModeCount; ++i) {
        auto& b =
            At(selectorObject, std::string("Button") + Names[i], i * SelectorStep, 0.0f, SelectorButtonWidth, 98.0f);
        // Negative insets make the marker stick out 4 units past the button on each side, as a
        // rim.
        auto& marker = W::Fill(b, "Marker", -4.0f, -4.0f, -4.0f, -4.0f);
        W::AddImage(marker, "button_green", engine::Color{1.0f, 1.0f, 1.0f, 0.9f}, true).RaycastTarget = false;
        selector.Buttons[static_cast<std::size_t>(i)] = &W::AddButton(b, "button", Labels[i], 36);
        selector.Markers[static_cast<std::size_t>(i)] = &marker;
    }
    panel.Multiplier = &selector;

    // From the panel's lower edge up, as tall as each screen class leaves room for under the header.
    auto& viewport = W::Anchored(o, "Scroll", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -ListBottom},
                                 {0.0f, PanelHeight - ListTop - ListBottom});
    // Stretched to the panel's width less 40, which the centred pivot splits into a margin of 20
    // on each side.
    viewport.GetTransform().AnchorMin.X = 0.0f;
    viewport.GetTransform().AnchorMax.X = 1.0f;
    viewport.GetTransform().SizeDelta.X = -40.0f;
    // Each height is the panel's for that class less what lies above and below the list. The
    // tablet has its own top offset because its selector sits in the title's place. A panel height
    // changed alone would move the list's upper edge relative to the header.
    auto& listHeight = viewport.AddComponent<ScreenClassHeight>();
    listHeight.NormalHeight = PanelHeight - ListTop - ListBottom;
    listHeight.TabletHeight = TabletPanelHeight - TabletListTop - ListBottom;
    listHeight.TallHeight = TallPanelHeight - ListTop - ListBottom;
    W::AddImage(viewport, "", engine::Color{0.10f, 0.08f, 0.07f, 1.0f});
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    auto& content = viewport.CreateChild("Content");
    // Hangs from the viewport's top with the pivot on its upper edge, so the list extends
    // downwards from the first row.
    content.GetTransform().AnchorMin = {0.0f, 0.0f};
    content.GetTransform().AnchorMax = {1.0f, 0.0f};
    content.GetTransform().Pivot = {0.5f, 0.0f};
    content.GetTransform().SizeDelta = {0.0f, 0.0f};
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.Spacing = 8.0f;
    layout.PaddingTop = 8.0f;
    layout.PaddingBottom = 8.0f;
    scroll.Content = &content;
    panel.Scroll = &scroll;

    // Positions count from 1 but the vector from 0, so the row of position p is Upgrades[p - 1].
    // Each row exists from the start, which keeps that index valid while some are hidden.
    for (int position = 1; position <= Apgreid::HeroCount; ++position) {
        auto& row = BuildRow(content, position);
        // Rows open by the reveal rule once the panel shows.
        row.Object().SetActive(false);
        panel.Upgrades.push_back(&row);
    }

    return o;
}
