/*
 * Checks SurfaceBlend's fills and blended pictures channel by channel against SDL's own software
 * drawing. Patterned makes two identical surfaces; SDL draws on one and SurfaceBlend on the other,
 * with the same position and clip, and Differing counts the channels that disagree. Fills have to
 * match exactly, while pictures may be off by one step in a channel. The last test covers surfaces
 * that Supports has to refuse.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SurfaceBlend.h"

using namespace engine;

namespace {

// The same arguments give the same pixels, so two calls make equal starting surfaces. Pixels are
// written as 32-bit words with alpha in the top byte, so the format must be 32 bits wide. With
// seed 1, the pixel at x 5, y 0 gets alpha 146, red 186, green 3 and blue 55.
SdlSurfacePtr Patterned(int w, int h, Uint32 format, int seed) {
    SdlSurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, which is in bytes and may be more than the width
        // needs.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>((x * 29 + y * 7 + seed) % 256);
            // Runs of wholly transparent and wholly opaque pixels, as text and sprites have, among the rest.
            const std::uint32_t alpha = x % 11 < 3 ? 0u : x % 11 < 5 ? 255u : a;
            row[x] = (alpha << 24) | static_cast<std::uint32_t>(((x * 37 + seed) % 256) << 16) |
                     static_cast<std::uint32_t>(((y * 53 + seed * 3) % 256) << 8) |
                     static_cast<std::uint32_t>((x * 11 + y * 5) % 256);
        }
    }
    return s;
}

// Channels further apart than `tolerance`: the alpha too where the surfaces have one (a layer), not the fourth byte
// of a window without alpha.
int Differing(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    const int channels = a->format->Amask != 0 ? 32 : 24;
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            for (int shift = 0; shift < channels; shift += 8) {
                // Both bytes become int before the subtraction, as an unsigned difference below
                // zero would wrap round to a huge number. The comparison adds 0 or 1, so one pixel
                // can count up to four times.
                n += std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) - static_cast<int>((rb[x] >> shift) & 0xFF)) >
                     tolerance;
            }
        }
    }
    return n;
}

// Where to draw and what to clip to. The picture test takes just the corner of Rect, as the size
// there comes from the picture.
struct Case {
    SDL_Rect Rect;
    SDL_Rect Clip;
};

// Odd widths (the pixels left over from whole groups), rectangles hanging over the surface's edges, clips that cut.
const Case Cases[] = {
    {{3, 2, 61, 17}, {0, 0, 80, 40}}, {{-7, -3, 30, 12}, {0, 0, 80, 40}}, {{60, 30, 40, 20}, {0, 0, 80, 40}},
    {{0, 0, 80, 40}, {13, 5, 21, 9}}, {{10, 10, 5, 1}, {0, 0, 80, 40}},
};

} // namespace

TEST(SurfaceBlendTest, FillsAsSdlFillsAndBlendsAColour) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const Case& c : Cases) {
            for (const SDL_Color colour : {SDL_Color{255, 128, 7, 128}, SDL_Color{13, 26, 5, 255},
                                           SDL_Color{200, 250, 90, 1}, SDL_Color{90, 40, 255, 254}}) {
                SdlSurfacePtr sdl = Patterned(80, 40, format, 1);
                SdlSurfacePtr ours = Patterned(80, 40, format, 1);
                ASSERT_TRUE(SurfaceBlend::Supports(ours.get()));
                // As the software renderer draws a fill: replacing when opaque, blending otherwise.
                SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(sdl.get()));
                ASSERT_TRUE(renderer);
                SDL_RenderSetClipRect(renderer.get(), &c.Clip);
                SDL_SetRenderDrawBlendMode(renderer.get(), colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer.get(), colour.r, colour.g, colour.b, colour.a);
                SDL_RenderFillRect(renderer.get(), &c.Rect);
                // SDL queues render commands, so without the flush the surface could still hold
                // the bare pattern when it is compared.
                SDL_RenderFlush(renderer.get());
                SurfaceBlend::Fill(ours.get(), c.Rect, c.Clip, colour, false);
                EXPECT_EQ(Differing(sdl.get(), ours.get(), 0), 0)
                    << SDL_GetPixelFormatName(format) << " alpha " << int(colour.a) << " at " << c.Rect.x << ","
                    << c.Rect.y;
            }
        }
    }
}

TEST(SurfaceBlendTest, BlendsAPictureAsSdlBlitsItWholeOrFaded) {
    SdlSurfacePtr picture = Patterned(61, 29, SDL_PIXELFORMAT_ARGB8888, 7);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const Case& c : Cases) {
            for (const Uint8 alpha : {255, 200, 77, 0}) {
                SdlSurfacePtr sdl = Patterned(80, 40, format, 2);
                SdlSurfacePtr ours = Patterned(80, 40, format, 2);
                // SDL blits with an alpha factor through a slower path; a faded piece is drawn as its copy with
                // the factor applied to each pixel's alpha.
                SdlSurfacePtr source(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                for (int y = 0; y < source->h; ++y) {
                    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(source->pixels) +
                                                                 y * source->pitch);
                    for (int x = 0; x < source->w; ++x) {
                        // The division rounds down: with a factor of 77 an alpha of 152 becomes
                        // 45, while 255 leaves it as it was.
                        const std::uint32_t a = (row[x] >> 24) * alpha / 255;
                        row[x] = (a << 24) | (row[x] & 0x00FFFFFFu);
                    }
                }
                SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_BLEND);
                SDL_SetClipRect(sdl.get(), &c.Clip);
                // SDL_BlitSurface writes the clipped rectangle back into its destination argument,
                // so it gets a local one and the shared case stays as it is.
                SDL_Rect at{c.Rect.x, c.Rect.y, source->w, source->h};
                SDL_BlitSurface(source.get(), nullptr, sdl.get(), &at);
                // The unfaded picture goes in here, since the factor is passed separately. The row
                // length is given in pixels, hence the pitch in bytes divided by 4.
                SurfaceBlend::Blend(ours.get(), static_cast<const std::uint32_t*>(picture->pixels), picture->w,
                                    picture->h, picture->pitch / 4, SDL_Point{c.Rect.x, c.Rect.y}, c.Clip, alpha);
                EXPECT_EQ(Differing(sdl.get(), ours.get(), 1), 0)
                    << SDL_GetPixelFormatName(format) << " alpha " << int(alpha) << " at " << c.Rect.x << ","
                    << c.Rect.y;
            }
        }
    }
}

TEST(SurfaceBlendTest, OnlySurfacesOfTheWindowsLayoutAreDrawnInto) {
    // ABGR8888 is as wide as the formats drawn into above but has red and blue swapped; the other
    // two take 2 and 3 bytes a pixel.
    for (const Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24}) {
        SdlSurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, SDL_BITSPERPIXEL(format), format));
        ASSERT_TRUE(s);
        EXPECT_FALSE(SurfaceBlend::Supports(s.get())) << SDL_GetPixelFormatName(format);
    }
    EXPECT_FALSE(SurfaceBlend::Supports(nullptr));
}
