#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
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

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::size_t textCacheEntries)
    : renderer(renderer), texts(renderer, fonts, textCacheEntries) {}

SDL_Texture* SdlRenderer::TextureFor(const Sprite& sprite) {
    auto it = sprites.find(sprite.Name);
    if (it != sprites.end() && it->second.Version == sprite.Version) {
        return it->second.Texture.get();
    }
    if (it == sprites.end()) {
        it = sprites.emplace(sprite.Name, SpriteTexture{}).first;
    }
    SpriteTexture& t = it->second;
    if (!t.Texture || t.Width != sprite.Width || t.Height != sprite.Height) {
        t.Texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite.Width, sprite.Height));
        if (!t.Texture) {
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
    return t.Texture.get();
}

void SdlRenderer::Prune(const SpriteAtlas& atlas) {
    if (atlas.Revision() == atlasRevision) {
        return;
    }
    atlasRevision = atlas.Revision();
    for (auto it = sprites.begin(); it != sprites.end();) {
        it = atlas.Contains(it->first) ? std::next(it) : sprites.erase(it);
    }
}

bool SdlRenderer::SetClip(const DrawCommand& cmd, const ScreenInfo& screen) {
    Rect area = screen.Viewport;
    if (cmd.Clip) {
        area = area.Intersect(screen.ReferenceToWindow(*cmd.Clip));
    }
    int x0 = static_cast<int>(std::floor(area.X));
    int y0 = static_cast<int>(std::floor(area.Y));
    int x1 = static_cast<int>(std::ceil(area.Right()));
    int y1 = static_cast<int>(std::ceil(area.Bottom()));
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer, &clip);
    return true;
}

void SdlRenderer::Render(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen) {
    Prune(atlas);
    ++frame;
    const std::size_t leading = PrepareLayers(list, atlas, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    std::size_t next = 0;
    if (!layers.empty() && layers.front().Valid && layers.front().First == 0) {
        SDL_RenderCopy(renderer, layers.front().Texture.get(), nullptr, nullptr);
        next = layers.front().Last;
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (const Layer& layer : layers) {
        if (!layer.Valid || layer.First < next) {
            continue;
        }
        DrawRange(list, next, layer.First, atlas, screen);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, layer.Texture.get(), nullptr, nullptr);
        next = layer.Last;
    }
    (void)leading;
    DrawRange(list, next, list.Commands.size(), atlas, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Scaled copies not used for a few seconds are given up.
    for (auto it = scaled.begin(); it != scaled.end();) {
        it = frame - it->second.LastFrame > 300 ? scaled.erase(it) : std::next(it);
    }
}

void SdlRenderer::DrawRange(const DrawList& list, std::size_t first, std::size_t last, const SpriteAtlas& atlas,
                            const ScreenInfo& screen) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (std::size_t i = first; i < last; ++i) {
        const DrawCommand& cmd = list.Commands[i];
        if (!SetClip(cmd, screen)) {
            continue;
        }
        switch (cmd.Type) {
        case DrawCommandType::Quad:
            DrawQuad(cmd, atlas, screen);
            break;
        case DrawCommandType::Triangles:
            DrawTriangles(cmd, atlas, screen);
            break;
        case DrawCommandType::Text:
            DrawText(cmd, screen);
            break;
        }
    }
}

void SdlRenderer::KeysOf(const DrawList& list, const SpriteAtlas& atlas, std::vector<QuadKey>& out) const {
    out.clear();
    for (const DrawCommand& cmd : list.Commands) {
        // Only plain quads: anything clipped, turned or written is where the moving part of the frame starts.
        if (cmd.Type != DrawCommandType::Quad || cmd.Clip) {
            break;
        }
        const Sprite* sprite = cmd.Sprite.empty() ? nullptr : atlas.Find(cmd.Sprite);
        out.push_back(QuadKey{cmd.Dest, cmd.Tint, cmd.Uv, cmd.Sprite, sprite ? sprite->Version : 0});
    }
}

std::size_t SdlRenderer::PrepareLayers(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen) {
    // Below this many quads a cached copy saves less than it costs; more layers than this cost more memory than
    // they save time.
    constexpr std::size_t MinimumCommands = 4;
    constexpr std::size_t MaximumLayers = 3;
    std::vector<QuadKey> keys;
    KeysOf(list, atlas, keys);
    std::vector<bool> same(keys.size(), false);
    for (std::size_t i = 0; i < keys.size() && i < lastKeys.size(); ++i) {
        same[i] = keys[i] == lastKeys[i];
    }
    // Held still over the last two frames.
    std::vector<bool> still(keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        still[i] = same[i] && i < lastSame.size() && lastSame[i];
    }
    lastSame = same;
    lastKeys = keys;

    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w != backdropWidth || h != backdropHeight || !(screen.Viewport == backdropViewport)) {
        layers.clear();
        backdropWidth = w;
        backdropHeight = h;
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
        if (BuildLayer(layer, list, atlas, screen)) {
            next.push_back(std::move(layer));
        }
    }
    std::sort(next.begin(), next.end(), [](const Layer& a, const Layer& b) { return a.First < b.First; });
    layers = std::move(next);
    for (const Layer& layer : layers) {
        backdropUsed += layer.Last - layer.First;
    }
    return keys.size();
}

