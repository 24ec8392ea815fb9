#pragma once

#include <cstdint>
#include <string>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/LruCache.h"
#include "engine/sdl/SdlHandles.h"

namespace engine {

// Rendered pieces of text as textures, keyed by (text, pixel size, colour, bold, face) and bounded by count; the least
// recently drawn piece is dropped first. Alpha is not part of the key: fades apply it when drawing.
class TextCache {
public:
    struct Entry {
        SdlTexturePtr Texture; // once asked for
        SdlSurfacePtr Pixels;  // the same picture in ARGB8888, once asked for (to draw it faded, or by hand)
        int Width = 0;
        int Height = 0;
    };

    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity);
    // A piece of text, rendered on first use; nullptr when it cannot be rendered. With `pixels`, the entry keeps
    // its pixels (null when they cannot be had in ARGB8888), and with `texture` a texture of them (always, when the
    // pixels cannot be had): only what is asked for is kept, so that a piece drawn one way costs no second copy.
    const Entry* Get(const std::string& text, int pixelSize, std::uint32_t rgb, bool bold,
                     FontId face = FontId::Interface, bool pixels = false, bool texture = true);
    std::size_t Size() const { return entries.Size(); }
    std::size_t Capacity() const { return entries.Capacity(); }
    std::uint64_t Renders() const { return renders; }
    void Clear() { entries.Clear(); }

private:
    struct Key {
        std::string Text;
        int Size;
        std::uint32_t Rgb;
        bool Bold;
        FontId Face;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<std::string>()(k.Text);
            h ^= std::hash<std::uint64_t>()((static_cast<std::uint64_t>(k.Rgb) << 24) ^
                                            (static_cast<std::uint64_t>(k.Size) << 3) ^
                                            (static_cast<std::uint64_t>(k.Face) << 1) ^ (k.Bold ? 1u : 0u)) +
                 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h;
        }
    };
    SDL_Renderer* renderer;
    FontLibrary& fonts;
    LruCache<Key, Entry, KeyHash> entries;
    std::uint64_t renders = 0;

    SdlSurfacePtr Render(const std::string& text, int pixelSize, std::uint32_t rgb, bool bold, FontId face);
};

} // namespace engine
