#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextLayout.h"
#include "engine/ui/DrawCommand.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

// Executes draw lists on an SDL renderer. Sprites are uploaded on first use and again when their version
// changes; text is laid out at the window's pixel size and its pieces cached (TextCache).
//
// Most of a frame's pixels do not change from one frame to the next, and on a software renderer scaling and
// blending them is nearly all the cost. So:
// - runs of the leading quads that stayed the same over two frames (the mine fill, the rock rows and what lies
//   on them) are drawn once into a texture the size of the window, already tinted (opaque for the run that
//   starts the frame), and that texture is copied in their place until one of them changes; what moves between
//   them (the scrolling lava) is still drawn every frame in its place;
// - a sprite drawn at the same size frame after frame is scaled once and then copied without scaling;
// - opaque sprites and fills are drawn without blending.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::size_t textCacheEntries);

    // Clears the window (letterbox bars black) and draws the list into the canvas viewport.
    void Render(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen);

    FontLibrary& Fonts() { return fonts; }
    const TextCache& Texts() const { return texts; }
    std::size_t SpriteTextures() const { return sprites.size(); }
    std::uint64_t SpriteUploads() const { return uploads; }
    // Commands the last frame took from cached layers, and how often a layer was drawn afresh.
    std::size_t BackdropCommands() const { return backdropUsed; }
    std::uint64_t BackdropBuilds() const { return backdropBuilds; }
    std::size_t ScaledCopies() const { return scaled.size(); }

private:
    struct SpriteTexture {
        SdlTexturePtr Texture;
        int Width = 0;
        int Height = 0;
        std::uint64_t Version = 0;
        bool Opaque = false; // every pixel has full alpha
    };
    // What makes two frames' quads draw the same pixels.
    struct QuadKey {
        Rect Dest;
        Color Tint;
        Rect Uv;
        std::string Sprite;
        std::uint64_t Version = 0;
        friend bool operator==(const QuadKey&, const QuadKey&) = default;
    };
    // A sprite part scaled to one size in window pixels.
    struct ScaledKey {
        std::string Sprite;
        std::uint64_t Version = 0;
        int SrcX = 0, SrcY = 0, SrcW = 0, SrcH = 0, W = 0, H = 0;
        friend auto operator<=>(const ScaledKey&, const ScaledKey&) = default;
    };
    struct ScaledCopy {
        SdlTexturePtr Texture;
        std::uint64_t LastFrame = 0;
        int Uses = 0;
    };
    void DrawRange(const DrawList& list, std::size_t first, std::size_t last, const SpriteAtlas& atlas,
                   const ScreenInfo& screen);
    // A run of commands [First, Last) drawn once into a window-size texture.
    struct Layer {
        std::size_t First = 0;
        std::size_t Last = 0;
        std::vector<QuadKey> Keys;
        SdlTexturePtr Texture;
        bool Valid = false; // holds this frame's commands
    };
    // Brings the layers up to this frame: keeps those still right, builds those due; the leading quads count.
    std::size_t PrepareLayers(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen);
    bool BuildLayer(Layer& layer, const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen);
    void KeysOf(const DrawList& list, const SpriteAtlas& atlas, std::vector<QuadKey>& out) const;
    SDL_Texture* ScaledFor(const Sprite& sprite, SDL_Texture* full, const SDL_Rect& src, int w, int h);
    SDL_Texture* TextureFor(const Sprite& sprite);
    void Prune(const SpriteAtlas& atlas);
    bool SetClip(const DrawCommand& cmd, const ScreenInfo& screen);
    void DrawQuad(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen);
    void DrawTriangles(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen);
    void DrawText(const DrawCommand& cmd, const ScreenInfo& screen);

    SDL_Renderer* renderer;
    FontLibrary fonts;
    TextCache texts;
    std::map<std::string, SpriteTexture, std::less<>> sprites;
    std::uint64_t atlasRevision = 0;
    std::uint64_t uploads = 0;

    std::uint64_t frame = 0;
    std::vector<QuadKey> lastKeys; // the leading quads of the previous frame
    std::vector<bool> lastSame;    // which of them matched the frame before
    std::vector<Layer> layers;
    int backdropWidth = 0;
    int backdropHeight = 0;
    Rect backdropViewport;
    std::size_t backdropUsed = 0;
    std::uint64_t backdropBuilds = 0;
    std::map<ScaledKey, ScaledCopy> scaled;
    // Layouts of texts by everything that shapes them; dropped wholesale when it grows past MaxLayouts (a
    // counter ticking every frame would otherwise fill it).
    static constexpr std::size_t MaxLayouts = 1024;
    std::unordered_map<std::string, TextLayout::Result> layouts;
};

} // namespace engine
