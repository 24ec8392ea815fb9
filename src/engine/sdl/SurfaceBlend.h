#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

// Fills and blends straight into a 32-bit surface (the software renderer's window), with the arithmetic SDL's own
// software fills and blits use, so that the pixels come out as SDL would draw them (within a unit of rounding).
// SDL sets up each fill or copy for a few microseconds and blends a solid fill with a division per channel; a
// frame's many small pieces (a translucent plate, the particles, the rising numbers) cost far less drawn here.
class SurfaceBlend {
public:
    // Whether these can draw into `surface`: four bytes a pixel, red, green and blue at bits 16, 8 and 0, not
    // needing a lock.
    static bool Supports(const SDL_Surface* surface);
    // A solid colour over `rect` within `clip`: written as it is when opaque or `replace`, blended otherwise.
    static void Fill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color, bool replace);
    // A picture of ARGB8888 pixels (straight alpha, `pitch` pixels to a row), its top-left corner at `at`, blended
    // over the surface within `clip`, its alpha first multiplied by `alpha`.
    static void Blend(SDL_Surface* surface, const std::uint32_t* pixels, int width, int height, int pitch, SDL_Point at,
                      const SDL_Rect& clip, std::uint8_t alpha);
};

} // namespace engine
