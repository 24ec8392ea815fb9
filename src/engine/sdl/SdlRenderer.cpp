#include "engine/sdl/SdlRenderer.h"

#include "engine/sdl/SurfaceBlend.h"
#include "engine/sdl/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(v > 0.0f ? std::nearbyint(std::min(v, 1.0f) * 255.0f) : 0.0f);
}

SDL_Color ToSdl(const Color& c) {
    return SDL_Color{Byte(c.R), Byte(c.G), Byte(c.B), Byte(c.A)};
}

SDL_FRect ToWindow(const Rect& r, const ScreenInfo& s) {
    Rect w = s.ReferenceToWindow(r);
    return SDL_FRect{w.X, w.Y, w.Width, w.Height};
}

bool IsEmpty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (IsEmpty(a)) {
        return b;
    }
    if (IsEmpty(b)) {
        return a;
    }
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Whether `outer` holds all of `inner`.
bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

std::int64_t Area(const SDL_Rect& r) {
    return IsEmpty(r) ? 0 : static_cast<std::int64_t>(r.w) * r.h;
}

// A window coordinate as a whole pixel, held to a range where pixel sums cannot overflow (far off-screen is
// off-screen however far; not-a-number is nowhere).
int Pixel(float v) {
    constexpr float Far = 1.0e7f;
    return v > -Far ? (v < Far ? static_cast<int>(v) : static_cast<int>(Far)) : -static_cast<int>(Far);
}

// The whole pixels a float rectangle covers once its edges are rounded; every quad is drawn there.
SDL_Rect Snapped(const SDL_FRect& r) {
    const int x0 = Pixel(std::nearbyint(r.x));
    const int y0 = Pixel(std::nearbyint(r.y));
    const int x1 = Pixel(std::nearbyint(r.x + r.w));
    const int y1 = Pixel(std::nearbyint(r.y + r.h));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Every pixel a float rectangle may touch, with a margin to spare for the rasteriser's rounding.
SDL_Rect Around(float x0, float y0, float x1, float y1, int margin) {
    const int l = Pixel(std::floor(x0)) - margin;
    const int t = Pixel(std::floor(y0)) - margin;
    const int r = Pixel(std::ceil(x1)) + margin;
    const int b = Pixel(std::ceil(y1)) + margin;
    return SDL_Rect{l, t, r - l, b - t};
}

// Whether a rectangle reaches far beyond any window, where only bad input goes.
bool Beyond(const SDL_Rect& r) {
    constexpr int Far = 16384;
    return r.x < -Far || r.y < -Far || r.x + r.w > Far || r.y + r.h > Far;
}

// The window area a command may draw in: the canvas viewport, narrowed by its clip; empty when nothing shows.
SDL_Rect ClipArea(const DrawCommand& cmd, const ScreenInfo& screen) {
    Rect area = screen.Viewport;
    if (cmd.Clip) {
        area = area.Intersect(screen.ReferenceToWindow(*cmd.Clip));
    }
    const SDL_Rect r = Around(area.X, area.Y, area.Right(), area.Bottom(), 0);
    return IsEmpty(r) ? SDL_Rect{0, 0, 0, 0} : r;
}

// A 64-bit digest of what decides a command's pixels. Two frames' commands with the same digest and bounds are
// taken to draw the same; a collision (one in 2^64) would leave a stale patch for one frame.
class Digest {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            std::uint64_t v = 0;
            std::memcpy(&v, p, 8);
            Mix(v);
            p += 8;
            size -= 8;
        }
        std::uint64_t tail = size;
        for (std::size_t i = 0; i < size; ++i) {
            tail = (tail << 8) | p[i];
        }
        Mix(tail);
    }
    template <class T> void Value(const T& v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    std::uint64_t Result() const { return h ^ (h >> 29); }

private:
    void Mix(std::uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    std::uint64_t h = 0x243F6A8885A308D3ull;
};

std::uint64_t DigestOf(const DrawCommand& cmd, std::uint64_t spriteVersion, const SDL_Rect& bounds) {
    Digest d;
    d.Value(cmd.Type);
    d.Value(bounds);
    d.Value(cmd.Dest);
    d.Value(cmd.Clip.has_value());
    if (cmd.Clip) {
        d.Value(*cmd.Clip);
    }
    d.Value(cmd.Tint);
    d.Text(cmd.Sprite);
    d.Value(spriteVersion);
    d.Value(cmd.Uv);
    d.Value(cmd.Vertices.size());
    if (!cmd.Vertices.empty()) {
        d.Bytes(cmd.Vertices.data(), cmd.Vertices.size() * sizeof(DrawVertex));
    }
    if (cmd.Type == DrawCommandType::Text) {
        d.Value(cmd.Runs.size());
        for (const TextRun& run : cmd.Runs) {
            d.Text(run.Text);
            d.Value(run.Color);
        }
        d.Value(cmd.FontSize);
        d.Value(cmd.Alignment);
        d.Value(cmd.HorizontalOverflow);
        d.Value(cmd.VerticalOverflow);
        d.Value(cmd.LineSpacing);
        d.Value(cmd.Bold);
        d.Value(cmd.Font);
        d.Value(cmd.CaretByte);
        d.Value(cmd.Rotation);
        d.Value(cmd.RotationCenter);
    }
    return d.Result();
}

// A quad's pixels are decided by the sprite part, the whole pixels it goes to and its colour. So a quad that moved
// by less than it takes to round elsewhere is the same quad, and is not drawn again. (Whether it is drawn from a
// scaled copy does not count: the copy holds the pixels the tinted draw makes.)
template <class Plan> std::uint64_t QuadDigestOf(const DrawCommand& cmd, const Plan& plan) {
    Digest d;
    d.Value(cmd.Type);
    d.Value(plan.Bounds);
    d.Value(plan.Dest);
    d.Value(plan.Src);
    d.Value(ToSdl(cmd.Tint));
    d.Value(plan.Opaque);
    d.Text(cmd.Sprite);
    d.Value(plan.SpriteVersion);
    return d.Result();
}

// A digest of what decides a quad's pixels but not where it is up or down: two frames' quads with the same one draw
// the same pixels, moved by the difference of their whole-pixel places. 0 for a command that may not be moved as a
// copy: anything but a plain quad, a clipped one (the clip stays where it is), or one cut to the window.
template <class Plan> std::uint64_t MovedDigestOf(const DrawCommand& cmd, const Plan& plan) {
    if (cmd.Type != DrawCommandType::Quad || cmd.Clip || IsEmpty(plan.Bounds) || Beyond(plan.Dest)) {
        return 0;
    }
    Digest d;
    d.Value(plan.Dest.x);
    d.Value(plan.Dest.w);
    d.Value(plan.Dest.h);
    d.Value(plan.Source);
    d.Value(plan.Src);
    d.Value(plan.WholeSource);
    d.Value(plan.Color);
    d.Value(plan.Opaque);
    d.Text(cmd.Sprite);
    d.Value(plan.SpriteVersion);
    const std::uint64_t h = d.Result();
    return h != 0 ? h : 1;
}

// What is left of `r` outside `hole`, appended to `out` (up to four pieces).
void Subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    const SDL_Rect i = Intersection(r, hole);
    if (IsEmpty(i)) {
        out.push_back(r);
        return;
    }
    if (i.y > r.y) {
        out.push_back(SDL_Rect{r.x, r.y, r.w, i.y - r.y});
    }
    if (i.y + i.h < r.y + r.h) {
        out.push_back(SDL_Rect{r.x, i.y + i.h, r.w, r.y + r.h - (i.y + i.h)});
    }
    if (i.x > r.x) {
        out.push_back(SDL_Rect{r.x, i.y, i.x - r.x, i.h});
    }
    if (i.x + i.w < r.x + r.w) {
        out.push_back(SDL_Rect{i.x + i.w, i.y, r.x + r.w - (i.x + i.w), i.h});
    }
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::size_t textCacheEntries, bool reuseFrames)
    : renderer(renderer), reuse(reuseFrames), texts(renderer, fonts, textCacheEntries) {
    SDL_RendererInfo info;
    drawsInWindow = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                    SDL_RenderGetWindow(renderer) != nullptr;
}

SdlRenderer::SpriteTexture* SdlRenderer::TextureFor(const Sprite& sprite) {
    // Asked for every quad of every frame: by the sprite's address first, which holds until the atlas changes (Prune
    // forgets them then), rather than by hashing its name.
    if (auto known = spritesByData.find(&sprite);
        known != spritesByData.end() && known->second->Version == sprite.Version) {
        return known->second;
    }
    SpriteTexture* t = TextureByName(sprite);
    if (t) {
        spritesByData[&sprite] = t;
    }
    return t;
}

SdlRenderer::SpriteTexture* SdlRenderer::TextureByName(const Sprite& sprite) {
    auto it = sprites.find(sprite.Name);
    if (it != sprites.end() && it->second.Version == sprite.Version) {
        return &it->second;
    }
    if (it == sprites.end()) {
        it = sprites.emplace(sprite.Name, SpriteTexture{}).first;
    }
    SpriteTexture& t = it->second;
    if (!t.Texture || t.Width != sprite.Width || t.Height != sprite.Height) {
        t.Texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite.Width, sprite.Height));
        if (!t.Texture) {
            spritesByData.clear();
            sprites.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.Texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.Texture.get(), SDL_ScaleModeLinear);
        t.Width = sprite.Width;
        t.Height = sprite.Height;
    }
    SDL_UpdateTexture(t.Texture.get(), nullptr, sprite.Pixels.data(), sprite.Width * 4);
    t.Opaque = true;
    for (std::size_t i = 3; i < sprite.Pixels.size() && t.Opaque; i += 4) {
        t.Opaque = sprite.Pixels[i] == 255;
    }
    t.Version = sprite.Version;
    ++uploads;
    return &t;
}

