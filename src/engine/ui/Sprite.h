#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Widths, in sprite pixels, of a 9-slice sprite's fixed edges; the middle stretches.
struct SliceBorder {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Any() const { return Left > 0 || Top > 0 || Right > 0 || Bottom > 0; }
    friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// A named RGBA8 picture (rows top to bottom, 4 bytes a pixel, straight alpha).
struct Sprite {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
    SliceBorder Border;
    // Changes whenever the pixels do; renderers re-upload when it differs from what they hold.
    std::uint64_t Version = 0;
};

} // namespace engine
