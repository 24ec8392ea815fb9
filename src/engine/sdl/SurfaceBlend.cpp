#include "engine/sdl/SurfaceBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 for a product of two bytes, without a division (exact over that range).
inline std::uint32_t Div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// The part of `rect` inside `clip` and the surface; empty when nothing of it is.
SDL_Rect Cut(const SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip) {
    const int x0 = std::max({rect.x, clip.x, 0});
    const int y0 = std::max({rect.y, clip.y, 0});
    const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, surface->w});
    const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, surface->h});
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

std::uint32_t* Row(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch) +
           x;
}

} // namespace

bool SurfaceBlend::Supports(const SDL_Surface* surface) {
    return surface && surface->pixels && !SDL_MUSTLOCK(surface) && surface->format &&
           surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u &&
           surface->format->Gmask == 0x0000FF00u && surface->format->Bmask == 0x000000FFu &&
           (surface->format->Amask == 0 || surface->format->Amask == 0xFF000000u) && surface->pitch % 4 == 0;
}

void SurfaceBlend::Fill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color color,
                        bool replace) {
    const SDL_Rect r = Cut(surface, rect, clip);
    if (r.w <= 0 || (color.a == 0 && !replace)) {
        return;
    }
    const bool withAlpha = surface->format->Amask != 0;
    if (replace || color.a == 255) {
        // As SDL_MapRGBA maps it: no alpha bits in a surface without alpha.
        const std::uint32_t value = (withAlpha ? static_cast<std::uint32_t>(color.a) << 24 : 0u) |
                                    (static_cast<std::uint32_t>(color.r) << 16) |
                                    (static_cast<std::uint32_t>(color.g) << 8) | color.b;
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::fill_n(Row(surface, r.x, y), r.w, value);
        }
        return;
    }
    // SDL's blended fill: the colour premultiplied by its alpha, then each channel c = c * (255 - a) / 255 + colour.
    const std::uint32_t a = color.a;
    const std::uint32_t inva = 255 - a;
    const std::uint32_t sr = Div255(color.r * a);
    const std::uint32_t sg = Div255(color.g * a);
    const std::uint32_t sb = Div255(color.b * a);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* __restrict p = Row(surface, r.x, y);
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, a channel to a 16-bit lane; the same sums as below.
        const short ma = static_cast<short>(withAlpha ? inva : 0u);
        const short aa = static_cast<short>(withAlpha ? a : 0u);
        const short ia = static_cast<short>(inva);
        const __m128i mult = _mm_set_epi16(ma, ia, ia, ia, ma, ia, ia, ia);
        const __m128i add = _mm_set_epi16(aa, static_cast<short>(sr), static_cast<short>(sg), static_cast<short>(sb),
                                          aa, static_cast<short>(sr), static_cast<short>(sg), static_cast<short>(sb));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i zero = _mm_setzero_si128();
        auto channel = [&](__m128i d16) {
            const __m128i m = _mm_mullo_epi16(d16, mult);
            const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
            return _mm_add_epi16(q, add);
        };
        for (; x + 4 <= r.w; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            const __m128i lo = channel(_mm_unpacklo_epi8(d, zero));
            const __m128i hi = channel(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < r.w; ++x) {
            const std::uint32_t d = p[x];
            const std::uint32_t dr = Div255(((d >> 16) & 0xFF) * inva) + sr;
            const std::uint32_t dg = Div255(((d >> 8) & 0xFF) * inva) + sg;
            const std::uint32_t db = Div255((d & 0xFF) * inva) + sb;
            const std::uint32_t da = withAlpha ? Div255((d >> 24) * inva) + a : 0u;
            p[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

void SurfaceBlend::Blend(SDL_Surface* surface, const std::uint32_t* pixels, int width, int height, int pitch,
                         SDL_Point at, const SDL_Rect& clip, std::uint8_t alpha) {
    const SDL_Rect r = Cut(surface, SDL_Rect{at.x, at.y, width, height}, clip);
    if (r.w <= 0 || alpha == 0) {
        return;
    }
    const std::uint32_t factor = alpha;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const std::uint32_t* __restrict in = pixels + static_cast<std::ptrdiff_t>(y - at.y) * pitch + (r.x - at.x);
        std::uint32_t* __restrict out = Row(surface, r.x, y);
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, a channel to a 16-bit lane, as SDL's MMX blitter does one pixel; four transparent
        // pixels (most of a piece of text) are passed over at once.
        const __m128i zero = _mm_setzero_si128();
        const __m128i full = _mm_set1_epi32(255);
        const __m128i fullAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        const __m128i byteMax = _mm_set1_epi16(255);
        const __m128i factor16 = _mm_set1_epi32(static_cast<int>(factor));
        const __m128i one = _mm_set1_epi16(1);
        for (; x + 4 <= r.w; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            __m128i a = _mm_srli_epi32(s, 24);
            if (factor != 255) {
                const __m128i m = _mm_mullo_epi16(a, factor16);
                a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
            }
            const __m128i none = _mm_cmpeq_epi32(a, zero);
            if (_mm_movemask_epi8(none) == 0xFFFF) {
                continue;
            }
            const __m128i opaque = _mm_cmpeq_epi32(a, full);
            if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                // Four whole pixels (the inside of a sprite, a row of rock in a layer): copied.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(s, fullAlpha));
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            const __m128i alo = _mm_unpacklo_epi32(a16, a16);
            const __m128i ahi = _mm_unpackhi_epi32(a16, a16);
            auto mix = [&](__m128i s16, __m128i d16, __m128i a4) {
                const __m128i sm = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a4, alphaLane)), 8);
                const __m128i dm = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a4, byteMax)), 8);
                return _mm_add_epi16(sm, dm);
            };
            // The source's own alpha byte as faded, for the alpha the pixel is left with.
            const __m128i sa = _mm_or_si128(_mm_andnot_si128(fullAlpha, s), _mm_slli_epi32(a, 24));
            __m128i blended = _mm_packus_epi16(mix(_mm_unpacklo_epi8(sa, zero), _mm_unpacklo_epi8(d, zero), alo),
                                               mix(_mm_unpackhi_epi8(sa, zero), _mm_unpackhi_epi8(d, zero), ahi));
            blended =
                _mm_or_si128(_mm_and_si128(opaque, _mm_or_si128(s, fullAlpha)), _mm_andnot_si128(opaque, blended));
            blended = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), blended);
        }
#endif
        for (; x < r.w; ++x) {
            const std::uint32_t s = in[x];
            const std::uint32_t d = out[x];
            // The alpha factor as a fading copy applies it, then SDL's blend of straight alpha: each channel
            // s * a / 256 + d * (255 - a) / 256, a full alpha copied and none leaving the pixel as it was.
            const std::uint32_t a = factor == 255 ? s >> 24 : Div255((s >> 24) * factor);
            const std::uint32_t inva = 255 - a;
            const std::uint32_t rb =
                ((((s & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu) + ((((d & 0x00FF00FFu) * inva) >> 8) & 0x00FF00FFu);
            const std::uint32_t g = ((((s & 0x0000FF00u) >> 8) * a) >> 8) + ((((d & 0x0000FF00u) >> 8) * inva) >> 8);
            const std::uint32_t da = ((a * 255u) >> 8) + (((d >> 24) * inva) >> 8);
            const std::uint32_t blended = (da << 24) | rb | (g << 8);
            out[x] = a == 255 ? s | 0xFF000000u : a == 0 ? d : blended;
        }
    }
}

} // namespace engine