void SdlRenderer::Prune(const SpriteAtlas& atlas) {
    if (atlas.Revision() == atlasRevision && &atlas == prunedAtlas) {
        return;
    }
    atlasRevision = atlas.Revision();
    prunedAtlas = &atlas;
    spritesByData.clear();
    for (auto it = sprites.begin(); it != sprites.end();) {
        it = atlas.Contains(it->first) ? std::next(it) : sprites.erase(it);
    }
    opaqueParts.clear();
}

bool SdlRenderer::OpaquePart(const Sprite& sprite, const SDL_Rect& src) {
    // The parts asked about are few (the pieces of framed panels), so each is looked at once. The sprite is known by
    // its address: Prune forgets the parts whenever the atlas changes.
    constexpr std::size_t MostParts = 4096;
    Digest d;
    d.Value(reinterpret_cast<std::uintptr_t>(&sprite));
    d.Value(sprite.Version);
    d.Value(src);
    const std::uint64_t key = d.Result();
    if (auto it = opaqueParts.find(key); it != opaqueParts.end()) {
        return it->second;
    }
    if (opaqueParts.size() >= MostParts) {
        opaqueParts.clear();
    }
    bool opaque = src.x >= 0 && src.y >= 0 && src.x + src.w <= sprite.Width && src.y + src.h <= sprite.Height &&
                  sprite.Pixels.size() >= static_cast<std::size_t>(sprite.Width) * sprite.Height * 4;
    for (int y = src.y; opaque && y < src.y + src.h; ++y) {
        const std::uint8_t* row = sprite.Pixels.data() + (static_cast<std::size_t>(y) * sprite.Width + src.x) * 4;
        for (int x = 0; opaque && x < src.w; ++x) {
            opaque = row[x * 4 + 3] == 255;
        }
    }
    opaqueParts.emplace(key, opaque);
    return opaque;
}

std::size_t SdlRenderer::KeptCopyBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : scaled) {
        bytes += entry.second.Kept.Pixels.size() * sizeof(std::uint32_t);
    }
    for (const auto& entry : rasterized) {
        bytes += entry.second.Kept.Pixels.size() * sizeof(std::uint32_t);
    }
    return bytes;
}

void SdlRenderer::Invalidate() {
    frameValid = false;
    plansKeepable = false; // they name the copies given up here
    windowSurface = nullptr;
    frameTexture.reset();
    layers.clear();
    scaled.clear();
    rasterized.clear();
    rasterizedPixels = 0;
    rasterizedCopies = 0;
    scratch.clear();
    scrollTexture.reset();
}

Uint32 SdlRenderer::FrameFormat() const {
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format) && SDL_BYTESPERPIXEL(format) == 4) {
            return format;
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

bool SdlRenderer::EnsureFrameTexture() {
    if (drawsInWindow) {
        // The software renderer draws into the window's own surface, which keeps its pixels between frames: the
        // frame is kept there, with no copy, for as long as it is the same surface of the same size.
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface) {
            return false;
        }
        if (surface != windowSurface || surface->w != outputWidth || surface->h != outputHeight) {
            windowSurface = surface;
            frameValid = false;
        }
        return true;
    }
    if (frameTexture) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(frameTexture.get(), nullptr, nullptr, &w, &h);
        if (w == outputWidth && h == outputHeight) {
            return true;
        }
        frameTexture.reset();
    }
    frameValid = false;
    if (outputWidth <= 0 || outputHeight <= 0) {
        return false;
    }
    // In the window's own format, so that drawing into the kept frame blends exactly as drawing into the window
    // did, and copying it out is a plain copy.
    const Uint32 format = FrameFormat();
    frameTexture.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight));
    if (!frameTexture && format != SDL_PIXELFORMAT_ARGB8888) {
        frameTexture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight));
    }
    if (!frameTexture) {
        return false;
    }
    SDL_SetTextureBlendMode(frameTexture.get(), SDL_BLENDMODE_NONE);
    return true;
}

