/*
 * Holds the compile-time colours that the drawing code names instead of repeating numbers. There
 * is no state and no order of calls: a drawing such as a mercenary portrait picks a base tone here
 * and either takes its lighter and darker partners or derives them with PixelCanvas::Shade.
 * Components run red, green, blue, alpha.
 */
#pragma once

#include "engine/text/Color32.h"

// The one palette of the mine: warm earth for the interface, cool greys for stone, bright ores and embers.
struct ArtPalette {
    using C = engine::Color32;
    // Alpha 0 makes this a no-op through PixelCanvas::Blend and FillRect, which leave the pixel
    // below as it was. Erasing takes Set or Fill, which overwrite.
    static constexpr C Clear{0, 0, 0, 0};
    static constexpr C Ink{20, 14, 12, 255};
    static constexpr C Night{28, 22, 20, 255};

    static constexpr C PanelFill{42, 33, 27, 255};
    static constexpr C PanelEdge{107, 79, 58, 255};
    static constexpr C PanelLight{150, 116, 84, 255};
    static constexpr C PanelShadow{24, 18, 15, 255};

    // Each button family keeps one hue in three steps, fill, light and dark, so a change to one
    // step needs its two partners checked.
    static constexpr C ButtonFill{52, 86, 130, 255};
    static constexpr C ButtonLight{96, 138, 190, 255};
    static constexpr C ButtonDark{28, 46, 74, 255};
    static constexpr C GreenFill{46, 118, 62, 255};
    static constexpr C GreenLight{96, 176, 98, 255};
    static constexpr C GreenDark{22, 64, 32, 255};
    static constexpr C RedFill{150, 44, 36, 255};
    static constexpr C RedLight{206, 92, 78, 255};
    static constexpr C RedDark{84, 20, 16, 255};
    static constexpr C GreyFill{70, 68, 66, 255};
    static constexpr C GreyLight{104, 100, 96, 255};
    static constexpr C GreyDark{40, 38, 36, 255};

    // The grave shows the intended use of the three steps: Stone for the body, StoneLight down its
    // left edge, StoneDark down its right edge and for the carving.
    static constexpr C Stone{110, 98, 89, 255};
    static constexpr C StoneDark{74, 64, 58, 255};
    static constexpr C StoneLight{142, 130, 120, 255};
    static constexpr C Dirt{92, 64, 44, 255};
    static constexpr C DirtDark{60, 40, 28, 255};
    static constexpr C Coal{34, 32, 34, 255};
    static constexpr C Copper{200, 117, 51, 255};
    static constexpr C Iron{214, 196, 176, 255};
    static constexpr C Gold{242, 193, 78, 255};
    static constexpr C GoldDark{176, 122, 32, 255};
    static constexpr C GoldLight{255, 236, 150, 255};
    static constexpr C Gem{79, 195, 247, 255};
    static constexpr C GemDark{30, 110, 170, 255};
    static constexpr C Emerald{61, 220, 132, 255};
    static constexpr C Obsidian{43, 27, 58, 255};
    static constexpr C ObsidianLight{78, 52, 102, 255};
    static constexpr C Magma{255, 106, 0, 255};
    static constexpr C Ember{255, 210, 63, 255};
    static constexpr C Red{220, 50, 40, 255};
    static constexpr C White{245, 240, 230, 255};
    static constexpr C Steel{170, 176, 186, 255};
    static constexpr C SteelDark{96, 102, 112, 255};
    static constexpr C Wood{140, 92, 52, 255};
    static constexpr C WoodDark{92, 58, 30, 255};
};
