/*
 * Gives SDL, SDL_mixer and SDL_ttf objects unique_ptr owners that call the matching release
 * function, which has to happen while the library concerned is still running.
 */
#pragma once

#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace engine {

// Owning handles for SDL objects.
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct SdlFontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// Mix_FreeChunk leaves the sample bytes alone when the chunk came from Mix_QuickLoad_RAW, so
// whoever made it must keep and free them.
struct SdlChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using SdlFontPtr = std::unique_ptr<TTF_Font, SdlFontDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlChunkPtr = std::unique_ptr<Mix_Chunk, SdlChunkDeleter>;

} // namespace engine