bool SdlRenderer::Render(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen, bool onlyIfChanged) {
    Prune(atlas);
    ++frame;
    current = &list;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    SDL_SetRenderTarget(renderer, nullptr);
    PlanFrame(list, atlas, screen);
    scratchUsed = 0;
    scratchOf.assign(plans.size(), -1);
    const SDL_Rect window{0, 0, outputWidth, outputHeight};

    bool drawn = true;
    if (!reuse || !EnsureFrameTexture()) {
        // Straight into the window, every command whole.
        hidden = 0;
        redrawn = Area(window);
        scrolled = 0;
        for (Plan& plan : plans) {
            plan.Visible = plan.Bounds;
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawRange(0, list.Commands.size(), window, false);
    } else {
        HideCovered();
        PrepareLayers(list, screen);
        MarkChanges(screen, !frameValid);
        if (scrollDy != 0 && !ScrollKeptFrame()) {
            // Without the copy, the whole frame is drawn again.
            dirty.MarkAll();
            scrollDy = 0;
            scrollArea = SDL_Rect{0, 0, 0, 0};
        }
        visibleRects.resize(plans.size());
        coverRects.clear();
        for (std::size_t i = 0; i < plans.size(); ++i) {
            visibleRects[i] = plans[i].Visible;
            if (!IsEmpty(plans[i].Cover)) {
                coverRects.push_back(plans[i].Cover);
            }
        }
        const std::vector<SDL_Rect>& areas = dirty.Rects();
        redrawn = dirty.Area();
        scrolled = Area(scrollArea);
        if (areas.empty() && scrollDy == 0) {
            ++unchangedFrames;
            drawn = !onlyIfChanged;
        } else {
            SDL_SetRenderTarget(renderer, frameTexture.get()); // none when the frame is kept in the window
            // Kept in the window's own surface, the small pieces are drawn into it here rather than through SDL.
            direct = drawsInWindow && SurfaceBlend::Supports(windowSurface) ? windowSurface : nullptr;
            directPixels.clear();
            directAt.assign(plans.size(), NoPixels);
            const bool whole = areas.size() == 1 && Area(areas.front()) == Area(window);
            for (const SDL_Rect& area : areas) {
                DrawArea(area, whole);
            }
            direct = nullptr;
            SDL_SetRenderTarget(renderer, nullptr);
            frameValid = true;
        }
        if (drawn && frameTexture) {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderCopy(renderer, frameTexture.get(), nullptr, nullptr);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // Scaled and turned copies not used for a few seconds are given up. The maps also hold every size and angle
    // seen once (a sprite growing, a hero swinging), so they are swept now and then rather than walked every frame.
    constexpr std::uint64_t SweepEvery = 64;
    constexpr std::uint64_t Unused = 300;
    if (frame % SweepEvery == 0) {
        for (auto it = scaled.begin(); it != scaled.end();) {
            it = frame - it->second.LastFrame > Unused ? scaled.erase(it) : std::next(it);
        }
        for (auto it = rasterized.begin(); it != rasterized.end();) {
            if (frame - it->second.LastFrame > Unused) {
                rasterizedPixels -= it->second.Pixels;
                rasterizedCopies -= it->second.Texture || !it->second.Kept.Pixels.empty() ? 1 : 0;
                it = rasterized.erase(it);
            } else {
                ++it;
            }
        }
    }
    current = nullptr;
    return drawn;
}

const Sprite* SdlRenderer::SpriteOf(const DrawCommand& cmd, const SpriteAtlas& atlas) const {
    if (cmd.Sprite.empty()) {
        return nullptr;
    }
    return spritesKnown && cmd.SpriteData ? cmd.SpriteData : atlas.Find(cmd.Sprite);
}

SdlRenderer::QuadKey SdlRenderer::KeyOf(const DrawCommand& cmd) {
    QuadKey key;
    const Rect clip = cmd.Clip ? *cmd.Clip : Rect{};
    const float values[QuadKey::Values] = {
        cmd.Dest.X, cmd.Dest.Y,  cmd.Dest.Width, cmd.Dest.Height, clip.X,           clip.Y,
        clip.Width, clip.Height, cmd.Tint.R,     cmd.Tint.G,      cmd.Tint.B,       cmd.Tint.A,
        cmd.Uv.X,   cmd.Uv.Y,    cmd.Uv.Width,   cmd.Uv.Height,   cmd.PixelShift.X, cmd.PixelShift.Y};
    std::memcpy(key.V, values, sizeof values);
    key.Data = cmd.SpriteData;
    key.Clipped = cmd.Clip.has_value() ? 1u : 0u;
    return key;
}

void SdlRenderer::PlanFrame(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen) {
    // The builder found each sprite already; its finds hold while the atlas has not changed since.
    spritesKnown = list.Atlas == &atlas && list.AtlasRevision == atlas.Revision();
    // Most quads are the very quads of the last frame, at the same place in the list: those are planned as they
    // were, which a comparison of what decides their plan tells far faster than planning them again. That holds
    // while the sprites, the textures the plans name and the window's mapping stay as they were.
    const bool keepPlans = reuse && plansKeepable && spritesKnown && &atlas == plannedAtlas &&
                           atlas.Revision() == plannedRevision && screen.Viewport == plannedViewport &&
                           screen.Scale == plannedScale;
    lastPlans.swap(plans);
    lastQuadKeys.swap(quadKeys);
    plans.assign(list.Commands.size(), Plan{});
    quadKeys.resize(list.Commands.size());
    vertices.clear();
    std::size_t textCount = 0;
    for (std::size_t i = 0; i < list.Commands.size(); ++i) {
        const DrawCommand& cmd = list.Commands[i];
        Plan& plan = plans[i];
        quadKeys[i].Keepable = 0;
        switch (cmd.Type) {
        case DrawCommandType::Quad: {
            QuadKey& key = quadKeys[i];
            key = KeyOf(cmd);
            key.Keepable = 0;
            if (cmd.SpriteData || cmd.Sprite.empty()) {
                if (keepPlans && i < lastQuadKeys.size() && lastQuadKeys[i].Keepable &&
                    std::memcmp(&lastQuadKeys[i], &key, offsetof(QuadKey, Keepable)) == 0) {
                    plan = lastPlans[i];
                    plan.FirstPiece = 0;
                    plan.Pieces = 0;
                    if (plan.Copy) {
                        plan.Copy->LastFrame = frame;
                    }
                    key.Keepable = 1;
                    plan.Visible = plan.Bounds;
                    continue;
                }
                lastScaled = nullptr;
                PlanQuad(cmd, atlas, screen, plan);
                // Kept unless its plan is still on its way: a scaled copy not made yet counts its uses, and a
                // sprite without a texture may get one.
                const bool waits = (plan.SpriteData && !plan.WholeSource &&
                                    (plan.Src.w != plan.Dest.w || plan.Src.h != plan.Dest.h)) ||
                                   (!plan.SpriteData && !cmd.Sprite.empty()) || Beyond(plan.Dest);
                plan.Copy = plan.WholeSource ? lastScaled : nullptr;
                key.Keepable = !waits && (!plan.WholeSource || plan.Copy) ? 1u : 0u;
            } else {
                PlanQuad(cmd, atlas, screen, plan);
            }
            break;
        }
        case DrawCommandType::Triangles:
            PlanTriangles(cmd, atlas, screen, plan);
            break;
        case DrawCommandType::Text:
            plan.Extra = textCount++;
            if (textPlans.size() < textCount) {
                textPlans.resize(textCount);
            }
            PlanText(cmd, screen, plan);
            break;
        }
        plan.Visible = plan.Bounds;
        plan.Hash = cmd.Type == DrawCommandType::Quad ? QuadDigestOf(cmd, plan)
                                                      : DigestOf(cmd, plan.SpriteVersion, plan.Bounds);
        plan.MovedHash = MovedDigestOf(cmd, plan);
    }
    plansKeepable = reuse;
    plannedAtlas = &atlas;
    plannedRevision = atlas.Revision();
    plannedViewport = screen.Viewport;
    plannedScale = screen.Scale;
}

void SdlRenderer::PlanQuad(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen, Plan& plan) {
    const SDL_Rect clip = ClipArea(cmd, screen);
    SDL_FRect exact = ToWindow(cmd.Dest, screen);
    exact.x += cmd.PixelShift.X;
    exact.y += cmd.PixelShift.Y;
    const SDL_Rect dest = Snapped(exact);
    plan.Dest = dest;
    plan.Color = ToSdl(cmd.Tint);
    if (IsEmpty(clip) || IsEmpty(dest) || plan.Color.a == 0) {
        return;
    }
    const Sprite* sprite = SpriteOf(cmd, atlas);
    plan.SpriteVersion = sprite ? sprite->Version : 0;
    SpriteTexture* texture = sprite ? TextureFor(*sprite) : nullptr;
    if (!texture) {
        plan.Opaque = plan.Color.a == 255;
    } else {
        plan.Src = SDL_Rect{static_cast<int>(std::nearbyint(cmd.Uv.X * sprite->Width)),
                            static_cast<int>(std::nearbyint(cmd.Uv.Y * sprite->Height)),
                            static_cast<int>(std::nearbyint(cmd.Uv.Width * sprite->Width)),
                            static_cast<int>(std::nearbyint(cmd.Uv.Height * sprite->Height))};
        if (IsEmpty(plan.Src)) {
            return;
        }
        plan.Opaque = plan.Color.a == 255 && (texture->Opaque || OpaquePart(*sprite, plan.Src));
        plan.Source = texture->Texture.get();
        plan.SpriteData = sprite;
        if (dest.w != plan.Src.w || dest.h != plan.Src.h) {
            if (SDL_Texture* copy = ScaledFor(*sprite, plan.Source, plan.Src, dest.w, dest.h, plan.Color, plan.Opaque,
                                              false, &plan.SourcePixels)) {
                plan.Source = copy;
                plan.WholeSource = true;
                plan.Color = SDL_Color{255, 255, 255, plan.Color.a};
            }
        }
    }
    plan.Bounds = Intersection(dest, clip);
    if (!plan.WholeSource && Beyond(dest)) {
        // A quad far larger than any window (bad input) is cut to what shows before SDL sees it: SDL would scale it
        // whole into a buffer of its full size. Its sprite part is cut in proportion.
        const SDL_Rect cut = plan.Bounds;
        if (plan.Source && !IsEmpty(cut)) {
            const double kx = static_cast<double>(plan.Src.w) / dest.w;
            const double ky = static_cast<double>(plan.Src.h) / dest.h;
            const int x0 = plan.Src.x + static_cast<int>(std::floor((cut.x - static_cast<double>(dest.x)) * kx));
            const int y0 = plan.Src.y + static_cast<int>(std::floor((cut.y - static_cast<double>(dest.y)) * ky));
            const int x1 = plan.Src.x + static_cast<int>(std::ceil((cut.x + cut.w - static_cast<double>(dest.x)) * kx));
            const int y1 = plan.Src.y + static_cast<int>(std::ceil((cut.y + cut.h - static_cast<double>(dest.y)) * ky));
            plan.Src = SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
        }
        plan.Dest = cut;
    }
    if (plan.Opaque) {
        plan.Cover = plan.Bounds;
    }
}

void SdlRenderer::PlanTriangles(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen,
                                Plan& plan) {
    const SDL_Rect clip = ClipArea(cmd, screen);
    if (cmd.Vertices.size() < 3 || IsEmpty(clip)) {
        return;
    }
    const Sprite* sprite = SpriteOf(cmd, atlas);
    plan.SpriteVersion = sprite ? sprite->Version : 0;
    SpriteTexture* texture = sprite ? TextureFor(*sprite) : nullptr;
    plan.Source = texture ? texture->Texture.get() : nullptr;
    plan.SpriteData = texture ? sprite : nullptr;
    plan.Color = ToSdl(cmd.Tint);
    plan.Extra = vertices.size();
    plan.Count = cmd.Vertices.size() - cmd.Vertices.size() % 3;
    float x0 = 1e30f;
    float y0 = 1e30f;
    float x1 = -1e30f;
    float y1 = -1e30f;
    for (std::size_t i = 0; i < plan.Count; ++i) {
        const DrawVertex& in = cmd.Vertices[i];
        const Vector2 p = screen.ReferenceToWindow(in.Position);
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.X, p.Y}, plan.Color, SDL_FPoint{in.Uv.X, in.Uv.Y}});
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    }
    if (!(x1 > x0 && y1 > y0) || Beyond(Around(x0, y0, x1, y1, 0))) {
        // No area (or not-a-number corners), or reaching far beyond any window (bad input, which SDL's rasteriser
        // would overflow on): nothing to draw.
        plan.Count = 0;
        return;
    }
    const SDL_Rect box = Around(x0, y0, x1, y1, 2);
    plan.Bounds = Intersection(box, clip);
    plan.Dest = box;
    if (reuse && !IsEmpty(plan.Bounds)) {
        if (SDL_Texture* copy = RasterizedFor(cmd, sprite ? sprite->Version : 0, plan, box, &plan.SourcePixels)) {
            plan.Source = copy;
            plan.WholeSource = true;
            plan.Dest = box;
        }
    }
}

SDL_Texture* SdlRenderer::RasterizedFor(const DrawCommand& cmd, std::uint64_t spriteVersion, const Plan& plan,
                                        const SDL_Rect& box, const CopyPixels** pixels) {
    // Turned sprites at rest (a figure between swings, a turned icon) come back frame after frame, and drawing
    // triangles costs more than a copy. The rasteriser is the same for a whole-pixel shift, so the triangles are
    // drawn once, relative to their box, and the copy is placed where the box is.
    // Bounded in count and in pixels all told (16 MB), whatever comes back.
    constexpr std::size_t MostCopies = 256;
    constexpr std::int64_t LargestCopy = 1024 * 1024;
    constexpr std::int64_t MostPixels = 4 * 1024 * 1024;
    if (Area(box) > LargestCopy) {
        return nullptr;
    }
    Digest d;
    d.Text(cmd.Sprite);
    d.Value(spriteVersion);
    d.Value(plan.Source != nullptr);
    d.Value(plan.Color);
    d.Value(box.w);
    d.Value(box.h);
    std::vector<SDL_Vertex>& local = localVertices;
    local.assign(vertices.begin() + static_cast<std::ptrdiff_t>(plan.Extra),
                 vertices.begin() + static_cast<std::ptrdiff_t>(plan.Extra + plan.Count));
    for (SDL_Vertex& v : local) {
        v.position.x -= static_cast<float>(box.x);
        v.position.y -= static_cast<float>(box.y);
        d.Value(v.position);
        d.Value(v.tex_coord);
    }
    RasterCopy& copy = rasterized[d.Result()];
    copy.LastFrame = frame;
    if (!copy.Kept.Pixels.empty()) {
        *pixels = &copy.Kept;
        return nullptr;
    }
    if (copy.Texture) {
        return copy.Texture.get();
    }
    if (++copy.Uses < 2 || rasterizedCopies >= MostCopies || rasterizedPixels + Area(box) > MostPixels) {
        return nullptr;
    }
    // Drawn the same way as the triangles drawn afresh each frame, so that the copy holds the very same pixels.
    rasterPixels.clear();
    if (!RasterizeInto(plan, box, rasterPixels)) {
        return nullptr;
    }
    if (KeepsCopyPixels()) {
        // Put into the window's surface from its pixels: no texture is needed (and where the surface cannot be
        // drawn into, the triangles are drawn afresh).
        copy.Kept.Pixels = rasterPixels;
        copy.Kept.Format = SDL_PIXELFORMAT_ARGB8888;
        copy.Pixels = Area(box);
        rasterizedPixels += copy.Pixels;
        ++rasterizedCopies;
        *pixels = &copy.Kept;
        return nullptr;
    }
    SdlTexturePtr texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h));
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, rasterPixels.data(), box.w * 4) != 0) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    copy.Texture = std::move(texture);
    copy.Pixels = Area(box);
    rasterizedPixels += copy.Pixels;
    ++rasterizedCopies;
    return copy.Texture.get();
}

