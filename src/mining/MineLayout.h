#pragma once

// Where the column stands inside the mining area, in reference pixels (y down from the area's top edge).
struct MineLayout {
    static constexpr float BlockSize = 150.0f;
    // Top edge of the active block: high enough to stay in view over an open panel.
    static constexpr float ColumnTop = 420.0f;
    static constexpr float AreaTop = 170.0f;
    static constexpr float AreaHeight = 1550.0f;

    // The pixel row of something whose top edge is at column height y, with the active block's top at activeY
    // and `scroll` blocks still to scroll.
    static constexpr float PixelTop(double y, double activeY, float scroll) {
        return ColumnTop + static_cast<float>((activeY - y) + scroll) * BlockSize;
    }
};
