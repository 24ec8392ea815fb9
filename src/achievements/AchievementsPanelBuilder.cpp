/*
 * Builds the achievements panel: a framed window whose lazy list holds one row for each
 * achievement kind. Build creates the frame, the panel component and the list, then hands the list
 * a callback that fills a row from its index. MakeRow lays out that row's pictures, texts and
 * button, stores pointers to them in the row's item component, enters the item in the panel and
 * has the panel set it up.
 */
#include "achievements/AchievementsPanelBuilder.h"

#include <array>

#include "achievements/UIPanelAchievements.h"
#include "achievements/UIPanelAchievementsItem.h"
#include "common/kit/KitStyle.h"
#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using K = PanelKit;
using engine::TextAlignment;

namespace {

// The picture beside each kind, in kind order.
constexpr std::array<const char*, MissionTypeCount> KindIcons = {
    "icon_gold",           "icon_upgrades",       "icon_skills",      "icon_dps",         "icon_tap",
    "icon_crack",          "icon_prestige",       "icon_crack",       "icon_achievements", "icon_archaeologists",
    "icon_archaeologists", "icon_daily",          "icon_mercenaries", "icon_mercenaries", "icon_mercenaries",
    "icon_mercenaries",    "icon_mercenaries",
};

void MakeRow(UIPanelAchievements& panel, int index, engine::SceneObject& row) {
    auto& item = row.AddComponent<UIPanelAchievementsItem>();
    item.Controller = &panel;
    // The index serves as the kind number here and as the position in KindIcons below, so rows
    // must come in enumeration order.
    item.Kind = static_cast<MissionType>(index);
    K::AddImage(row, "background_row", engine::Color::White(), true);

    K::AddImage(K::At(row, "Icon", 20.0f, 45.0f, 120.0f, 120.0f), KindIcons[static_cast<std::size_t>(index)])
        .RaycastTarget = false;

    item.TextTitle = &K::Value(K::At(row, "TextTitle", 160.0f, 14.0f, 560.0f, 64.0f), "", 34, TextAlignment::MiddleLeft);
    item.TextTitle->Bold = true;

    // Progress and the button while the kind runs; a finished mark once its last level is collected.
    engine::SceneObject& active = K::At(row, "ObjActive", 0.0f, 0.0f, 956.0f, AchievementsPanelBuilder::RowHeight);
    item.ObjActive = &active;
    K::AddImage(K::At(active, "BarBack", 160.0f, 86.0f, 560.0f, 52.0f), "bar_back", engine::Color::White(), true)
        .RaycastTarget = false;
    // The fill lies 6 units inside the bar's back on every side: 166 against 160, 92 against 86,
    // and 548 by 40 within 560 by 52.
    item.FillSlider = &K::AddImage(K::At(active, "FillSlider", 166.0f, 92.0f, 548.0f, 40.0f), "bar_fill");
    item.FillSlider->Type = engine::ImageType::Filled;
    item.FillSlider->Method = engine::FillMethod::Horizontal;
    item.FillSlider->RaycastTarget = false;
    item.TextValue = &K::Value(K::At(active, "TextValue", 160.0f, 86.0f, 560.0f, 52.0f), "", 30);
    item.TextValue->Bold = true;

    K::AddImage(K::At(active, "GemIcon", 160.0f, 148.0f, 48.0f, 48.0f), "icon_gem").RaycastTarget = false;
    item.TextReward = &K::Value(K::At(active, "TextReward", 216.0f, 148.0f, 200.0f, 48.0f), "", 32,
                                TextAlignment::MiddleLeft, KitStyle::GemColor);
    item.TextReward->Bold = true;

    engine::SceneObject& collect = K::At(active, "ButtonCollect", 740.0f, 55.0f, 200.0f, 100.0f);
    item.ButtonCollect = &K::AddButton(collect, "button_green", "achievements.collect", 32);

    // The mark takes the same place as the collect button, but hangs on the row and not on
    // ObjActive, so it can show while ObjActive is hidden.
    engine::SceneObject& max = K::At(row, "ObjMax", 740.0f, 55.0f, 200.0f, 100.0f);
    K::Label(max, "achievements.done", 36, TextAlignment::MiddleCenter, KitStyle::GoldColor).Bold = true;
    item.ObjMax = &max;
    max.SetActive(false);

    // SetupRow gets only the index, so the item is filled in and entered under that index before
    // the call.
    panel.Achievements[static_cast<std::size_t>(index)] = &item;
    panel.SetupRow(index);
}

} // namespace

void AchievementsPanelBuilder::Build(engine::SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelAchievements", "achievements.title");
    engine::SceneObject& panelObject = frame.Object();
    auto& panel = panelObject.AddComponent<UIPanelAchievements>();
    panel.Frame = &frame;
    LazyList& list = K::List(K::Fill(*frame.Body, "List"), RowHeight, 12.0f);
    panel.List = &list;
    // The list keeps this callback after Build has returned. It captures the component by
    // reference, so the panel must outlive the list's use of it.
    list.MakeRow = [&panel](int index, engine::SceneObject& row) { MakeRow(panel, index, row); };
    list.SetCount(MissionTypeCount);
}
