#pragma once

namespace engine {
class SceneObject;
}

// The hero panel "PanelUpgrades" (hidden at first): the buy-mode selector, a close button and the scroll list
// of the 42 rows Apgreid_1 … Apgreid_42. The bottom bar's ButtonUpgrades opens it by its name.
class HeroPanelBuilder {
public:
    static constexpr float RowHeight = 200.0f;
    static constexpr float PanelHeight = 820.0f;
    // A tablet's canvas is shorter: the panel leaves the active block in view there too.
    static constexpr float TabletPanelHeight = 500.0f;
    // A tall phone's canvas has room for more rows; even the least tall of them (aspect 1.9, 2052 high) keeps
    // the active block in view over this.
    static constexpr float TallPanelHeight = 1060.0f;
    // Room left under the panel for the bottom bar of feature buttons.
    static constexpr float BottomBarHeight = 200.0f;

    static engine::SceneObject& Build(engine::SceneObject& canvas);
};
