#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sdl/DirtyRegion.h"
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
// - the frame is kept (in the window's surface under the software renderer, in a texture of its size otherwise),
//   and only where a command appeared, went or changed since the last frame is it drawn again (DirtyRegion); a
//   frame where nothing changed is not drawn at all, and the caller need not present it;
// - a command hidden under later opaque quads is skipped, and one partly hidden is drawn only where it shows;
// - runs of the leading quads that stayed the same over two frames (the mine fill, the rock rows and what lies
//   on them) are drawn once into a texture the size of the window, already tinted (opaque for the run that
//   starts the frame), and that texture is copied in their place until one of them changes;
// - when the column scrolls, most quads move by the same whole pixels: the kept pixels under them are moved with one
//   copy, and only what that copy cannot bring (the strip coming into view, what lies over the column and stayed,
//   what moved otherwise) is drawn again;
// - a sprite drawn at the same size frame after frame is scaled and tinted once and then copied as it is, and so
//   is a turned one that stays turned the same; turned sprites are drawn on the CPU (TriangleRaster) into a texture
//   of their box and blended in as one copy, which SDL's triangle rasteriser takes many times longer to do;
// - fading text has its alpha applied to a copy's pixels, so that SDL blends it with its fast blitter;
// - opaque sprites and fills are drawn without blending;
// - a quad equal to the last frame's at the same place in the list keeps the last frame's plan;
// - in the window's own surface, fills, unturned text, turned triangles and the kept copies are put in by our own
//   row loops (SurfaceBlend) with SDL's arithmetic: SDL sets up each copy for longer than most of them take to
//   draw. The copies keep their pixels for that (turned ones only their pixels, no texture), and the layers are
//   drawn as pixels the same way rather than as textures.
// Quads are placed on whole pixels (their edges rounded), so that a quad covers the same pixels whichever of these
// paths draws it.
class SdlRenderer {
public:
    // Without `reuseFrames` every frame is drawn afresh and whole, command by command, with no layers and nothing
    // skipped as hidden (scaled copies are still used): the reference the kept frame is checked against.
    SdlRenderer(SDL_Renderer* renderer, std::size_t textCacheEntries, bool reuseFrames = true);

    // Brings the window's back buffer to the list's picture (letterbox bars black, the list in the canvas
    // viewport). With `onlyIfChanged`, a frame that looks like the last one leaves the back buffer alone and
    // returns false: there is nothing new to present. Otherwise it returns true.
    bool Render(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen, bool onlyIfChanged = false);
    // The next frame is drawn whole and presented: the window's contents or the renderer's textures were lost.
    void Invalidate();

