/*
 * Renders pieces of text with SDL_ttf and keeps them, so that a piece drawn again in the same
 * style costs a lookup. Get looks the key up first: on a hit it adds the form the entry still
 * lacks, on a miss it renders the text and builds a new entry. A new entry is stored once all its
 * parts are made, so a failure leaves none behind and the next call tries again.
 */
#include "engine/sdl/TextCache.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity)
    : renderer(renderer), fonts(fonts), entries(capacity) {}

SdlSurfacePtr TextCache::Render(const std::string& text, int pixelSize, std::uint32_t rgb, bool bold, FontId face) {
    TTF_Font* font = fonts.Get(pixelSize, bold, face);
    if (!font || text.empty()) {
        return nullptr;
    }
    SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    return SdlSurfacePtr(TTF_RenderUTF8_Blended(font, text.c_str(), color));
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, std::uint32_t rgb, bool bold,
                                       FontId face, bool pixels, bool texture) {
    Key key{text, pixelSize, rgb, bold, face};
    if (Entry* e = entries.Get(key)) {
        // The entry was first made for its texture alone, so the text is rendered again; the new
        // surface is kept if its size matches the entry's Width and Height, which serve both
        // forms.
        if (pixels && !e->Pixels) {
            SdlSurfacePtr surface = Render(text, pixelSize, rgb, bold, face);
            if (surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && surface->w == e->Width &&
                surface->h == e->Height) {
                e->Pixels = std::move(surface);
            }
        }
        // Lacking pixels, the entry needs a texture even if none was asked for: an entry handed
        // back has at least one of the two.
        if ((texture || !e->Pixels) && !e->Texture) {
            SdlSurfacePtr rendered = e->Pixels ? nullptr : Render(text, pixelSize, rgb, bold, face);
            SDL_Surface* from = e->Pixels ? e->Pixels.get() : rendered.get();
            if (!from) {
                return nullptr;
            }
            e->Texture.reset(SDL_CreateTextureFromSurface(renderer, from));
            if (!e->Texture) {
                return nullptr;
            }
            SDL_SetTextureBlendMode(e->Texture.get(), SDL_BLENDMODE_BLEND);
        }
        return e;
    }
    SdlSurfacePtr surface = Render(text, pixelSize, rgb, bold, face);
    if (!surface) {
        return nullptr;
    }
    Entry entry;
    entry.Width = surface->w;
    entry.Height = surface->h;
    const bool keepsPixels = pixels && surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (texture || !keepsPixels) {
        entry.Texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
        if (!entry.Texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.Texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (keepsPixels) {
        entry.Pixels = std::move(surface);
    }
    ++renders;
    return &entries.Put(std::move(key), std::move(entry));
}

} // namespace engine
