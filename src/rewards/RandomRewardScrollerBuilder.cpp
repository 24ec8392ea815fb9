/*
 * Builds the roulette's objects and wires them into the components that animate them. Each cell
 * gets a lit frame, a quality marker, an icon, a fly-out point and a claimed shade, stacked in the
 * order they are added. The lit frame, the claimed shade and the win flash start inactive and are
 * switched on later by RandomRewardItem and RandomRewardScroller.
 */
#include "rewards/RandomRewardScrollerBuilder.h"

#include <algorithm>

#include "common/kit/KitStyle.h"
#include "common/kit/PanelKit.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "rewards/RandomRewardItem.h"
#include "rewards/RandomRewardScroller.h"

using K = PanelKit;

RandomRewardScroller& RandomRewardScrollerBuilder::Build(engine::SceneObject& parent, const std::string& name,
                                                         int cells, float x, float y, float width) {
    constexpr float Gap = 10.0f;
    // At least one cell, which also keeps the division below away from zero.
    const int count = std::max(cells, 1);
    // The cells share what the gaps leave: eight cells in a width of 950 are (950 − 70) / 8 = 110
    // wide. The row is as high as a cell, so cells are square.
    const float cell = (width - Gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    engine::SceneObject& row = K::At(parent, name, x, y, width, cell);
    auto& scroller = row.AddComponent<RandomRewardScroller>();

    // The win flash lies behind the cells; a spin brings the winning cell to the front of it.
    engine::SceneObject& flash = K::Anchored(row, "ObjParticleWin", {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                             {12.0f, 12.0f});
    K::AddImage(flash, "particle", engine::Color{1.0f, 0.9f, 0.45f, 0.55f}).RaycastTarget = false;
    flash.SetActive(false);
    scroller.ObjParticleWin = &flash;

    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o =
            K::At(row, "RandomRewardItem_" + std::to_string(i), static_cast<float>(i) * (cell + Gap), 0.0f, cell, cell);
        auto& item = o.AddComponent<RandomRewardItem>();
        item.Quality = i;
        // Negative insets push the frame 8 units out past the cell, within the gap of 10.
        engine::SceneObject& selected = K::Fill(o, "ObjSelected", -8.0f, -8.0f, -8.0f, -8.0f);
        K::AddImage(selected, "", KitStyle::GoldColor).RaycastTarget = false;
        selected.SetActive(false);
        item.ObjSelected = &selected;
        // Cells beyond the last tier reuse its marker.
        K::AddQualityMarker(K::Fill(o, "Quality"), "").Set(std::min(i, QualityMarker::Tiers - 1));
        K::AddImage(K::Fill(o, "Icon", cell * 0.15f, cell * 0.15f, cell * 0.15f, cell * 0.15f), "icon_mercenaries")
            .RaycastTarget = false;
        item.PointAnimFlyStart = &K::Anchored(o, "PointAnimFlyStart", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                              {1.0f, 1.0f});
        engine::SceneObject& claimed = K::Fill(o, "ObjClaimed");
        K::AddImage(claimed, "", KitStyle::Shade).RaycastTarget = false;
        claimed.SetActive(false);
        item.ObjClaimed = &claimed;
        // Pushed in quality order, so a cell's index in Items equals its Quality.
        scroller.Items.push_back(&item);
    }
    return scroller;
}