    FontLibrary& Fonts() { return fonts; }
    const TextCache& Texts() const { return texts; }
    std::size_t SpriteTextures() const { return sprites.size(); }
    std::uint64_t SpriteUploads() const { return uploads; }
    // Commands the last frame took from cached layers, and how often a layer was drawn afresh.
    std::size_t BackdropCommands() const { return backdropUsed; }
    std::uint64_t BackdropBuilds() const { return backdropBuilds; }
    std::size_t ScaledCopies() const { return scaled.size(); }
    // Triangle lists kept drawn in a texture of their box, or as its pixels for the window's surface.
    std::size_t TurnedCopies() const {
        return static_cast<std::size_t>(std::count_if(rasterized.begin(), rasterized.end(), [](const auto& entry) {
            return entry.second.Texture != nullptr || !entry.second.Kept.Pixels.empty();
        }));
    }
    // Bytes of the pixels kept to be put into the window's surface: scaled copies' beside their textures, turned
    // copies' instead of one.
    std::size_t KeptCopyBytes() const;
    // Window pixels the last frame drew again (0 when it did not change), commands it skipped as hidden, and frames
    // so far that did not change at all.
    std::int64_t RedrawnPixels() const { return redrawn; }
    std::size_t HiddenCommands() const { return hidden; }
    std::uint64_t UnchangedFrames() const { return unchangedFrames; }
    // Window pixels the last frame's scroll copy covered, moving them from where they were kept instead of drawing
    // them (the column scrolling); of those in changed areas, drawn again anyway, none is moved.
    std::int64_t ScrolledPixels() const { return scrolled; }

private:
    struct SpriteTexture {
        SdlTexturePtr Texture;
        int Width = 0;
        int Height = 0;
        std::uint64_t Version = 0;
        bool Opaque = false; // every pixel has full alpha
    };
    // The pixels of a copy, kept beside its texture when the frame is drawn into the window's surface, in `Format`.
    struct CopyPixels {
        std::vector<std::uint32_t> Pixels;
        Uint32 Format = SDL_PIXELFORMAT_UNKNOWN;
    };
    struct ScaledCopy {
        SdlTexturePtr Texture;
        CopyPixels Kept;
        std::uint64_t LastFrame = 0;
        int Uses = 0;
    };
    // A piece of laid-out text, where it goes in the window.
    struct TextPiece {
        std::string Text;
        SDL_Color Color{};
        SDL_FRect Dest{};
    };
    struct TextPlan {
        int PixelSize = 0;
        bool Bold = false;
        FontId Font = FontId::Interface;
        double Rotation = 0.0;
        std::vector<TextPiece> Pieces;
        bool Caret = false;
        SDL_FRect CaretRect{};
        SDL_Color CaretColor{};
    };
    // How one command of this frame is drawn, worked out before anything is drawn.
    struct Plan {
        SDL_Rect Bounds{0, 0, 0, 0};  // every window pixel it may touch, inside its clip
        SDL_Rect Cover{0, 0, 0, 0};   // window pixels it paints opaque
        SDL_Rect Visible{0, 0, 0, 0}; // the part of Bounds not hidden by later commands
        std::size_t FirstPiece = 0;   // when it shows in pieces: where they are in `shownPieces`, and how many
        std::size_t Pieces = 0;
        std::uint64_t Hash = 0;      // of everything that decides its pixels
        std::uint64_t MovedHash = 0; // of the same but its place up or down; 0 when it may not move as a copy
        std::uint64_t SpriteVersion = 0;
        // Quads: a fill, or a texture part (or a whole scaled copy) at a rectangle of whole pixels.
        SDL_Texture* Source = nullptr;
        const Sprite* SpriteData = nullptr; // the sprite drawn, if any
        const CopyPixels* SourcePixels = nullptr; // a whole copy's pixels, when kept
        ScaledCopy* Copy = nullptr;               // the scaled copy a quad is drawn from, if any
        SDL_Rect Src{0, 0, 0, 0};
        bool WholeSource = false;
        SDL_Rect Dest{0, 0, 0, 0}; // triangles: the box their pixels are drawn in
        SDL_Color Color{};
        bool Opaque = false;
        std::size_t Extra = 0; // triangles: first vertex in `vertices` (unless drawn from a copy); text: in `textPlans`
        std::size_t Count = 0; // triangles: vertices
    };
    // A run of commands [First, Last) drawn once into a window-size texture.
    struct Layer {
        std::size_t First = 0;
        std::size_t Last = 0;
        std::vector<std::uint64_t> Keys; // the commands' digests
        SdlTexturePtr Texture;
        SdlSurfacePtr Pixels; // instead of the texture, for the window's surface
        bool Valid = false; // holds this frame's commands
    };

