/*
 * Implements a small row-by-row pixel buffer and the drawing steps on it. Shapes, lines and stamps
 * go through Blend, which composites with straight alpha and ends in Set, where coordinates
 * outside the picture are dropped; callers may therefore draw partly off the edge. AddOutline
 * works on the finished figure, and Scaled exports the result as bytes without changing the
 * canvas. Mix, Shade and Noise are pure helpers that touch no canvas.
 */
#include "art/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Sizes below 1 become 1, so the buffer is never empty. The pixel count reads this->width and
// this->height, the corrected members, not the raw parameters of the same name.
PixelCanvas::PixelCanvas(int width, int height)
    : width(std::max(1, width)), height(std::max(1, height)),
      pixels(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height), Color{0, 0, 0, 0}) {}

PixelCanvas::Color PixelCanvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color{0, 0, 0, 0};
    }
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void PixelCanvas::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = c;
}

void PixelCanvas::Blend(int x, int y, Color c) {
    if (c.A == 255) {
        Set(x, y, c);
        return;
    }
    // Source-over with straight alpha: each colour is weighted by its own coverage, then divided
    // by the combined alpha. Red 200 at alpha 128 over an opaque red 100 gives about 150, still
    // opaque.
    const Color under = Get(x, y);
    const float a = c.A / 255.0f;
    const float ua = under.A / 255.0f;
    const float outA = a + ua * (1.0f - a);
    // Both layers are fully transparent here, and going on would divide by zero.
    if (outA <= 0.0f) {
        return;
    }
    auto channel = [&](std::uint8_t top, std::uint8_t bottom) {
        const float v = (top * a + bottom * ua * (1.0f - a)) / outA;
        return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
    };
    Set(x, y,
        Color{channel(c.R, under.R), channel(c.G, under.G), channel(c.B, under.B),
              static_cast<std::uint8_t>(std::nearbyint(outA * 255.0f))});
}

void PixelCanvas::Fill(Color c) {
    std::fill(pixels.begin(), pixels.end(), c);
}

void PixelCanvas::FillRect(int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            Blend(i, j, c);
        }
    }
}

void PixelCanvas::Outline(int x, int y, int w, int h, Color c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    // The sides leave out the top and bottom rows, so with h of 2 or more a translucent colour
    // does not darken the corners by blending twice.
    FillRect(x, y + 1, 1, h - 2, c);
    FillRect(x + w - 1, y + 1, 1, h - 2, c);
}

void PixelCanvas::FillCircle(int cx, int cy, int r, Color c) {
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            // The extra r / 2 rounds off the tips: with r = 3 the limit is 10, which lets in (3,
            // 1) and avoids a lone pixel at each end.
            if (i * i + j * j <= r * r + r / 2) {
                Blend(cx + i, cy + j, c);
            }
        }
    }
}

void PixelCanvas::Line(int x0, int y0, int x1, int y1, Color c) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's line in whole numbers: err tells whether the next step moves x, y or both. From
    // (0, 0) to (3, 1) it draws (0, 0), (1, 0), (2, 1) and (3, 1), both ends included.
    int err = dx + dy;
    for (;;) {
        Blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PixelCanvas::Stamp(int x, int y, const char* const* rows, int rowCount, const char* keys, const Color* colors) {
    for (int j = 0; j < rowCount; ++j) {
        for (int i = 0; rows[j][i] != '\0'; ++i) {
            const char ch = rows[j][i];
            if (ch == '.') {
                continue;
            }
            // Position k in keys selects colors[k], so colors needs an entry for each key
            // character. The first match wins, and a character without a key draws nothing.
            for (int k = 0; keys[k] != '\0'; ++k) {
                if (keys[k] == ch) {
                    Blend(x + i, y + j, colors[k]);
                    break;
                }
            }
        }
    }
}

void PixelCanvas::AddOutline(Color c) {
    // Neighbours are tested on a copy; reading the live pixels would count fresh outline as figure
    // and spread it across the canvas.
    std::vector<Color> copy = pixels;
    auto opaque = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        return copy[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)].A >
               127;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the four direct neighbours count, so outer corners stay open. A faint pixel of
            // alpha 127 or less beside the figure is replaced, not blended.
            if (!opaque(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1))) {
                Set(x, y, c);
            }
        }
    }
}

std::vector<std::uint8_t> PixelCanvas::Scaled(int factor) const {
    factor = std::max(1, factor);
    const std::size_t outW = static_cast<std::size_t>(width) * static_cast<std::size_t>(factor);
    const std::size_t outH = static_cast<std::size_t>(height) * static_cast<std::size_t>(factor);
    std::vector<std::uint8_t> out(outW * outH * 4);
    for (std::size_t y = 0; y < outH; ++y) {
        const std::size_t sy = y / static_cast<std::size_t>(factor);
        for (std::size_t x = 0; x < outW; ++x) {
            // Whole-number division picks the source pixel: at factor 8, output column 17 reads
            // art column 2.
            const Color c = pixels[sy * static_cast<std::size_t>(width) + x / static_cast<std::size_t>(factor)];
            std::uint8_t* p = &out[(y * outW + x) * 4];
            p[0] = c.R;
            p[1] = c.G;
            p[2] = c.B;
            p[3] = c.A;
        }
    }
    return out;
}

PixelCanvas::Color PixelCanvas::Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::nearbyint(x + (y - x) * t));
    };
    return Color{ch(a.R, b.R), ch(a.G, b.G), ch(a.B, b.B), ch(a.A, b.A)};
}

PixelCanvas::Color PixelCanvas::Shade(Color c, float factor) {
    // Factors above 1 brighten and stop at 255, so 200 at 1.3 gives 255, not a wrapped 4; alpha is
    // kept.
    auto ch = [factor](std::uint8_t x) {
        return static_cast<std::uint8_t>(std::clamp(std::nearbyint(x * factor), 0.0f, 255.0f));
    };
    return Color{ch(c.R), ch(c.G), ch(c.B), c.A};
}

float PixelCanvas::Noise(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates and large products still
    // hash repeatably.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, and the result can reach both 0 and 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
