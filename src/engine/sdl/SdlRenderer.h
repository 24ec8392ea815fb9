#pragma once

#include <cstdint>
#include <map>
#include <string>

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
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::size_t textCacheEntries);

    // Clears the window (letterbox bars black) and draws the list into the canvas viewport.
    void Render(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen);

    FontLibrary& Fonts() { return fonts; }
    const TextCache& Texts() const { return texts; }
    std::size_t SpriteTextures() const { return sprites.size(); }
    std::uint64_t SpriteUploads() const { return uploads; }

private:
    struct SpriteTexture {
        SdlTexturePtr Texture;
        int Width = 0;
        int Height = 0;
        std::uint64_t Version = 0;
    };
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
};

} // namespace engine