bool SdlRenderer::BuildLayer(Layer& layer, const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen) {
    layer.Texture.reset(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, backdropWidth, backdropHeight));
    if (!layer.Texture || SDL_SetRenderTarget(renderer, layer.Texture.get()) != 0) {
        return false;
    }
    // The first layer starts the frame and replaces the clear, so it is opaque; a later one lies over what is
    // drawn before it and keeps its transparent parts.
    const bool opaque = layer.First == 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, opaque ? 255 : 0);
    SDL_RenderClear(renderer);
    DrawRange(list, layer.First, layer.Last, atlas, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(layer.Texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    layer.Valid = true;
    ++backdropBuilds;
    return true;
}

SDL_Texture* SdlRenderer::ScaledFor(const Sprite& sprite, SDL_Texture* full, const SDL_Rect& src, int w, int h) {
    // Copies are made only for sizes that come back (a figure standing still, a row), not for every step of a
    // sprite growing or shrinking; and never huge ones.
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) {
        return nullptr;
    }
    ScaledCopy& copy = scaled[ScaledKey{sprite.Name, sprite.Version, src.x, src.y, src.w, src.h, w, h}];
    copy.LastFrame = frame;
    if (copy.Texture) {
        return copy.Texture.get();
    }
    if (++copy.Uses < 3) {
        return nullptr;
    }
    SdlTexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!texture) {
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture.get()) != 0) {
        return nullptr;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(full, 255, 255, 255);
    SDL_SetTextureAlphaMod(full, 255);
    SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, full, &src, nullptr);
    SDL_SetTextureBlendMode(full, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    copy.Texture = std::move(texture);
    return copy.Texture.get();
}