bool SdlRenderer::RasterizeInto(const Plan& plan, const SDL_Rect& box, std::vector<std::uint32_t>& out) {
    std::vector<SDL_Vertex>& local = localVertices;
    local.assign(vertices.begin() + static_cast<std::ptrdiff_t>(plan.Extra),
                 vertices.begin() + static_cast<std::ptrdiff_t>(plan.Extra + plan.Count));
    for (SDL_Vertex& v : local) {
        v.position.x -= static_cast<float>(box.x);
        v.position.y -= static_cast<float>(box.y);
    }
    // Appended to what `out` holds, cleared.
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(Area(box)), 0u);
    TriangleRaster::Texture texture;
    const TriangleRaster::Texture* source = nullptr;
    if (plan.SpriteData) {
        const Sprite& sprite = *plan.SpriteData;
        if (sprite.Pixels.size() < static_cast<std::size_t>(sprite.Width) * sprite.Height * 4) {
            return false;
        }
        texture = TriangleRaster::Texture{sprite.Pixels.data(), sprite.Width, sprite.Height};
        source = &texture;
    }
    if (!TriangleRaster::Draw(local.data(), local.size(), source, out.data() + at, box.w, box.h, box.w)) {
        out.resize(at);
        return false;
    }
    return true;
}

bool SdlRenderer::DrawTrianglesCopied(std::size_t index) {
    constexpr std::int64_t LargestBox = 1024 * 1024;
    const Plan& plan = plans[index];
    const SDL_Rect& box = plan.Dest;
    if (IsEmpty(box) || Area(box) > LargestBox || (plan.Source && !plan.SpriteData)) {
        return false;
    }
    int& taken = scratchOf[index];
    if (taken < 0) {
        // Drawn once a frame, however many changed areas it lies in.
        rasterPixels.clear();
        if (!RasterizeInto(plan, box, rasterPixels)) {
            return false;
        }
        Scratch* s = TakeScratch(box.w, box.h);
        if (!s) {
            return false;
        }
        const SDL_Rect part{0, 0, box.w, box.h};
        if (SDL_UpdateTexture(s->Texture.get(), &part, rasterPixels.data(), box.w * 4) != 0) {
            return false;
        }
        s->Valid = true;
        taken = static_cast<int>(scratchUsed - 1);
    }
    const SDL_Rect part{0, 0, box.w, box.h};
    SDL_RenderCopy(renderer, scratch[static_cast<std::size_t>(taken)].Texture.get(), &part, &box);
    return true;
}

SdlRenderer::Scratch* SdlRenderer::TakeScratch(int w, int h) {
    if (scratchUsed == scratch.size()) {
        scratch.emplace_back();
    }
    Scratch& s = scratch[scratchUsed++];
    s.Valid = false;
    if (!s.Texture || s.Width < w || s.Height < h) {
        const int tw = std::max(w, s.Width);
        const int th = std::max(h, s.Height);
        s.Texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th));
        if (!s.Texture) {
            s = Scratch{};
            return nullptr;
        }
        SDL_SetTextureBlendMode(s.Texture.get(), SDL_BLENDMODE_BLEND);
        s.Width = tw;
        s.Height = th;
    }
    return &s;
}

SDL_Texture* SdlRenderer::FadedText(const TextCache::Entry& entry, Uint8 alpha, std::size_t slot, bool fill) {
    // A fading number blended with an alpha factor goes through SDL's general blitter, several times slower than
    // its blend of a texture's own alpha; so the factor is applied to a copy's pixels first, as that blitter would
    // apply it.
    if (!fill) {
        return slot < scratchUsed && scratch[slot].Valid ? scratch[slot].Texture.get() : nullptr;
    }
    Scratch* s = TakeScratch(entry.Width, entry.Height);
    const SDL_Surface* from = entry.Pixels.get();
    if (!s || !from || from->w != entry.Width || from->h != entry.Height) {
        return nullptr;
    }
    const SDL_Rect part{0, 0, entry.Width, entry.Height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s->Texture.get(), &part, &pixels, &pitch) != 0) {
        return nullptr;
    }
    const int width = entry.Width;
    const std::uint32_t factor = alpha;
    for (int y = 0; y < entry.Height; ++y) {
        const auto* __restrict in = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(from->pixels) + static_cast<std::ptrdiff_t>(y) * from->pitch);
        auto* __restrict out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x];
            // a * alpha / 255, in a form without a division that the compiler can do many pixels at a time with
            // (the same for every product of two bytes).
            const std::uint32_t m = (p >> 24) * factor;
            const std::uint32_t a = (m + 1 + (m >> 8)) >> 8;
            out[x] = (a << 24) | (p & 0x00FFFFFFu);
        }
    }
    SDL_UnlockTexture(s->Texture.get());
    s->Valid = true;
    return s->Texture.get();
}

