/*
 * Records which 16-pixel tiles of a frame were touched and turns them into a short list of
 * rectangles to redraw. Reset sizes the grid, marks set tiles, and Rects merges them on demand,
 * keeping its result until the next mark or reset clears the built flag.
 */
#include "engine/sdl/DirtyRegion.h"

#include <algorithm>

namespace engine {

void DirtyRegion::Reset(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    // Rounds up so that a partial tile at the edge counts: a 100 by 50 frame gets 7 columns and 4
    // rows.
    columns = (width + TileSize - 1) / TileSize;
    rows = (height + TileSize - 1) / TileSize;
    tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    marked = 0;
    built = false;
    rects.clear();
}

void DirtyRegion::Mark(const SDL_Rect& r) {
    const int left = std::clamp(r.x, 0, width);
    const int top = std::clamp(r.y, 0, height);
    const int right = std::clamp(r.x + std::max(r.w, 0), 0, width);
    const int bottom = std::clamp(r.y + std::max(r.h, 0), 0, height);
    if (right <= left || bottom <= top) {
        return;
    }
    // The end indices round up and are exclusive: pixels 10 to 20 touch tiles 0 and 1, so x runs
    // from 0 to below 2.
    const int x0 = left / TileSize;
    const int y0 = top / TileSize;
    const int x1 = (right + TileSize - 1) / TileSize;
    const int y1 = (bottom + TileSize - 1) / TileSize;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = tiles.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
        for (int x = x0; x < x1; ++x) {
            // Counts a tile only when it is first set; overlapping marks would otherwise push the
            // count past the whole-frame threshold.
            marked += row[x] == 0;
            row[x] = 1;
        }
    }
    built = false;
}

void DirtyRegion::MarkAll() {
    std::fill(tiles.begin(), tiles.end(), std::uint8_t{1});
    marked = columns * rows;
    built = false;
}

// The reference is to a member that the next rebuild overwrites.
const std::vector<SDL_Rect>& DirtyRegion::Rects() {
    if (built) {
        return rects;
    }
    built = true;
    rects.clear();
    if (marked == 0) {
        return rects;
    }
    // Nearly all of it: the pieces' own costs (each is a pass over the draw list) outweigh the pixels saved.
    if (marked * 10 >= columns * rows * 9) {
        // With 28 tiles, 26 marked take this path (260 >= 252) and 25 do not (250).
        rects.push_back(SDL_Rect{0, 0, width, height});
        return rects;
    }
    // Runs of marked tiles along each row; a run that spans the same columns as one in the row above extends it.
    std::vector<std::size_t> open;
    // These hold indices into rects, not pointers, because push_back may move the elements.
    std::vector<std::size_t> nextOpen;
    for (int y = 0; y < rows; ++y) {
        nextOpen.clear();
        const std::uint8_t* row = tiles.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
        for (int x = 0; x < columns;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && row[end]) {
                ++end;
            }
            const int px = x * TileSize;
            // The last column is cut to the frame: at width 100 the tile starting at 96 is 4
            // pixels wide.
            const int pw = std::min(end * TileSize, width) - px;
            const int py = y * TileSize;
            const int ph = std::min(py + TileSize, height) - py;
            auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return rects[i].x == px && rects[i].w == pw && rects[i].y + rects[i].h == py;
            });
            if (above != open.end()) {
                rects[*above].h += ph;
                nextOpen.push_back(*above);
            } else {
                rects.push_back(SDL_Rect{px, py, pw, ph});
                nextOpen.push_back(rects.size() - 1);
            }
            x = end;
        }
        open.swap(nextOpen);
    }
    return rects;
}

// The rectangles never overlap, so their areas simply add up.
std::int64_t DirtyRegion::Area() {
    std::int64_t area = 0;
    for (const SDL_Rect& r : Rects()) {
        area += static_cast<std::int64_t>(r.w) * r.h;
    }
    return area;
}

} // namespace engine