void SdlRenderer::DrawQuad(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen) {
    SDL_FRect dst = ToWindow(cmd.Dest, screen);
    SDL_Color c = ToSdl(cmd.Tint);
    const Sprite* sprite = cmd.Sprite.empty() ? nullptr : atlas.Find(cmd.Sprite);
    SDL_Texture* tex = sprite ? TextureFor(*sprite) : nullptr;
    if (!tex) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        if (c.a == 255) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        }
        SDL_RenderFillRectF(renderer, &dst);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_Rect src{static_cast<int>(std::nearbyint(cmd.Uv.X * sprite->Width)),
                 static_cast<int>(std::nearbyint(cmd.Uv.Y * sprite->Height)),
                 static_cast<int>(std::nearbyint(cmd.Uv.Width * sprite->Width)),
                 static_cast<int>(std::nearbyint(cmd.Uv.Height * sprite->Height))};
    if (src.w <= 0 || src.h <= 0) {
        return;
    }
    const bool opaque = sprites.find(sprite->Name)->second.Opaque && c.a == 255;
    // The copy is drawn at whole pixels, where SDL would put the scaled sprite too.
    const int x = static_cast<int>(std::nearbyint(dst.x));
    const int y = static_cast<int>(std::nearbyint(dst.y));
    const int w = static_cast<int>(std::nearbyint(dst.x + dst.w)) - x;
    const int h = static_cast<int>(std::nearbyint(dst.y + dst.h)) - y;
    SDL_Texture* source = tex;
    const SDL_Rect* part = &src;
    if ((w != src.w || h != src.h) && (source = ScaledFor(*sprite, tex, src, w, h)) != nullptr) {
        part = nullptr;
    } else {
        source = tex;
    }
    SDL_SetTextureColorMod(source, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(source, c.a);
    SDL_SetTextureBlendMode(source, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (part) {
        SDL_RenderCopyF(renderer, source, part, &dst);
    } else {
        const SDL_Rect whole{x, y, w, h};
        SDL_RenderCopy(renderer, source, nullptr, &whole);
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTriangles(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen) {
    if (cmd.Vertices.size() < 3) {
        return;
    }
    const Sprite* sprite = cmd.Sprite.empty() ? nullptr : atlas.Find(cmd.Sprite);
    SDL_Texture* tex = sprite ? TextureFor(*sprite) : nullptr;
    SDL_Color c = ToSdl(cmd.Tint);
    std::vector<SDL_Vertex> v;
    v.reserve(cmd.Vertices.size());
    for (const auto& in : cmd.Vertices) {
        Vector2 p = screen.ReferenceToWindow(in.Position);
        v.push_back(SDL_Vertex{SDL_FPoint{p.X, p.Y}, c, SDL_FPoint{in.Uv.X, in.Uv.Y}});
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer, tex, v.data(), static_cast<int>(v.size() - v.size() % 3), nullptr, 0);
}

void SdlRenderer::DrawText(const DrawCommand& cmd, const ScreenInfo& screen) {
    int pixelSize = std::max(1, static_cast<int>(std::nearbyint(cmd.FontSize * screen.Scale)));
    TTF_Font* font = fonts.Get(pixelSize, cmd.Bold, cmd.Font);
    if (!font) {
        return;
    }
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
    // The fonts draw a tab as a missing glyph; it stands for a wide gap.
    std::vector<TextRun> runs = cmd.Runs;
    for (TextRun& run : runs) {
        for (std::size_t at = run.Text.find('\t'); at != std::string::npos; at = run.Text.find('\t', at + 4)) {
            run.Text.replace(at, 1, "    ");
        }
    }
    // Laying out measures every word with the font, which costs more than drawing the cached pieces; most texts
    // are the same from frame to frame, so their layouts are kept.
    std::string key = std::to_string(pixelSize) + (cmd.Bold ? "b" : "r") +
                      std::to_string(static_cast<int>(cmd.Font)) + std::to_string(params.BoxWidth) + "x" +
                      std::to_string(params.BoxHeight) + "/" + std::to_string(params.LineHeight) + "/" +
                      std::to_string(static_cast<int>(params.Alignment)) +
                      std::to_string(static_cast<int>(params.HorizontalOverflow)) +
                      std::to_string(static_cast<int>(params.VerticalOverflow));
    for (const TextRun& run : runs) {
        const SDL_Color rc = ToSdl(run.Color);
        key += '\x1f';
        key.append(reinterpret_cast<const char*>(&rc), sizeof rc);
        key += run.Text;
    }
    auto kept = layouts.find(key);
    if (kept == layouts.end()) {
        if (layouts.size() >= MaxLayouts) {
            layouts.clear();
        }
        kept = layouts.emplace(std::move(key), TextLayout::Layout(runs, params, measure)).first;
    }
    TextLayout::Result layout = kept->second;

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
    float ascentGap = (params.LineHeight - static_cast<float>(TTF_FontHeight(font))) * 0.5f;
    for (const auto& line : layout.Lines) {
        for (const auto& seg : line.Segments) {
            SDL_Color c = ToSdl(seg.Color);
            if (c.a == 0) {
                continue;
            }
            std::uint32_t rgb = (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
            const TextCache::Entry* e = texts.Get(seg.Text, pixelSize, rgb, cmd.Bold, cmd.Font);
            if (!e) {
                continue;
            }
            SDL_FRect dst = place(box.X + seg.X, box.Y + line.Y + ascentGap, static_cast<float>(e->Width),
                                  static_cast<float>(e->Height));
            SDL_SetTextureAlphaMod(e->Texture.get(), c.a);
            if (cmd.Rotation == 0.0f) {
                SDL_RenderCopyF(renderer, e->Texture.get(), nullptr, &dst);
            } else {
                SDL_RenderCopyExF(renderer, e->Texture.get(), nullptr, &dst, cmd.Rotation, nullptr, SDL_FLIP_NONE);
            }
        }
    }
    std::size_t caretLine = 0;
    float caretX = 0.0f;
    if (cmd.CaretByte >= 0) {
        if (layout.Lines.empty()) {
            // An empty field still shows where typing goes.
            TextLayout::Line empty;
            empty.X = params.BoxWidth * (static_cast<int>(cmd.Alignment) % 3) * 0.5f;
            empty.Y = (params.BoxHeight - params.LineHeight) * (static_cast<int>(cmd.Alignment) / 3) * 0.5f;
            layout.Lines.push_back(empty);
        }
        if (TextLayout::CaretPosition(layout, static_cast<std::size_t>(cmd.CaretByte), measure, caretLine, caretX)) {
            SDL_Color c = ToSdl(cmd.Tint);
            float width = std::max(1.0f, std::round(pixelSize / 14.0f));
            float height = static_cast<float>(TTF_FontHeight(font));
            SDL_FRect r = place(box.X + caretX, box.Y + layout.Lines[caretLine].Y + ascentGap, width, height);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &r);
        }
    }
}

} // namespace engine
