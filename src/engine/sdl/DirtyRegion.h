#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// The parts of a frame that must be drawn again, gathered on a grid of tiles and handed out as a few rectangles.
// A tile is the unit of redrawing: many small changes (particles, a counter) close together become one
// rectangle instead of many, and a frame that changed nearly everywhere becomes the whole frame.
class DirtyRegion {
public:
    static constexpr int TileSize = 16;

    // Starts a frame of the given size with nothing marked.
    void Reset(int width, int height);
    void Mark(const SDL_Rect& r);
    void MarkAll();
    bool Empty() const { return marked == 0; }
    // Rectangles covering every marked tile, clipped to the frame; one rectangle for the whole frame once most of it
    // is marked (drawing it whole is then cheaper than in pieces).
    const std::vector<SDL_Rect>& Rects();
    // Pixels inside Rects().
    std::int64_t Area();

private:
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    int marked = 0;
    bool built = false;
    std::vector<std::uint8_t> tiles;
    std::vector<SDL_Rect> rects;
};

} // namespace engine
