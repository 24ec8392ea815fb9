/*
 * Draws a list of textured or plain triangles of one colour into a buffer of 32-bit ARGB pixels.
 * Draw checks the whole list before the first pixel is written, then hands the triangles to
 * DrawOne in order. DrawOne finds, for each row, the span of pixel centres inside the three edges
 * and fills it, stepping the texture coordinates along. Pixels are overwritten, alpha included,
 * not blended, so where triangles overlap the later one stays.
 */
#include "engine/sdl/TriangleRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Point {
    double X = 0;
    double Y = 0;
    double U = 0;
    double V = 0;
};

// An edge from A to B of a triangle wound so that its inside is where a * x + k(y) >= 0.
struct Edge {
    double A = 0;  // the factor of x
    double Bx = 0; // B.x - A.x, which decides horizontal edges
    double Dy = 0; // B.y - A.y
    Point From;
    // The part of the edge function that is constant along a row; the edge crosses the row at x =
    // -K(y) / A.
    double K(double y) const { return Bx * (y - From.Y) + Dy * From.X; }
};

Edge MakeEdge(const Point& a, const Point& b) {
    return Edge{a.Y - b.Y, b.X - a.X, b.Y - a.Y, a};
}

// Whole pixels in [0, limit] nearest to v, for loop bounds (not-a-number gives none).
int Bound(double v, int limit) {
    // Limited before the cast, since casting a double outside int's range is undefined. Callers
    // pass values already rounded by ceil or floor.
    return v > 0 ? (v < limit ? static_cast<int>(v) : limit) : 0;
}

std::uint8_t Times(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(a) * b / 255u);
}

void DrawOne(Point p0, Point p1, Point p2, const TriangleRaster::Texture* texture, SDL_Color c, std::uint32_t* out,
             int width, int height, int pitch) {
    double det = (p1.X - p0.X) * (p2.Y - p0.Y) - (p2.X - p0.X) * (p1.Y - p0.Y);
    if (!(std::abs(det) > 1e-12)) {
        return; // no area, or not a number
    }
    // The edges and their inclusion rule need one winding; swapping two corners turns the other
    // into it, and the shape is unchanged.
    if (det < 0) {
        std::swap(p1, p2);
        det = -det;
    }
    // U and V are linear over the triangle, so their change per pixel is constant. With corners
    // (0,0), (4,0), (0,4) and U of 0, 1, 0, det is 16 and dudx is 4 / 16 = 0.25.
    const double dudx = ((p1.U - p0.U) * (p2.Y - p0.Y) - (p2.U - p0.U) * (p1.Y - p0.Y)) / det;
    const double dudy = ((p2.U - p0.U) * (p1.X - p0.X) - (p1.U - p0.U) * (p2.X - p0.X)) / det;
    const double dvdx = ((p1.V - p0.V) * (p2.Y - p0.Y) - (p2.V - p0.V) * (p1.Y - p0.Y)) / det;
    const double dvdy = ((p2.V - p0.V) * (p1.X - p0.X) - (p1.V - p0.V) * (p2.X - p0.X)) / det;
    const Edge edges[3] = {MakeEdge(p0, p1), MakeEdge(p1, p2), MakeEdge(p2, p0)};
    const double top = std::min({p0.Y, p1.Y, p2.Y});
    const double bottom = std::max({p0.Y, p1.Y, p2.Y});
    // Rows whose centre lies in [top, bottom].
    const int y0 = Bound(std::ceil(top - 0.5), height);
    const int y1 = Bound(std::floor(bottom - 0.5) + 1.0, height);
    const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const std::uint32_t fill = (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
                               (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        // The centres x + 0.5 in [lo, hi): an edge facing right bounds from the left and includes its points, one
        // facing left bounds from the right and does not, so a shared edge's points go to one side only.
        double lo = -1.0;
        double hi = width + 1.0;
        bool empty = false;
        for (const Edge& e : edges) {
            const double k = e.K(py);
            if (e.A > 0) {
                lo = std::max(lo, -k / e.A);
            } else if (e.A < 0) {
                // A horizontal edge sets no bound in x but accepts or rejects the row. Centres
                // exactly on it count for a top edge (Bx > 0) and not for a bottom one.
                hi = std::min(hi, -k / e.A);
            } else if (!(k > 0 || (k == 0 && e.Bx > 0))) {
                empty = true;
            }
        }
        if (empty) {
            continue;
        }
        // Rounds up to the first centre at or past each bound. For corners (0,0), (4,0), (0,4),
        // row 0 has lo = 0 and hi = 3.5, giving pixels 0 to 2; the centre 3.5 lies on the slanted
        // edge and is left out.
        const int x0 = Bound(std::ceil(lo - 0.5), width);
        const int x1 = Bound(std::ceil(hi - 0.5), width);
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
        if (!texture) {
            // In a thin triangle x0 can pass x1, and std::fill must not get a start beyond its
            // end.
            std::fill(row + std::min(x0, x1), row + x1, fill);
            continue;
        }
        // Worked out afresh for each row at its first centre, so rounding from the steps does not
        // build up down the triangle.
        double u = p0.U + dudx * (x0 + 0.5 - p0.X) + dudy * (py - p0.Y);
        double v = p0.V + dvdx * (x0 + 0.5 - p0.X) + dvdy * (py - p0.Y);
        const double tw = texture->Width;
        const double th = texture->Height;
        for (int x = x0; x < x1; ++x, u += dudx, v += dvdx) {
            const double fu = u * tw;
            const double fv = v * th;
            // Nearest texel, held to the texture's edge: with a width of 8, u = 1 gives 8 and is
            // held to 7. Not-a-number fails the first comparison and gives 0.
            const int tx = fu > 0 ? (fu < tw - 1 ? static_cast<int>(fu) : texture->Width - 1) : 0;
            const int ty = fv > 0 ? (fv < th - 1 ? static_cast<int>(fv) : texture->Height - 1) : 0;
            const std::uint8_t* t = texture->Rgba + (static_cast<std::ptrdiff_t>(ty) * texture->Width + tx) * 4;
            std::uint8_t r = t[0];
            std::uint8_t g = t[1];
            std::uint8_t b = t[2];
            std::uint8_t a = t[3];
            if (!white) {
                r = Times(r, c.r);
                g = Times(g, c.g);
                b = Times(b, c.b);
                a = Times(a, c.a);
            }
            row[x] = (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
                     (static_cast<std::uint32_t>(g) << 8) | b;
        }
    }
}

} // namespace

bool TriangleRaster::Draw(const SDL_Vertex* vertices, std::size_t count, const Texture* texture, std::uint32_t* out,
                          int width, int height, int pitch) {
    // One or two vertices left over at the end make no triangle and are ignored, their colours
    // too.
    count -= count % 3;
    if (count == 0 || width <= 0 || height <= 0) {
        return true;
    }
    const SDL_Color c = vertices[0].color;
    for (std::size_t i = 1; i < count; ++i) {
        const SDL_Color& o = vertices[i].color;
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) {
            return false;
        }
    }
    if (texture && (!texture->Rgba || texture->Width <= 0 || texture->Height <= 0)) {
        return false;
    }
    auto point = [](const SDL_Vertex& v) { return Point{v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y}; };
    for (std::size_t i = 0; i < count; i += 3) {
        DrawOne(point(vertices[i]), point(vertices[i + 1]), point(vertices[i + 2]), texture, c, out, width, height,
                pitch);
    }
    return true;
}

} // namespace engine