    // Everything of a quad command that decides its plan, compared as bytes (a NaN never matches, and is planned).
    struct QuadKey {
        static constexpr std::size_t Values = 18;
        float V[Values] = {};
        const Sprite* Data = nullptr;
        std::uint32_t Clipped = 0;
        std::uint32_t Keepable = 0; // not compared: whether its plan may be used again
    };
    static QuadKey KeyOf(const DrawCommand& cmd);
    void PlanFrame(const DrawList& list, const SpriteAtlas& atlas, const ScreenInfo& screen);
    // The command's sprite, if it names one the atlas has.
    const Sprite* SpriteOf(const DrawCommand& cmd, const SpriteAtlas& atlas) const;
    void PlanQuad(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen, Plan& plan);
    void PlanTriangles(const DrawCommand& cmd, const SpriteAtlas& atlas, const ScreenInfo& screen, Plan& plan);
    void PlanText(const DrawCommand& cmd, const ScreenInfo& screen, Plan& plan);
    void HideCovered();
    void MarkChanges(const ScreenInfo& screen, bool whole);
    // Pairs this frame's commands with the last frame's (`pairOf`, `oldPaired`): the same, or moved by `dy`.
    void PairWithLastFrame(int dy);
    // The whole pixels most of the window's quads moved down by since the last frame; 0 when not worth a copy.
    int ScrollOffset() const;
    // Moves the kept pixels of `scrollArea` from `scrollDy` above; false when it cannot.
    bool ScrollKeptFrame();
    void DrawArea(const SDL_Rect& area, bool whole);
    // Whether the opaque quads of this frame leave nothing of `area` showing what lay under them.
    bool CoveredWhole(const SDL_Rect& area);
    // Draws commands [first, last) inside `area`; `hide` skips what later commands cover (not for layers, which
    // outlive the commands over them).
    void DrawRange(std::size_t first, std::size_t last, const SDL_Rect& area, bool hide);
    // Draws command `index` within `clip`.
    void DrawPlanned(std::size_t index, const SDL_Rect& clip);
    // Draws command `index` straight into `direct` when it is one drawn that way (fills, unturned text, triangles
    // drawn afresh); false leaves it to SDL.
    bool DrawDirect(std::size_t index, const SDL_Rect& clip);
    // Puts a whole scaled or turned copy whose pixels are kept into `direct` at `dest` (its size), blended with
    // `alpha` or, `opaque`, copied; false when it cannot.
    bool DrawCopyDirect(const CopyPixels* kept, const SDL_Rect& dest, const SDL_Rect& clip, Uint8 alpha, bool opaque);
    // Triangles drawn on the CPU into a texture of their box and copied in; false when they cannot be (not one
    // colour, a box too large), and SDL's rasteriser is left to draw them.
    bool DrawTrianglesCopied(std::size_t index);
    // Draws a plan's triangles, relative to `box`, into pixels appended to `out`; false, appending nothing, when
    // TriangleRaster cannot.
    bool RasterizeInto(const Plan& plan, const SDL_Rect& box, std::vector<std::uint32_t>& out);
    // Brings the layers up to this frame: keeps those still right, builds those due.
    void PrepareLayers(const DrawList& list, const ScreenInfo& screen);
    bool BuildLayer(Layer& layer);
    bool BuildLayerInPixels(Layer& layer, bool opaque);
    // Whether a layer can be put into this frame, and puts it in within `area` (SDL's clip is set to it already).
    bool LayerShows(const Layer& layer) const;
    void CopyLayer(const Layer& layer, const SDL_Rect& area);
    void KeysOf(const DrawList& list, std::vector<std::uint64_t>& out) const;
    // The sprite part scaled to w x h and tinted, once it came back often enough to be kept, or `now`.
    // An opaque part (one drawn without blending) is kept without alpha, in the frame's format.
    SDL_Texture* ScaledFor(const Sprite& sprite, SDL_Texture* full, const SDL_Rect& src, int w, int h, SDL_Color tint,
                           bool opaque, bool now = false, const CopyPixels** pixels = nullptr);
    SDL_Texture* RasterizedFor(const DrawCommand& cmd, std::uint64_t spriteVersion, const Plan& plan,
                               const SDL_Rect& box, const CopyPixels** pixels);
    // Whether copies keep their pixels too: only the window's surface is drawn into straight.
    bool KeepsCopyPixels() const { return reuse && drawsInWindow; }
    SpriteTexture* TextureFor(const Sprite& sprite);
    SpriteTexture* TextureByName(const Sprite& sprite);
    // Whether every pixel of a part of a sprite has full alpha (a panel's middle, where its corners do not).
    bool OpaquePart(const Sprite& sprite, const SDL_Rect& src);
    void Prune(const SpriteAtlas& atlas);
    bool EnsureFrameTexture();
    // The window's pixel format where it has four bytes a pixel, ARGB8888 otherwise.
    Uint32 FrameFormat() const;

    SDL_Renderer* renderer;
    bool reuse = true;
    FontLibrary fonts;
    TextCache texts;
    std::unordered_map<std::string, SpriteTexture> sprites;
    std::uint64_t atlasRevision = 0;
    const SpriteAtlas* prunedAtlas = nullptr; // only compared, to notice another atlas
    // The entries of `sprites` by the atlas's sprites, valid while it stays at `atlasRevision`.
    std::unordered_map<const Sprite*, SpriteTexture*> spritesByData;
    std::uint64_t uploads = 0;

    std::uint64_t frame = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    std::vector<Plan> plans;
    // Last frame's plans and quads, and what they were planned against.
    std::vector<Plan> lastPlans;
    std::vector<QuadKey> quadKeys;
    std::vector<QuadKey> lastQuadKeys;
    bool plansKeepable = false;
    const SpriteAtlas* plannedAtlas = nullptr; // only compared
    std::uint64_t plannedRevision = 0;
    Rect plannedViewport;
    float plannedScale = 0.0f;
    ScaledCopy* lastScaled = nullptr; // the copy ScaledFor last gave
    std::vector<TextPlan> textPlans;
    std::vector<SDL_Vertex> vertices;
    const DrawList* current = nullptr;
    bool spritesKnown = false; // the current list's SpriteData may be used

