/*
 * Paints the mercenary portraits and the gravestone on small canvases and stores them enlarged in
 * the sprite atlas. Ensure asks the World's atlas whether the first portrait is there and calls
 * Generate if it is not; Generate turns each row of a table of looks into a Portrait, then adds
 * the Grave. Both painters work from back to front, as later shapes cover earlier ones, and finish
 * with an outline.
 */
#include "art/MercenaryArt.h"

#include <array>
#include <cstdint>

#include "art/ArtPalette.h"
#include "art/PixelCanvas.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

using P = ArtPalette;
using C = engine::Color32;

// Shapes below are placed in cells of a 24 by 24 grid; at 8 pixels a cell the stored sprite is 192
// by 192. Changing Art alone moves no shape, because the coordinates are written out.
constexpr int Art = 24;
constexpr int Scale = 8;

enum class Helm { Open, Horned, Hood, Crest, Visor, Crown };

struct Look {
    Helm Helmet;
    C Skin;
    C Cloak;
    C Metal;
    bool Beard;
};

// Head and shoulders, facing the viewer.
PixelCanvas Portrait(const Look& l) {
    PixelCanvas c(Art, Art);
    const C metalDark = PixelCanvas::Shade(l.Metal, 0.65f);
    // Shoulders and cloak.
    c.FillRect(3, 17, 18, 7, l.Cloak);
    c.FillRect(3, 17, 18, 1, PixelCanvas::Shade(l.Cloak, 1.25f));
    c.FillRect(5, 16, 4, 3, l.Metal);
    c.FillRect(15, 16, 4, 3, l.Metal);
    c.FillRect(11, 18, 2, 6, metalDark);
    // Face.
    c.FillRect(8, 7, 8, 9, l.Skin);
    c.FillRect(8, 15, 8, 1, PixelCanvas::Shade(l.Skin, 0.8f));
    c.Set(10, 10, P::Ink);
    c.Set(13, 10, P::Ink);
    c.FillRect(10, 13, 4, 1, PixelCanvas::Shade(l.Skin, 0.6f));
    if (l.Beard) {
        // The beard spans rows 13 to 16 and hides the mouth on row 13, so the mouth is drawn again
        // on top.
        c.FillRect(8, 13, 8, 4, C{104, 66, 38, 255});
        c.FillRect(10, 13, 4, 1, PixelCanvas::Shade(l.Skin, 0.6f));
    }
    // The headgear comes after the face because it covers the brow, and in some cases more of it.
    switch (l.Helmet) {
    case Helm::Open:
        c.FillRect(7, 4, 10, 4, l.Metal);
        c.FillRect(7, 4, 10, 1, PixelCanvas::Shade(l.Metal, 1.3f));
        // The nose guard fills columns 11 and 12, between the eyes at columns 10 and 13, so both
        // stay visible.
        c.FillRect(11, 7, 2, 4, metalDark);
        break;
    case Helm::Horned:
        c.FillRect(7, 4, 10, 4, l.Metal);
        c.FillRect(4, 2, 2, 4, P::Iron);
        c.FillRect(18, 2, 2, 4, P::Iron);
        // These small blocks join the upright horns to the sides of the helmet; without them the
        // horns would float beside it.
        c.FillRect(5, 5, 2, 2, P::Iron);
        c.FillRect(17, 5, 2, 2, P::Iron);
        break;
    case Helm::Hood:
        c.FillRect(6, 3, 12, 5, l.Cloak);
        // The hood's sides hang in columns 6 to 7 and 16 to 17, framing the face, which fills
        // columns 8 to 15.
        c.FillRect(6, 7, 2, 9, l.Cloak);
        c.FillRect(16, 7, 2, 9, l.Cloak);
        c.FillRect(8, 3, 8, 1, PixelCanvas::Shade(l.Cloak, 1.3f));
        break;
    case Helm::Crest:
        c.FillRect(7, 4, 10, 4, l.Metal);
        c.FillRect(10, 0, 4, 4, P::Red);
        c.FillRect(11, 0, 2, 1, P::RedLight);
        break;
    case Helm::Visor:
        c.FillRect(7, 3, 10, 6, l.Metal);
        // This plate covers row 10, where the eyes are, so the dark slit drawn next has to follow
        // it.
        c.FillRect(8, 9, 8, 2, l.Metal);
        c.FillRect(9, 10, 6, 1, P::Ink);
        c.FillRect(7, 3, 10, 1, PixelCanvas::Shade(l.Metal, 1.3f));
        break;
    case Helm::Crown:
        c.FillRect(7, 5, 10, 2, P::Gold);
        c.Set(7, 4, P::Gold);
        c.Set(10, 3, P::Gold);
        c.Set(13, 3, P::Gold);
        c.Set(16, 4, P::Gold);
        c.Set(11, 5, P::Gem);
        c.FillRect(7, 7, 1, 5, C{90, 60, 40, 255});
        c.FillRect(16, 7, 1, 5, C{90, 60, 40, 255});
        break;
    }
    // The outline must come last, since it follows the finished silhouette. It fills only empty
    // cells inside the canvas, so the cloak, which reaches the bottom row, gets no line beneath
    // it.
    c.AddOutline(P::Ink);
    return c;
}

