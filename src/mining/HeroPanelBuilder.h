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
    // The buy-mode selector under the title, and on a tablet in its place.
    static constexpr float SelectorTop = 110.0f;
    static constexpr float TabletSelectorTop = 8.0f;
    static constexpr float SelectorStep = 174.0f;
    static constexpr float SelectorButtonWidth = 164.0f;
    // The selector's width on a tablet, as a share of its own: it ends clear of the close button.
    static constexpr float TabletSelectorSqueeze = 0.89f;
    // The list under the header; on a tablet it starts under the selector in the title's place.
    static constexpr float ListTop = 220.0f;
    static constexpr float TabletListTop = 114.0f;
    static constexpr float ListBottom = 16.0f;
    // Room left under the panel for the bottom bar of feature buttons.
    static constexpr float BottomBarHeight = 200.0f;

    static engine::SceneObject& Build(engine::SceneObject& canvas);
};