void SdlRenderer::PlanText(const DrawCommand& cmd, const ScreenInfo& screen, Plan& plan) {
    TextPlan& out = textPlans[plan.Extra];
    out.Pieces.clear();
    out.Caret = false;
    const SDL_Rect clip = ClipArea(cmd, screen);
    const int pixelSize = std::max(1, static_cast<int>(std::nearbyint(cmd.FontSize * screen.Scale)));
    TTF_Font* font = IsEmpty(clip) ? nullptr : fonts.Get(pixelSize, cmd.Bold, cmd.Font);
    if (!font) {
        return;
    }
    out.PixelSize = pixelSize;
    out.Bold = cmd.Bold;
    out.Font = cmd.Font;
    out.Rotation = cmd.Rotation;
    Rect box = screen.ReferenceToWindow(cmd.Dest);
    auto measure = [font](std::string_view s) {
        if (s.empty()) {
            return 0.0f;
        }
        int w = 0;
        int h = 0;
        std::string copy(s);
        TTF_SizeUTF8(font, copy.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    TextLayout::Params params;
    params.BoxWidth = box.Width;
    params.BoxHeight = box.Height;
    params.LineHeight = static_cast<float>(TTF_FontLineSkip(font)) * cmd.LineSpacing;
    params.Alignment = cmd.Alignment;
    params.HorizontalOverflow = cmd.HorizontalOverflow;
    params.VerticalOverflow = cmd.VerticalOverflow;
    // Laying out measures every word with the font, which costs more than drawing the cached pieces; most texts
    // are the same from frame to frame, so their layouts are kept, by a digest of everything that shapes them.
    Digest shape;
    shape.Value(pixelSize);
    shape.Value(cmd.Bold);
    shape.Value(cmd.Font);
    shape.Value(params.BoxWidth);
    shape.Value(params.BoxHeight);
    shape.Value(params.LineHeight);
    shape.Value(params.Alignment);
    shape.Value(params.HorizontalOverflow);
    shape.Value(params.VerticalOverflow);
    for (const TextRun& run : cmd.Runs) {
        shape.Value(ToSdl(run.Color));
        shape.Text(run.Text);
    }
    auto kept = layouts.find(shape.Result());
    if (kept == layouts.end()) {
        if (layouts.size() >= MaxLayouts) {
            layouts.clear();
        }
        // The fonts draw a tab as a missing glyph; it stands for a wide gap.
        std::vector<TextRun> runs = cmd.Runs;
        for (TextRun& run : runs) {
            for (std::size_t at = run.Text.find('\t'); at != std::string::npos; at = run.Text.find('\t', at + 4)) {
                run.Text.replace(at, 1, "    ");
            }
        }
        kept = layouts.emplace(shape.Result(), TextLayout::Layout(runs, params, measure)).first;
    }
    const TextLayout::Result* laidOut = &kept->second;

    Vector2 center = screen.ReferenceToWindow(cmd.RotationCenter);
    Vector2 boxCenter{box.X + box.Width * 0.5f, box.Y + box.Height * 0.5f};
    double rad = cmd.Rotation * 3.14159265358979323846 / 180.0;
    float cs = static_cast<float>(std::cos(rad));
    float sn = static_cast<float>(std::sin(rad));
    // A piece's place: its offset from the box's centre, turned with the box, around the turned centre.
    auto place = [&](float x, float y, float w, float h) {
        float ox = x + w * 0.5f - boxCenter.X;
        float oy = y + h * 0.5f - boxCenter.Y;
        float cx = center.X + ox * cs - oy * sn;
        float cy = center.Y + ox * sn + oy * cs;
        return SDL_FRect{cx - w * 0.5f, cy - h * 0.5f, w, h};
    };
    // What a piece may touch once turned: its corners turned about its centre.
    const float spanX = std::abs(cs);
    const float spanY = std::abs(sn);
    SDL_Rect bounds{0, 0, 0, 0};
    auto include = [&](const SDL_FRect& r) {
        const float hw = (r.w * spanX + r.h * spanY) * 0.5f;
        const float hh = (r.w * spanY + r.h * spanX) * 0.5f;
        const float cx = r.x + r.w * 0.5f;
        const float cy = r.y + r.h * 0.5f;
        bounds = Union(bounds, Around(cx - hw, cy - hh, cx + hw, cy + hh, 2));
    };
    float ascentGap = (params.LineHeight - static_cast<float>(TTF_FontHeight(font))) * 0.5f;
    for (const auto& line : laidOut->Lines) {
        for (const auto& seg : line.Segments) {
            SDL_Color c = ToSdl(seg.Color);
            if (c.a == 0) {
                continue;
            }
            std::uint32_t rgb = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
            // Only its size is needed here; what it is drawn from is had when it is drawn (its pixels, for the
            // window's surface).
            const TextCache::Entry* e =
                texts.Get(seg.Text, pixelSize, rgb, cmd.Bold, cmd.Font, KeepsCopyPixels(), !KeepsCopyPixels());
            if (!e) {
                continue;
            }
            SDL_FRect dst = place(box.X + seg.X, box.Y + line.Y + ascentGap, static_cast<float>(e->Width),
                                  static_cast<float>(e->Height));
            include(dst);
            out.Pieces.push_back(TextPiece{seg.Text, c, dst});
        }
    }
    std::size_t caretLine = 0;
    float caretX = 0.0f;
    if (cmd.CaretByte >= 0) {
        TextLayout::Result layout = *laidOut;
        if (layout.Lines.empty()) {
            // An empty field still shows where typing goes.
            TextLayout::Line empty;
            empty.X = params.BoxWidth * (static_cast<int>(cmd.Alignment) % 3) * 0.5f;
            empty.Y = (params.BoxHeight - params.LineHeight) * (static_cast<int>(cmd.Alignment) / 3) * 0.5f;
            layout.Lines.push_back(empty);
        }
        if (TextLayout::CaretPosition(layout, static_cast<std::size_t>(cmd.CaretByte), measure, caretLine, caretX)) {
            float width = std::max(1.0f, std::round(pixelSize / 14.0f));
            float height = static_cast<float>(TTF_FontHeight(font));
            out.Caret = true;
            out.CaretColor = ToSdl(cmd.Tint);
            out.CaretRect = place(box.X + caretX, box.Y + layout.Lines[caretLine].Y + ascentGap, width, height);
            include(out.CaretRect);
        }
    }
    plan.Bounds = Intersection(bounds, clip);
}

void SdlRenderer::HideCovered() {
    // Only large opaque quads are kept as covers: the rock rows, the panels, the mine's fill. What lies under them
    // is tested down to small stones, which would otherwise mark the top bar changed whenever the rock scrolls.
    constexpr std::int64_t SmallestTested = 64;
    constexpr std::int64_t SmallestCover = 1024;
    constexpr std::size_t MostCovers = 64;
    constexpr std::size_t MostPieces = 32;
    hidden = 0;
    shownPieces.clear();
    std::size_t lastHolder = 0;
    SDL_Rect coversBox{0, 0, 0, 0}; // around every cover so far: what lies outside it is hidden by none
    std::vector<SDL_Rect>& covers = hideCovers;
    std::vector<SDL_Rect>& pieces = hidePieces;
    std::vector<SDL_Rect>& next = hideNext;
    covers.clear();
    for (std::size_t i = plans.size(); i-- > 0;) {
        Plan& plan = plans[i];
        plan.Visible = plan.Bounds;
        if (IsEmpty(plan.Bounds)) {
            continue;
        }
        const SDL_Rect& b = plan.Bounds;
        auto holds = [&b](const SDL_Rect& c) {
            return b.x >= c.x && b.y >= c.y && b.x + b.w <= c.x + c.w && b.y + b.h <= c.y + c.h;
        };
        // Outside the box around the covers so far, none hides any of it.
        const bool underAny = !IsEmpty(coversBox) && b.x < coversBox.x + coversBox.w && coversBox.x < b.x + b.w &&
                              b.y < coversBox.y + coversBox.h && coversBox.y < b.y + b.h;
        // Neighbours lie under the same cover (the stones of a row under the top bar): that one is tried first.
        bool inOne = underAny && lastHolder < covers.size() && holds(covers[lastHolder]);
        for (std::size_t c = 0; underAny && !inOne && c < covers.size(); ++c) {
            if (holds(covers[c])) {
                inOne = true;
                lastHolder = c;
            }
        }
        if (inOne) {
            plan.Visible = SDL_Rect{0, 0, 0, 0};
            ++hidden;
        } else if (underAny && Area(b) >= SmallestTested) {
            pieces.assign(1, plan.Bounds);
            bool gaveUp = false;
            for (const SDL_Rect& cover : covers) {
                if (IsEmpty(Intersection(cover, b))) {
                    continue; // most covers lie elsewhere, and leave every piece as it is
                }
                next.clear();
                for (const SDL_Rect& piece : pieces) {
                    Subtract(piece, cover, next);
                }
                pieces.swap(next);
                if (pieces.empty() || pieces.size() > MostPieces) {
                    gaveUp = !pieces.empty();
                    break;
                }
            }
            if (!gaveUp) {
                // Drawn within the pieces' bounding box, but only the pieces count as changes: a rock row under
                // the top bar shows only through the bar's rounded corners.
                SDL_Rect shown{0, 0, 0, 0};
                for (const SDL_Rect& piece : pieces) {
                    shown = Union(shown, piece);
                }
                plan.Visible = shown;
                hidden += IsEmpty(shown);
                if (pieces.size() > 1) {
                    plan.FirstPiece = shownPieces.size();
                    plan.Pieces = pieces.size();
                    shownPieces.insert(shownPieces.end(), pieces.begin(), pieces.end());
                }
            }
        }
        if (Area(plan.Cover) >= SmallestCover && covers.size() < MostCovers) {
            covers.push_back(plan.Cover);
            coversBox = Union(coversBox, plan.Cover);
        }
    }
}

void SdlRenderer::PairWithLastFrame(int dy) {
    // The two frames' commands are walked side by side. Pairs with the same digest are the same command, drawn in
    // the same order; with `dy`, so is a quad that only moved down by `dy` whole pixels. What the walk cannot pair
    // is new, gone or changed.
    constexpr std::size_t LookAhead = 32;
    const std::size_t n = plans.size();
    const std::size_t m = lastHashes.size();
    pairOf.assign(n, NotPaired);
    oldPaired.assign(m, false);
    auto same = [&](std::size_t i, std::size_t j) {
        return plans[i].Hash == lastHashes[j] ||
               (dy != 0 && plans[i].MovedHash != 0 && plans[i].MovedHash == lastMoved[j] &&
                plans[i].Dest.y - lastDestY[j] == dy);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && same(i, j)) {
            pairOf[i] = j;
            oldPaired[j] = true;
            ++i;
            ++j;
            continue;
        }
        std::size_t gone = 0;
        while (i < n && j + gone < m && gone < LookAhead && !same(i, j + gone)) {
            ++gone;
        }
        if (i < n && j + gone < m && gone < LookAhead) {
            j += gone;
            continue;
        }
        std::size_t added = 0;
        while (j < m && i + added < n && added < LookAhead && !same(i + added, j)) {
            ++added;
        }
        if (j < m && i + added < n && added < LookAhead) {
            i += added;
            continue;
        }
        i += i < n;
        j += j < m;
    }
}

int SdlRenderer::ScrollOffset() const {
    // The column scrolls as one: most of its quads moved by the same whole pixels straight up or down. Commands at
    // the same place in both lists are compared (the column comes first and keeps its order); the offset that moved
    // the most visible pixels wins, if they are enough to be worth a copy.
    std::vector<std::pair<int, std::int64_t>> votes;
    for (std::size_t k = 0; k < plans.size() && k < lastMoved.size(); ++k) {
        const Plan& plan = plans[k];
        const int dy = plan.Dest.y - lastDestY[k];
        if (plan.MovedHash == 0 || plan.MovedHash != lastMoved[k] || dy == 0) {
            continue;
        }
        auto it = std::find_if(votes.begin(), votes.end(), [dy](const auto& v) { return v.first == dy; });
        if (it == votes.end()) {
            votes.emplace_back(dy, 0);
            it = votes.end() - 1;
        }
        it->second += Area(plan.Visible);
    }
    std::pair<int, std::int64_t> best{0, 0};
    for (const auto& v : votes) {
        if (v.second > best.second) {
            best = v;
        }
    }
    const std::int64_t worth = static_cast<std::int64_t>(outputWidth) * outputHeight / 8;
    return best.second >= worth && std::abs(best.first) < outputHeight / 2 ? best.first : 0;
}

void SdlRenderer::MarkChanges(const ScreenInfo& screen, bool whole) {
    dirty.Reset(outputWidth, outputHeight);
    scrollDy = 0;
    scrollArea = SDL_Rect{0, 0, 0, 0};
    if (whole || !(screen.Viewport == lastViewport)) {
        dirty.MarkAll();
    } else {
        // At a pixel outside every mark, the topmost opaque cover is then the same command in both frames (it shows
        // there, so it was paired), and so is everything drawn over it, in the same order.
        const int dy = reuse ? ScrollOffset() : 0;
        PairWithLastFrame(dy);
        // What of a command showed, moved by `shift` and cut to `within` (everywhere when it is null) or, with
        // `outside`, to what lies outside it.
        auto markPieces = [this](const SDL_Rect& visible, std::size_t first, std::size_t count,
                                 const std::vector<SDL_Rect>& pieces, int shift, const SDL_Rect* within, bool outside) {
            std::vector<SDL_Rect>& left = markLeft;
            auto one = [&](SDL_Rect r) {
                r.y += shift;
                if (!within) {
                    dirty.Mark(r);
                } else if (!outside) {
                    dirty.Mark(Intersection(r, *within));
                } else {
                    left.clear();
                    Subtract(r, *within, left);
                    for (const SDL_Rect& piece : left) {
                        dirty.Mark(piece);
                    }
                }
            };
            if (count == 0) {
                one(visible);
            }
            for (std::size_t p = 0; p < count; ++p) {
                one(pieces[first + p]);
            }
        };
        auto markNew = [&](std::size_t k, int shift, const SDL_Rect* within, bool outside) {
            const Plan& plan = plans[k];
            markPieces(plan.Visible, plan.FirstPiece, plan.Pieces, shownPieces, shift, within, outside);
        };
        auto markOld = [&](std::size_t k, int shift, const SDL_Rect* within, bool outside) {
            const Shown& shown = lastShown[k];
            markPieces(shown.Visible, shown.FirstPiece, shown.Pieces, lastPieces, shift, within, outside);
        };
        const SDL_Rect window{0, 0, outputWidth, outputHeight};
        SDL_Rect moved{0, 0, 0, 0};
        if (dy != 0) {
            // Around what the moved quads show, leaving out slivers (a row showing through the top bar's rounded
            // corners), which would stretch it over the bars; those are drawn again instead.
            constexpr std::int64_t Sliver = 1024;
            auto include = [&moved](const SDL_Rect& r) {
                if (Area(r) >= Sliver) {
                    moved = Union(moved, r);
                }
            };
            for (std::size_t k = 0; k < plans.size(); ++k) {
                const Plan& plan = plans[k];
                if (pairOf[k] == NotPaired || plan.Hash == lastHashes[pairOf[k]]) {
                    continue;
                }
                if (plan.Pieces == 0) {
                    include(plan.Visible);
                }
                for (std::size_t p = 0; p < plan.Pieces; ++p) {
                    include(shownPieces[plan.FirstPiece + p]);
                }
            }
            moved = Intersection(moved, window);
        }
        // The kept pixels of `moved` are copied `dy` down (within it), where its quads now are; what the copy
        // brings no pixels to is drawn again.
        SDL_Rect copied = moved;
        copied.y = std::max(moved.y, moved.y + dy);
        copied.h = moved.h - std::abs(dy);
        if (IsEmpty(copied)) {
            for (std::size_t k = 0; k < plans.size(); ++k) {
                if (pairOf[k] == NotPaired) {
                    markNew(k, 0, nullptr, false);
                }
            }
            for (std::size_t k = 0; k < lastHashes.size(); ++k) {
                if (!oldPaired[k]) {
                    markOld(k, 0, nullptr, false);
                }
            }
        } else {
            scrollDy = dy;
            scrollArea = copied;
            std::vector<SDL_Rect> strip;
            Subtract(moved, copied, strip);
            for (const SDL_Rect& r : strip) {
                dirty.Mark(r);
            }
            for (std::size_t k = 0; k < plans.size(); ++k) {
                const std::size_t j = pairOf[k];
                if (j == NotPaired) {
                    markNew(k, 0, nullptr, false);
                } else if (plans[k].Hash != lastHashes[j]) {
                    // Moved with the copy; outside it, it is drawn again where it shows, and where it showed.
                    markNew(k, 0, &copied, true);
                    markOld(j, 0, &copied, true);
                } else {
                    // Held still: drawn again where the copy went over it, and where the copy brought its old
                    // pixels.
                    markNew(k, 0, &copied, false);
                    markOld(j, dy, &copied, false);
                }
            }
            for (std::size_t k = 0; k < lastHashes.size(); ++k) {
                if (!oldPaired[k]) {
                    markOld(k, 0, nullptr, false);
                    markOld(k, dy, &copied, false);
                }
            }
        }
    }
    lastViewport = screen.Viewport;
    lastHashes.resize(plans.size());
    lastShown.resize(plans.size());
    lastMoved.resize(plans.size());
    lastDestY.resize(plans.size());
    for (std::size_t k = 0; k < plans.size(); ++k) {
        lastHashes[k] = plans[k].Hash;
        lastShown[k] = Shown{plans[k].Visible, plans[k].FirstPiece, plans[k].Pieces};
        lastMoved[k] = plans[k].MovedHash;
        lastDestY[k] = plans[k].Dest.y;
    }
    lastPieces.swap(shownPieces);
}

bool SdlRenderer::ScrollKeptFrame() {
    const SDL_Rect& to = scrollArea;
    const SDL_Rect from{to.x, to.y - scrollDy, to.w, to.h};
    if (drawsInWindow) {
        // The window's surface is the kept frame: its rows are moved in place, once SDL has drawn what it queued.
        SDL_RenderFlush(renderer);
        SDL_Surface* surface = windowSurface;
        if (!surface || SDL_BYTESPERPIXEL(surface->format->format) != 4 ||
            (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
            return false;
        }
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        auto at = [&](int x, int y) { return pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4; };
        // What lies in a changed area is drawn there afresh whatever it holds, so only the rest of each row is
        // moved. The areas are made of whole tiles, so the parts of a row left to move change only from one row of
        // tiles to the next.
        const std::vector<SDL_Rect>& redraw = dirty.Rects();
        int band = -1;
        auto moveRow = [&](int y) {
            const int dest = to.y + y;
            if (dest / DirtyRegion::TileSize != band) {
                band = dest / DirtyRegion::TileSize;
                scrollCuts.clear();
                for (const SDL_Rect& r : redraw) {
                    if (r.y <= dest && dest < r.y + r.h) {
                        scrollCuts.emplace_back(r.x, r.x + r.w);
                    }
                }
                std::sort(scrollCuts.begin(), scrollCuts.end());
                scrollSpans.clear();
                int x = to.x;
                for (const auto& [x0, x1] : scrollCuts) {
                    if (x0 > x) {
                        scrollSpans.emplace_back(x, std::min(x0, to.x + to.w));
                    }
                    x = std::max(x, x1);
                }
                if (x < to.x + to.w) {
                    scrollSpans.emplace_back(x, to.x + to.w);
                }
            }
            for (const auto& [x0, x1] : scrollSpans) {
                if (x1 > x0) {
                    std::memmove(at(x0, dest), at(x0, from.y + y), static_cast<std::size_t>(x1 - x0) * 4);
                }
            }
        };
        // Upwards from the top when the pixels move up, so that no row is overwritten before it is read.
        if (scrollDy < 0) {
            for (int y = 0; y < to.h; ++y) {
                moveRow(y);
            }
        } else {
            for (int y = to.h; y-- > 0;) {
                moveRow(y);
            }
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        return true;
    }
    // A texture cannot be copied into itself: the part goes through a second one.
    int w = 0;
    int h = 0;
    if (scrollTexture) {
        SDL_QueryTexture(scrollTexture.get(), nullptr, nullptr, &w, &h);
    }
    if (!scrollTexture || w != outputWidth || h != outputHeight) {
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_QueryTexture(frameTexture.get(), &format, nullptr, nullptr, nullptr);
        scrollTexture.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight));
        if (!scrollTexture) {
            return false;
        }
        SDL_SetTextureBlendMode(scrollTexture.get(), SDL_BLENDMODE_NONE);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    bool ok = SDL_SetRenderTarget(renderer, scrollTexture.get()) == 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    ok = ok && SDL_RenderCopy(renderer, frameTexture.get(), &from, &to) == 0;
    ok = ok && SDL_SetRenderTarget(renderer, frameTexture.get()) == 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    ok = ok && SDL_RenderCopy(renderer, scrollTexture.get(), &to, &to) == 0;
    SDL_SetRenderTarget(renderer, previous);
    return ok;
}

bool SdlRenderer::CoveredWhole(const SDL_Rect& area) {
    // Every pixel under an opaque quad is painted by the topmost one there (each is drawn at least where no later
    // one covers it), so where the opaque quads leave nothing of the area it need not be cleared first: on a
    // software renderer the clear is a pass over memory as costly as a copy.
    constexpr std::size_t MostPieces = 32;
    areaPieces.assign(1, area);
    for (std::size_t i = coverRects.size(); i-- > 0 && !areaPieces.empty();) {
        const SDL_Rect& cover = coverRects[i];
        if (IsEmpty(Intersection(cover, area))) {
            continue;
        }
        areaNext.clear();
        for (const SDL_Rect& piece : areaPieces) {
            Subtract(piece, cover, areaNext);
        }
        areaPieces.swap(areaNext);
        if (areaPieces.size() > MostPieces) {
            return false;
        }
    }
    return areaPieces.empty();
}

void SdlRenderer::DrawArea(const SDL_Rect& area, bool whole) {
    std::size_t next = 0;
    SDL_RenderSetClipRect(renderer, &area);
    if (!layers.empty() && LayerShows(layers.front()) && layers.front().First == 0) {
        CopyLayer(layers.front(), area);
        next = layers.front().Last;
    } else if (!CoveredWhole(area)) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        if (whole) {
            SDL_RenderClear(renderer);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, &area);
        }
    }
    for (const Layer& layer : layers) {
        if (!LayerShows(layer) || layer.First < next) {
            continue;
        }
        DrawRange(next, layer.First, area, true);
        SDL_RenderSetClipRect(renderer, &area);
        CopyLayer(layer, area);
        next = layer.Last;
    }
    DrawRange(next, plans.size(), area, true);
}