PixelCanvas Grave() {
    PixelCanvas c(Art, Art);
    c.FillRect(2, 20, 20, 4, P::Dirt);
    c.FillRect(2, 20, 20, 1, PixelCanvas::Shade(P::Dirt, 1.3f));
    // The stone runs down to row 20, one row into the earth, so it looks planted rather than
    // resting on top.
    c.FillRect(6, 6, 12, 15, P::Stone);
    c.FillRect(7, 4, 10, 2, P::Stone);
    c.FillRect(9, 3, 6, 1, P::Stone);
    c.FillRect(6, 6, 1, 15, P::StoneLight);
    c.FillRect(17, 6, 1, 15, P::StoneDark);
    c.FillRect(11, 8, 2, 9, P::StoneDark);
    c.FillRect(9, 10, 6, 2, P::StoneDark);
    c.AddOutline(P::Ink);
    return c;
}

} // namespace

std::string MercenaryArt::AvatarName(int index) {
    return "merc_avatar_" + std::to_string(index);
}

void MercenaryArt::Ensure() {
    auto& atlas = engine::World::Current().State<engine::SpriteAtlas>();
    // The first portrait stands for the whole set, so a new picture added to Generate does not
    // appear in an atlas that already holds this one.
    if (!atlas.Contains(AvatarName(0))) {
        Generate(atlas);
    }
}

void MercenaryArt::Generate(engine::SpriteAtlas& atlas) {
    // A row's position is its avatar index and so part of its sprite name; reordering rows changes
    // the face behind an index. The cloak colours are literals, so editing a palette entry of
    // equal value leaves them alone.
    const std::array<Look, AvatarCount> looks = {{
        {Helm::Open, C{241, 194, 150, 255}, C{150, 44, 36, 255}, P::Steel, true},
        {Helm::Horned, C{224, 172, 105, 255}, C{92, 58, 30, 255}, P::SteelDark, true},
        {Helm::Hood, C{255, 219, 172, 255}, C{46, 118, 62, 255}, P::Wood, false},
        {Helm::Crest, C{198, 134, 66, 255}, C{52, 86, 130, 255}, P::Gold, false},
        {Helm::Visor, C{241, 194, 150, 255}, C{70, 68, 66, 255}, P::Iron, false},
        {Helm::Crown, C{141, 85, 36, 255}, C{130, 70, 160, 255}, P::Gold, true},
        {Helm::Hood, C{224, 172, 105, 255}, C{43, 27, 58, 255}, P::Steel, false},
        {Helm::Open, C{141, 85, 36, 255}, C{40, 160, 160, 255}, P::Copper, false},
        {Helm::Horned, C{255, 219, 172, 255}, C{220, 160, 40, 255}, P::Iron, true},
    }};
    for (int i = 0; i < AvatarCount; ++i) {
        const PixelCanvas c = Portrait(looks[static_cast<std::size_t>(i)]);
        atlas.Set(AvatarName(i), Art * Scale, Art * Scale, c.Scaled(Scale), {});
    }
    const PixelCanvas grave = Grave();
    atlas.Set(GraveName, Art * Scale, Art * Scale, grave.Scaled(Scale), {});
}