    // The kept frame and what it was drawn from: the window's surface itself under the software renderer, a
    // texture otherwise (an accelerated back buffer holds nothing certain after a present).
    bool drawsInWindow = false;
    SDL_Surface* windowSurface = nullptr; // only compared, to notice a new one
    SdlTexturePtr frameTexture;
    bool frameValid = false;
    // The window's surface while this frame's changed areas are drawn into it; null otherwise.
    SDL_Surface* direct = nullptr;
    // While a layer is drawn as pixels: what cannot be drawn into `direct` is not drawn, and noted.
    bool directOnly = false;
    bool directFailed = false;
    // Triangles drawn on the CPU this frame for `direct`, and where each command's are (NoPixels: not yet).
    static constexpr std::size_t NoPixels = static_cast<std::size_t>(-1);
    std::vector<std::uint32_t> directPixels;
    std::vector<std::size_t> directAt;
    std::vector<std::uint64_t> lastHashes;
    std::vector<std::uint64_t> lastMoved;
    std::vector<int> lastDestY;
    static constexpr std::size_t NotPaired = static_cast<std::size_t>(-1);
    std::vector<std::size_t> pairOf; // for each command, the last frame's it is, or NotPaired
    std::vector<bool> oldPaired;
    int scrollDy = 0;
    SDL_Rect scrollArea{0, 0, 0, 0}; // where this frame's copy goes
    SdlTexturePtr scrollTexture;     // the copy's way through when the frame is kept in a texture
    std::int64_t scrolled = 0;
    // What of each command showed last frame.
    struct Shown {
        SDL_Rect Visible{0, 0, 0, 0};
        std::size_t FirstPiece = 0;
        std::size_t Pieces = 0;
    };
    std::vector<Shown> lastShown;
    std::vector<SDL_Rect> lastPieces;
    std::vector<SDL_Rect> shownPieces; // this frame's, for commands that show in more than one piece
    std::vector<SDL_Rect> areaPieces;  // what CoveredWhole has left of an area, reused
    std::vector<SDL_Rect> areaNext;
    // Room reused from frame to frame, not to allocate it for every frame or command.
    std::vector<SDL_Rect> hideCovers;
    std::vector<SDL_Rect> hidePieces;
    std::vector<SDL_Rect> hideNext;
    std::vector<SDL_Rect> markLeft;
    std::vector<std::uint64_t> layerKeys;
    std::vector<SDL_Vertex> localVertices;
    std::vector<SDL_Rect> visibleRects; // each plan's Visible, packed
    std::vector<SDL_Rect> coverRects;   // the plans' opaque covers, back to front
    // The parts of a row the scroll copy moves, and the changed areas' spans across it.
    std::vector<std::pair<int, int>> scrollSpans;
    std::vector<std::pair<int, int>> scrollCuts;
    Rect lastViewport;
    DirtyRegion dirty;
    std::int64_t redrawn = 0;
    std::size_t hidden = 0;
    std::uint64_t unchangedFrames = 0;

    std::vector<std::uint64_t> lastKeys; // the leading quads of the previous frame
    std::vector<int> lastSame;           // for how many frames each of them has matched the frame before
    std::vector<Layer> layers;
    int backdropWidth = 0;
    int backdropHeight = 0;
    Rect backdropViewport;
    std::size_t backdropUsed = 0;
    std::uint64_t backdropBuilds = 0;
    // Looked up for every quad of every frame, so by digests rather than by names: a sprite part scaled to one size
    // in window pixels and tinted, and whether a part of a sprite is opaque.
    std::unordered_map<std::uint64_t, ScaledCopy> scaled;
    std::unordered_map<std::uint64_t, bool> opaqueParts;
    // Triangle lists drawn once into a texture of their box, by a digest of the sprite, tint and vertices in the box.
    struct RasterCopy {
        SdlTexturePtr Texture;
        CopyPixels Kept;
        std::uint64_t LastFrame = 0;
        int Uses = 0;
        std::int64_t Pixels = 0;
    };
    std::unordered_map<std::uint64_t, RasterCopy> rasterized;
    std::int64_t rasterizedPixels = 0;
    std::size_t rasterizedCopies = 0; // entries that hold a texture (the others only count uses)
    std::vector<std::uint32_t> rasterPixels;
    // Streaming textures that this frame's turned triangles not kept as copies are drawn into, one for each such
    // command (reused from frame to frame), and which of them each command took (-1: none yet).
    struct Scratch {
        SdlTexturePtr Texture;
        int Width = 0;
        int Height = 0;
        bool Valid = false; // holds what this frame put in it
    };
    // The next scratch texture of this frame, at least w x h; null when it cannot be had.
    Scratch* TakeScratch(int w, int h);
    // A piece of text with its alpha already multiplied by `alpha`, in scratch texture `slot`: filled when
    // `fill`, otherwise as filled earlier this frame. Null when it cannot be.
    SDL_Texture* FadedText(const TextCache::Entry& entry, Uint8 alpha, std::size_t slot, bool fill);
    std::vector<Scratch> scratch;
    std::size_t scratchUsed = 0;
    std::vector<int> scratchOf;
    // Layouts of texts by everything that shapes them; dropped wholesale when it grows past MaxLayouts (a
    // counter ticking every frame would otherwise fill it).
    static constexpr std::size_t MaxLayouts = 1024;
    std::unordered_map<std::uint64_t, TextLayout::Result> layouts;
};

} // namespace engine