void SdlRenderer::DrawRange(std::size_t first, std::size_t last, const SDL_Rect& area, bool hide) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (hide && visibleRects.size() == plans.size()) {
        // Every changed area is a pass over the commands, most of which lie elsewhere: their visible parts are
        // looked at in a packed copy, which stays in the cache from one area to the next.
        const int right = area.x + area.w;
        const int bottom = area.y + area.h;
        for (std::size_t i = first; i < last && i < plans.size(); ++i) {
            const SDL_Rect& v = visibleRects[i];
            if (v.y >= bottom || v.y + v.h <= area.y || v.x >= right || v.x + v.w <= area.x || v.w <= 0 || v.h <= 0) {
                continue;
            }
            DrawPlanned(i, Intersection(v, area));
        }
        return;
    }
    for (std::size_t i = first; i < last && i < plans.size(); ++i) {
        const Plan& plan = plans[i];
        const SDL_Rect clip = Intersection(hide ? plan.Visible : plan.Bounds, area);
        if (IsEmpty(clip)) {
            continue;
        }
        DrawPlanned(i, clip);
    }
}

void SdlRenderer::DrawPlanned(std::size_t index, const SDL_Rect& clip) {
    const DrawCommand& cmd = current->Commands[index];
    const Plan& plan = plans[index];
    if (direct && DrawDirect(index, clip)) {
        return;
    }
    if (directOnly) {
        directFailed = true; // SDL would draw it elsewhere
        return;
    }
    // SDL draws within its clip rectangle; those drawn straight into the window's surface cut themselves.
    SDL_RenderSetClipRect(renderer, &clip);
    switch (cmd.Type) {
    case DrawCommandType::Quad: {
        const SDL_Color c = plan.Color;
        if (!plan.Source) {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            if (c.a == 255) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            }
            SDL_RenderFillRect(renderer, &plan.Dest);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        SDL_Texture* source = plan.Source;
        const SDL_Rect* part = plan.WholeSource ? nullptr : &plan.Src;
        SDL_Color tint = c;
        const bool scaledHere = !plan.WholeSource && (plan.Src.w != plan.Dest.w || plan.Src.h != plan.Dest.h);
        if (scaledHere && plan.SpriteData && !Holds(clip, plan.Dest)) {
            // SDL scales a clipped copy from the matching part of the source, in whole source pixels: an enlarged
            // part loses its proportions, or vanishes when that part is under a pixel wide. So the whole size is
            // scaled first, and the copy clipped.
            if (SDL_Texture* copy = ScaledFor(*plan.SpriteData, plan.Source, plan.Src, plan.Dest.w, plan.Dest.h, c,
                                              plan.Opaque, true)) {
                source = copy;
                part = nullptr;
                tint = SDL_Color{255, 255, 255, c.a};
            }
            SDL_RenderSetClipRect(renderer, &clip);
        }
        SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(source, tint.a);
        SDL_SetTextureBlendMode(source, plan.Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, source, part, &plan.Dest);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        return;
    }
    case DrawCommandType::Triangles:
        if (plan.WholeSource) {
            SDL_RenderCopy(renderer, plan.Source, nullptr, &plan.Dest);
            return;
        }
        if (DrawTrianglesCopied(index)) {
            return;
        }
        if (plan.Source) {
            SDL_SetTextureColorMod(plan.Source, 255, 255, 255);
            SDL_SetTextureAlphaMod(plan.Source, 255);
        }
        SDL_RenderGeometry(renderer, plan.Source, vertices.data() + plan.Extra, static_cast<int>(plan.Count), nullptr,
                           0);
        return;
    case DrawCommandType::Text: {
        const TextPlan& text = textPlans[plan.Extra];
        // Faded pieces take scratch textures in turn, filled the first time the command is drawn this frame.
        int& first = scratchOf[index];
        const bool fill = first < 0;
        if (fill) {
            first = static_cast<int>(scratchUsed);
        }
        std::size_t slot = static_cast<std::size_t>(first);
        for (const TextPiece& piece : text.Pieces) {
            const std::uint32_t rgb = (static_cast<std::uint32_t>(piece.Color.r) << 16) |
                                      (static_cast<std::uint32_t>(piece.Color.g) << 8) | piece.Color.b;
            const bool fades = piece.Color.a < 255 && text.Rotation == 0.0;
            const TextCache::Entry* e = texts.Get(piece.Text, text.PixelSize, rgb, text.Bold, text.Font, fades);
            if (!e) {
                continue;
            }
            if (fades && e->Pixels) {
                SDL_Texture* faded = FadedText(*e, piece.Color.a, slot++, fill);
                if (faded) {
                    const SDL_Rect part{0, 0, e->Width, e->Height};
                    SDL_SetTextureAlphaMod(faded, 255);
                    SDL_RenderCopyF(renderer, faded, &part, &piece.Dest);
                    continue;
                }
            }
            SDL_SetTextureAlphaMod(e->Texture.get(), piece.Color.a);
            if (text.Rotation == 0.0) {
                SDL_RenderCopyF(renderer, e->Texture.get(), nullptr, &piece.Dest);
            } else {
                SDL_RenderCopyExF(renderer, e->Texture.get(), nullptr, &piece.Dest, text.Rotation, nullptr,
                                  SDL_FLIP_NONE);
            }
        }
        if (text.Caret) {
            const SDL_Color c = text.CaretColor;
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &text.CaretRect);
        }
        return;
    }
    }
}

