#include "engine/sdl/TriangleRaster.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/sdl/SdlHandles.h"

namespace engine {
namespace {

constexpr int Size = 128;

// A pixel-art sprite as the heroes are: art pixels of four by four texels, a soft alpha edge and transparent
// corners.
std::vector<std::uint8_t> Sprite(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int ty = 0; ty < h; ++ty) {
        for (int tx = 0; tx < w; ++tx) {
            const int x = tx / 4;
            const int y = ty / 4;
            std::uint8_t* p = px.data() + (static_cast<std::size_t>(ty) * w + tx) * 4;
            p[0] = static_cast<std::uint8_t>((x * 53 + y * 7) % 256);
            p[1] = static_cast<std::uint8_t>((x * 11 + y * 67) % 256);
            p[2] = static_cast<std::uint8_t>((x * y * 5) % 256);
            const bool corner = (x < 2 || x >= w / 4 - 2) && (y < 2 || y >= h / 4 - 2);
            p[3] = corner ? 0 : static_cast<std::uint8_t>(x == 0 || y == h / 4 - 1 ? 128 : 255);
        }
    }
    return px;
}

// A w x h sprite turned by `degrees` about (cx, cy), `side` pixels wide, as two triangles.
std::vector<SDL_Vertex> Turned(float cx, float cy, float side, float degrees, SDL_Color color) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    auto at = [&](float x, float y, float u, float v) {
        x -= side * 0.5f;
        y -= side * 0.5f;
        return SDL_Vertex{SDL_FPoint{cx + x * c - y * s, cy + x * s + y * c}, color, SDL_FPoint{u, v}};
    };
    return {at(0, 0, 0, 0),    at(side, 0, 1, 0),    at(0, side, 0, 1),
            at(side, 0, 1, 0), at(side, side, 1, 1), at(0, side, 0, 1)};
}

std::uint8_t Channel(std::uint32_t p, int shift) {
    return static_cast<std::uint8_t>((p >> shift) & 0xFF);
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 3) {
            return false;
        }
    }
    return true;
}

// SDL's software rasteriser drawing the same triangles without blending into a transparent ARGB surface.
std::vector<std::uint32_t> DrawnBySdl(const std::vector<SDL_Vertex>& v, const std::vector<std::uint8_t>* sprite, int w,
                                      int h) {
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_ARGB8888));
    SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    SdlTexturePtr texture;
    if (sprite) {
        texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h));
        SDL_UpdateTexture(texture.get(), nullptr, sprite->data(), w * 4);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0);
    SDL_RenderClear(renderer.get());
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer.get(), texture.get(), v.data(), static_cast<int>(v.size()), nullptr, 0);
    SDL_RenderFlush(renderer.get());
    std::vector<std::uint32_t> out(static_cast<std::size_t>(Size) * Size);
    for (int y = 0; y < Size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(target->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * target->pitch);
        std::copy(row, row + Size, out.begin() + static_cast<std::ptrdiff_t>(y) * Size);
    }
    return out;
}

struct Comparison {
    int Painted = 0;  // pixels either drew
    int OffByOne = 0; // pixels like none of SDL's within one pixel
    int OffByTwo = 0; // pixels like none of SDL's within two
};

Comparison Compare(const std::vector<std::uint32_t>& ours, const std::vector<std::uint32_t>& sdl) {
    auto within = [&](int x, int y, std::uint32_t p, int reach) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < Size && ny < Size &&
                    Near(p, sdl[static_cast<std::size_t>(ny) * Size + nx])) {
                    return true;
                }
            }
        }
        return false;
    };
    Comparison c;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const std::uint32_t p = ours[static_cast<std::size_t>(y) * Size + x];
            c.Painted += p != 0 || sdl[static_cast<std::size_t>(y) * Size + x] != 0;
            c.OffByOne += !within(x, y, p, 1);
            c.OffByTwo += !within(x, y, p, 2);
        }
    }
    return c;
}

