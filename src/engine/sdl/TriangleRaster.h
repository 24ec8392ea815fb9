#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace engine {

// Draws a triangle list into a 32-bit ARGB pixel buffer on the CPU: each pixel whose centre lies inside a
// triangle takes the nearest texel of the texture at that point (the texture coordinates interpolated across the
// triangle), multiplied by the vertices' colour, and is written as it is, alpha and all, as a triangle list drawn
// without blending would write it. Pixels on an edge two triangles share belong to exactly one of them.
//
// SDL's software triangle rasteriser does the same many times slower (it sets up a blit for every triangle); the
// turned figures of a frame go through here instead, and their pixels are then blended in as one copy.
class TriangleRaster {
public:
    // RGBA bytes, four to a pixel, rows without padding.
    struct Texture {
        const std::uint8_t* Rgba = nullptr;
        int Width = 0;
        int Height = 0;
    };

    // Draws the first `count - count % 3` vertices into `out` (`width` x `height`, `pitch` pixels to a row), in
    // the buffer's own coordinates; `texture` null draws the colour alone. Returns false, drawing nothing, when
    // the vertices are not all of one colour (only a uniform tint is drawn here).
    static bool Draw(const SDL_Vertex* vertices, std::size_t count, const Texture* texture, std::uint32_t* out,
                     int width, int height, int pitch);
};

} // namespace engine