bool SdlRenderer::DrawDirect(std::size_t index, const SDL_Rect& clip) {
    const DrawCommand& cmd = current->Commands[index];
    const Plan& plan = plans[index];
    switch (cmd.Type) {
    case DrawCommandType::Quad:
        if (!plan.Source) {
            SDL_RenderFlush(renderer);
            SurfaceBlend::Fill(direct, plan.Dest, clip, plan.Color, false);
            return true;
        }
        // A scaled copy holds the tint already but for its alpha.
        return plan.WholeSource && (plan.Color.r & plan.Color.g & plan.Color.b) == 255 &&
               DrawCopyDirect(plan.SourcePixels, plan.Dest, clip, plan.Color.a, plan.Opaque && plan.Color.a == 255);
    case DrawCommandType::Triangles: {
        if (plan.SourcePixels) {
            // Kept drawn as its pixels, in a box of its size.
            return DrawCopyDirect(plan.SourcePixels, plan.Dest, clip, 255, false);
        }
        // Turned triangles not kept as a copy: drawn on the CPU once a frame, however many changed areas they lie
        // in, and blended from there. A frame's share of such pixels is bounded; past it they go the other way.
        constexpr std::size_t MostPixels = 4 * 1024 * 1024;
        constexpr std::int64_t LargestBox = 1024 * 1024;
        const SDL_Rect& box = plan.Dest;
        if (plan.WholeSource || IsEmpty(box) || Area(box) > LargestBox || (plan.Source && !plan.SpriteData)) {
            return false;
        }
        std::size_t& at = directAt[index];
        if (at == NoPixels) {
            const std::size_t end = directPixels.size();
            if (end + static_cast<std::size_t>(Area(box)) > MostPixels || !RasterizeInto(plan, box, directPixels)) {
                return false;
            }
            at = end;
        }
        SDL_RenderFlush(renderer);
        SurfaceBlend::Blend(direct, directPixels.data() + at, box.w, box.h, box.w, SDL_Point{box.x, box.y}, clip, 255);
        return true;
    }
    case DrawCommandType::Text: {
        const TextPlan& text = textPlans[plan.Extra];
        if (text.Rotation != 0.0 || text.Caret) {
            return false;
        }
        bool flushed = false;
        for (const TextPiece& piece : text.Pieces) {
            const std::uint32_t rgb = (static_cast<std::uint32_t>(piece.Color.r) << 16) |
                                      (static_cast<std::uint32_t>(piece.Color.g) << 8) | piece.Color.b;
            const TextCache::Entry* e = texts.Get(piece.Text, text.PixelSize, rgb, text.Bold, text.Font, true, false);
            if (!e) {
                continue;
            }
            if (!flushed) {
                SDL_RenderFlush(renderer);
                flushed = true;
            }
            // Placed as SDL places a copy at a rectangle of floats: its corner cut to whole pixels toward zero.
            const SDL_Point at{static_cast<int>(piece.Dest.x), static_cast<int>(piece.Dest.y)};
            const SDL_Surface* px = e->Pixels.get();
            if (px && px->w == e->Width && px->h == e->Height && px->pitch % 4 == 0 &&
                static_cast<int>(piece.Dest.w) == e->Width && static_cast<int>(piece.Dest.h) == e->Height) {
                SurfaceBlend::Blend(direct, static_cast<const std::uint32_t*>(px->pixels), px->w, px->h, px->pitch / 4,
                                    at, clip, piece.Color.a);
            } else if (const TextCache::Entry* drawn =
                           texts.Get(piece.Text, text.PixelSize, rgb, text.Bold, text.Font, false, true)) {
                SDL_RenderSetClipRect(renderer, &clip);
                SDL_SetTextureAlphaMod(drawn->Texture.get(), piece.Color.a);
                SDL_RenderCopyF(renderer, drawn->Texture.get(), nullptr, &piece.Dest);
                flushed = false;
            }
        }
        return true;
    }
    }
    return false;
}

bool SdlRenderer::DrawCopyDirect(const CopyPixels* kept, const SDL_Rect& dest, const SDL_Rect& clip, Uint8 alpha,
                                 bool opaque) {
    if (!kept || kept->Pixels.size() != static_cast<std::size_t>(Area(dest))) {
        return false;
    }
    // An opaque copy goes in as it is, or (into a layer with alpha) with its alpha made full, as SDL converts it.
    const bool widen =
        opaque && kept->Format == SDL_PIXELFORMAT_RGB888 && direct->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (opaque ? kept->Format != direct->format->format && !widen : kept->Format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    SDL_RenderFlush(renderer);
    if (!opaque) {
        SurfaceBlend::Blend(direct, kept->Pixels.data(), dest.w, dest.h, dest.w, SDL_Point{dest.x, dest.y}, clip,
                            alpha);
        return true;
    }
    // Without blending, in the window's own format: SDL's copy is a copy of memory, row by row.
    const SDL_Rect r = Intersection(Intersection(dest, clip), SDL_Rect{0, 0, direct->w, direct->h});
    for (int y = r.y; y < r.y + r.h; ++y) {
        const std::uint32_t* in =
            kept->Pixels.data() + static_cast<std::ptrdiff_t>(y - dest.y) * dest.w + (r.x - dest.x);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(direct->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * direct->pitch) +
                    r.x;
        if (widen) {
            for (int x = 0; x < r.w; ++x) {
                out[x] = in[x] | 0xFF000000u;
            }
        } else {
            std::memcpy(out, in, static_cast<std::size_t>(r.w) * 4);
        }
    }
    return true;
}

void SdlRenderer::KeysOf(const DrawList& list, std::vector<std::uint64_t>& out) const {
    out.clear();
    for (std::size_t i = 0; i < list.Commands.size() && i < plans.size(); ++i) {
        const DrawCommand& cmd = list.Commands[i];
        // Only plain quads: anything clipped, turned or written is where the moving part of the frame starts.
        if (cmd.Type != DrawCommandType::Quad || cmd.Clip) {
            break;
        }
        out.push_back(plans[i].Hash);
    }
}

void SdlRenderer::PrepareLayers(const DrawList& list, const ScreenInfo& screen) {
    // Below this many quads a cached copy saves less than it costs; more layers than this cost more memory than
    // they save time.
    constexpr std::size_t MinimumCommands = 4;
    constexpr std::size_t MaximumLayers = 3;
    std::vector<std::uint64_t>& keys = layerKeys;
    KeysOf(list, keys);
    // Held still for a few frames: a layer costs a whole frame's drawing, and the column, which scrolls every few
    // frames while blocks break fast, only pays that back once it rests a while (the kept frame and the scrolling
    // copy cover the frames in between).
    constexpr int StillFrames = 8;
    std::vector<int> same(keys.size(), 0);
    for (std::size_t i = 0; i < keys.size() && i < lastKeys.size(); ++i) {
        same[i] = keys[i] == lastKeys[i] ? (i < lastSame.size() ? lastSame[i] : 0) + 1 : 0;
    }
    std::vector<bool> still(keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        still[i] = same[i] >= StillFrames;
    }
    lastSame = same;
    lastKeys = keys;

    if (outputWidth != backdropWidth || outputHeight != backdropHeight || !(screen.Viewport == backdropViewport)) {
        layers.clear();
        backdropWidth = outputWidth;
        backdropHeight = outputHeight;
        backdropViewport = screen.Viewport;
    }

    // The runs of this frame that held still long enough to be worth a layer.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < keys.size() && runs.size() < MaximumLayers;) {
        if (!still[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < keys.size() && still[j]) {
            ++j;
        }
        if (j - i >= MinimumCommands) {
            runs.emplace_back(i, j);
        }
        i = j;
    }

    std::vector<Layer> next;
    backdropUsed = 0;
    for (Layer& layer : layers) {
        layer.Valid = layer.Last <= keys.size() && std::equal(layer.Keys.begin(), layer.Keys.end(),
                                                              keys.begin() + static_cast<std::ptrdiff_t>(layer.First));
        if (layer.Valid) {
            next.push_back(std::move(layer));
        }
    }
    for (const auto& [first, last] : runs) {
        const bool covered = std::any_of(next.begin(), next.end(), [first = first, last = last](const Layer& l) {
            return l.First < last && first < l.Last;
        });
        if (covered || next.size() >= MaximumLayers) {
            continue;
        }
        Layer layer;
        layer.First = first;
        layer.Last = last;
        layer.Keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(first),
                          keys.begin() + static_cast<std::ptrdiff_t>(last));
        if (BuildLayer(layer)) {
            next.push_back(std::move(layer));
        }
    }
    std::sort(next.begin(), next.end(), [](const Layer& a, const Layer& b) { return a.First < b.First; });
    layers = std::move(next);
    for (const Layer& layer : layers) {
        backdropUsed += layer.Last - layer.First;
    }
}