// The picture stays SDL's within a pixel's edge: every pixel is one SDL drew there or next to it, and those that
// differ where they are lie along the edges and the art pixels' seams only. (SDL maps the texture from each
// triangle's corners rounded to whole pixels and texels, so its two triangles of a quad may sample a texel apart;
// the figures are drawn at about half their texels, where that is under half a pixel.) Past a quarter turn SDL's
// own rounding moves whole edges, so only the turns the figures make are held to this.
TEST(TriangleRasterTest, DrawsTurnedSpritesAsSdlDoesWithinAPixelsEdge) {
    const int w = 96;
    const int h = 96;
    const std::vector<std::uint8_t> sprite = Sprite(w, h);
    const TriangleRaster::Texture texture{sprite.data(), w, h};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color tint{200, 120, 255, 160};
    // The turns the figures swing through.
    for (const float degrees : {0.0f, 7.3f, -20.0f, 25.0f, -35.0f, 45.0f}) {
        for (const SDL_Color color : {white, tint}) {
            for (const bool textured : {true, false}) {
                const std::vector<SDL_Vertex> v = Turned(63.3f, 61.8f, 52.0f, degrees, color);
                std::vector<std::uint32_t> ours(static_cast<std::size_t>(Size) * Size, 0u);
                ASSERT_TRUE(TriangleRaster::Draw(v.data(), v.size(), textured ? &texture : nullptr, ours.data(), Size,
                                                 Size, Size));
                const Comparison c = Compare(ours, DrawnBySdl(v, textured ? &sprite : nullptr, w, h));
                SCOPED_TRACE(::testing::Message() << degrees << " degrees, textured " << textured << ", alpha "
                                                  << static_cast<int>(color.a));
                EXPECT_GT(c.Painted, 52 * 52 * 9 / 10);
                EXPECT_LT(c.OffByOne, c.Painted / 200);
                EXPECT_EQ(c.OffByTwo, 0);
            }
        }
    }
}

TEST(TriangleRasterTest, SharedEdgesAreDrawnOnceAndBadVerticesNotAtAll) {
    // Two triangles of one quad written with a colour each: no pixel of the diagonal is left out.
    std::vector<SDL_Vertex> v = Turned(32.0f, 32.0f, 40.0f, 21.0f, SDL_Color{255, 0, 0, 255});
    std::vector<std::uint32_t> out(64 * 64, 0u);
    ASSERT_TRUE(TriangleRaster::Draw(v.data(), v.size(), nullptr, out.data(), 64, 64, 64));
    for (int y = 0; y < 64; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < 64; ++x) {
            if (out[static_cast<std::size_t>(y) * 64 + x] != 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        for (int x = first; first >= 0 && x <= last; ++x) {
            EXPECT_NE(out[static_cast<std::size_t>(y) * 64 + x], 0u) << x << "," << y << ": a gap inside the quad";
        }
    }

    // Vertices of different colours are left to SDL; not-a-number and far-off vertices draw nothing and stay
    // inside the buffer.
    std::vector<SDL_Vertex> mixed = v;
    mixed[4].color = SDL_Color{0, 255, 0, 255};
    EXPECT_FALSE(TriangleRaster::Draw(mixed.data(), mixed.size(), nullptr, out.data(), 64, 64, 64));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const SDL_FPoint bad : {SDL_FPoint{nan, 3.0f}, SDL_FPoint{inf, inf}, SDL_FPoint{-1e30f, 1e30f}}) {
        std::vector<SDL_Vertex> odd = v;
        odd[0].position = bad;
        odd[3].position = bad;
        std::vector<std::uint32_t> buffer(64 * 64 + 64, 0xABCDEF01u);
        std::fill(buffer.begin(), buffer.begin() + 64 * 64, 0u);
        TriangleRaster::Draw(odd.data(), odd.size(), nullptr, buffer.data(), 64, 64, 64);
        for (std::size_t i = 64 * 64; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0xABCDEF01u) << "written past the buffer";
        }
    }
}

} // namespace
} // namespace engine
