#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/Color32.h"

// A small RGBA picture drawn pixel by pixel at a low "art" resolution, then blown up by a whole factor so that
// the pixels stay crisp however the renderer scales it. Straight alpha; drawing outside is ignored.
class PixelCanvas {
public:
    using Color = engine::Color32;

    PixelCanvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Color Get(int x, int y) const;
    void Set(int x, int y, Color c);
    // Blends c over what is there.
    void Blend(int x, int y, Color c);
    void Fill(Color c);
    void FillRect(int x, int y, int w, int h, Color c);
    void Outline(int x, int y, int w, int h, Color c);
    void FillCircle(int cx, int cy, int r, Color c);
    void Line(int x0, int y0, int x1, int y1, Color c);
    // Draws rows of text where '.' is transparent and other characters are looked up in the key.
    void Stamp(int x, int y, const char* const* rows, int rowCount, const char* keys, const Color* colors);
    // Dark pixels around every opaque one, so a figure reads on any background.
    void AddOutline(Color c);

    // The picture with every pixel repeated factor times in both directions.
    std::vector<std::uint8_t> Scaled(int factor) const;

    static Color Mix(Color a, Color b, float t);
    static Color Shade(Color c, float factor);
    // A repeatable value in 0..1 for a pixel and a seed, for texture noise.
    static float Noise(int x, int y, std::uint32_t seed);

private:
    int width;
    int height;
    std::vector<Color> pixels;
};