bool SdlRenderer::BuildLayer(Layer& layer) {
    // The first layer starts the frame and replaces the clear, so it is opaque, and in the frame's own format so
    // that what is blended into it comes out as blended into the frame; a later one lies over what is drawn before
    // it and keeps its transparent parts.
    const bool opaque = layer.First == 0;
    layer.Pixels.reset();
    if (BuildLayerInPixels(layer, opaque)) {
        layer.Texture.reset();
        layer.Valid = true;
        ++backdropBuilds;
        return true;
    }
    const Uint32 format = opaque ? FrameFormat() : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    layer.Texture.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, backdropWidth, backdropHeight));
    if (!layer.Texture && format != SDL_PIXELFORMAT_ARGB8888) {
        layer.Texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                              backdropWidth, backdropHeight));
    }
    if (!layer.Texture || SDL_SetRenderTarget(renderer, layer.Texture.get()) != 0) {
        return false;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, opaque ? 255 : 0);
    SDL_RenderClear(renderer);
    DrawRange(layer.First, layer.Last, SDL_Rect{0, 0, backdropWidth, backdropHeight}, false);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(layer.Texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    layer.Valid = true;
    ++backdropBuilds;
    return true;
}

bool SdlRenderer::BuildLayerInPixels(Layer& layer, bool opaque) {
    // For the window's surface a layer is drawn as pixels, in the surface's format (opaque) or ARGB8888, with the
    // loops that draw into the surface, and put into it the same way: only while every quad of it can be drawn so;
    // otherwise it is a texture drawn by SDL.
    if (!KeepsCopyPixels() || !SurfaceBlend::Supports(windowSurface)) {
        return false;
    }
    const Uint32 format = opaque ? windowSurface->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SdlSurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, backdropWidth, backdropHeight, 32, format));
    if (!pixels || !SurfaceBlend::Supports(pixels.get()) || pixels->pitch != backdropWidth * 4) {
        return false;
    }
    const SDL_Rect all{0, 0, backdropWidth, backdropHeight};
    SurfaceBlend::Fill(pixels.get(), all, all, SDL_Color{0, 0, 0, static_cast<Uint8>(opaque ? 255 : 0)}, true);
    SDL_Surface* window = direct;
    direct = pixels.get();
    directOnly = true;
    directFailed = false;
    DrawRange(layer.First, layer.Last, all, false);
    directOnly = false;
    direct = window;
    if (directFailed) {
        return false;
    }
    layer.Pixels = std::move(pixels);
    return true;
}

bool SdlRenderer::LayerShows(const Layer& layer) const {
    if (!layer.Valid) {
        return false;
    }
    if (!layer.Pixels) {
        return layer.Texture != nullptr;
    }
    // Pixels are put only into the surface they were drawn for.
    return direct && direct->w == layer.Pixels->w && direct->h == layer.Pixels->h &&
           (layer.Pixels->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            layer.Pixels->format->format == direct->format->format);
}

void SdlRenderer::CopyLayer(const Layer& layer, const SDL_Rect& area) {
    if (!layer.Pixels) {
        SDL_RenderCopy(renderer, layer.Texture.get(), nullptr, nullptr);
        return;
    }
    SDL_RenderFlush(renderer);
    const SDL_Surface* from = layer.Pixels.get();
    const auto* source = static_cast<const std::uint32_t*>(from->pixels);
    if (from->format->format != direct->format->format) {
        SurfaceBlend::Blend(direct, source, from->w, from->h, from->w, SDL_Point{0, 0}, area, 255);
        return;
    }
    const SDL_Rect r = Intersection(area, SDL_Rect{0, 0, from->w, from->h});
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(direct->pixels) + static_cast<std::ptrdiff_t>(y) * direct->pitch +
                        static_cast<std::ptrdiff_t>(r.x) * 4,
                    source + static_cast<std::ptrdiff_t>(y) * from->w + r.x, static_cast<std::size_t>(r.w) * 4);
    }
}

SDL_Texture* SdlRenderer::ScaledFor(const Sprite& sprite, SDL_Texture* full, const SDL_Rect& src, int w, int h,
                                    SDL_Color tint, bool opaque, bool now, const CopyPixels** pixels) {
    // Copies are made only for sizes that come back (a figure standing still, a row), not for every step of a
    // sprite growing or shrinking; and never huge ones (a tall wall of lava is still fine).
    constexpr std::int64_t LargestCopy = 2048 * 1024;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || static_cast<std::int64_t>(w) * h > LargestCopy) {
        return nullptr;
    }
    const std::uint32_t rgb =
        (static_cast<std::uint32_t>(tint.r) << 16) | (static_cast<std::uint32_t>(tint.g) << 8) | tint.b;
    Digest d;
    d.Text(sprite.Name);
    d.Value(sprite.Version);
    d.Value(src);
    d.Value(w);
    d.Value(h);
    d.Value(rgb);
    d.Value(opaque);
    ScaledCopy& copy = scaled[d.Result()];
    copy.LastFrame = frame;
    if (copy.Texture) {
        lastScaled = &copy;
        if (pixels) {
            *pixels = copy.Kept.Pixels.empty() ? nullptr : &copy.Kept;
        }
        return copy.Texture.get();
    }
    if (++copy.Uses < 3 && !now) {
        return nullptr;
    }
    // Scaled first and tinted after, in two steps, as drawing the sprite with its tint does: so the copy holds the
    // very pixels the tinted draw would make.
    // An opaque part is kept in the frame's own format, so that copying it in is a plain copy of memory rather than
    // a conversion pixel by pixel; it has no alpha to lose.
    const Uint32 format = opaque ? FrameFormat() : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    auto target = [this, format](int tw, int th) {
        SdlTexturePtr t(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, tw, th));
        if (!t && format != SDL_PIXELFORMAT_ARGB8888) {
            t.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th));
        }
        if (t && SDL_SetRenderTarget(renderer, t.get()) == 0) {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            return t;
        }
        return SdlTexturePtr{};
    };
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SdlTexturePtr texture = target(w, h);
    if (!texture) {
        SDL_SetRenderTarget(renderer, previous);
        return nullptr;
    }
    SDL_SetTextureColorMod(full, 255, 255, 255);
    SDL_SetTextureAlphaMod(full, 255);
    SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, full, &src, nullptr);
    SDL_SetTextureBlendMode(full, SDL_BLENDMODE_BLEND);
    if (rgb != 0xFFFFFFu) {
        SdlTexturePtr tinted = target(w, h);
        if (!tinted) {
            SDL_SetRenderTarget(renderer, previous);
            return nullptr;
        }
        SDL_SetTextureColorMod(texture.get(), tint.r, tint.g, tint.b);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture.get(), nullptr, nullptr);
        texture = std::move(tinted);
    }
    if (KeepsCopyPixels()) {
        // Read back once, so that the copy can be put into the window's surface without SDL.
        Uint32 made = SDL_PIXELFORMAT_UNKNOWN;
        SDL_QueryTexture(texture.get(), &made, nullptr, nullptr, nullptr);
        copy.Kept.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        copy.Kept.Format = made;
        if (SDL_RenderReadPixels(renderer, nullptr, made, copy.Kept.Pixels.data(), w * 4) != 0) {
            copy.Kept = CopyPixels{};
        }
    }
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    copy.Texture = std::move(texture);
    lastScaled = &copy;
    if (pixels) {
        *pixels = copy.Kept.Pixels.empty() ? nullptr : &copy.Kept;
    }
    return copy.Texture.get();
}

} // namespace engine
