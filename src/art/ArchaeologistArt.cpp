/*
 * Paints small pixel portraits from a table of looks and registers them, scaled up, in a sprite
 * atlas. Generate walks the kinds in order; for each one Portrait reads its row of Looks, paints
 * coat, head and face, then hands the canvas to DrawHat and DrawEmblem. Later strokes cover
 * earlier ones, so the order of the calls is part of the picture. IconName is the one source of
 * portrait names, shared by Generate, Names and callers that look a sprite up.
 */
#include "art/ArchaeologistArt.h"

#include <array>
#include <cstdint>

#include "art/ArtPalette.h"
#include "art/PixelCanvas.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

using P = ArtPalette;
using C = engine::Color32;

// The coordinates below are written out for a grid of 24 by 24, so changing this number alone
// would not resize the drawing. With Scale 6 a portrait becomes 144 by 144 pixels in the atlas.
constexpr int Art = 24;
constexpr int Scale = 6;

enum class Hat { PithHelmet, Fedora, Hood, Mitre, Crown, Bandana, Goggles, Turban };
enum class Emblem {
    CoinDown,
    Clock,
    Hourglass,
    CrackedBlock,
    SleepCoin,
    SleepPick,
    Coins,
    Star,
    Fist,
    GoldBag,
    Flag,
    Fragment,
};

// One row of the table below. HatColor also colours two pixels on the collar, so coat and hat look
// like one outfit.
struct Look {
    Hat HatKind;
    C Coat;
    C HatColor;
    Emblem Mark;
    C MarkColor; // the hourglasses take the colour of their skill
    bool Beard;
};

// One look per kind, in kind order.
constexpr std::array<Look, ArchaeologistArt::KindCount> Looks{{
    {Hat::PithHelmet, C{120, 104, 72, 255}, C{214, 196, 150, 255}, Emblem::CoinDown, P::Gold, false},
    {Hat::Goggles, C{236, 236, 230, 255}, C{150, 110, 70, 255}, Emblem::Clock, P::Gem, true},
    {Hat::Mitre, C{110, 40, 40, 255}, C{230, 214, 170, 255}, Emblem::Hourglass, P::Ember, false},
    {Hat::Bandana, C{70, 80, 60, 255}, C{180, 50, 40, 255}, Emblem::Hourglass, P::Steel, true},
    {Hat::Hood, C{230, 220, 190, 255}, C{250, 244, 210, 255}, Emblem::Hourglass, P::Gold, false},
    {Hat::Hood, C{60, 36, 80, 255}, C{90, 54, 120, 255}, Emblem::Hourglass, P::Red, false},
    {Hat::Mitre, C{60, 90, 60, 255}, C{200, 180, 90, 255}, Emblem::Hourglass, P::Copper, true},
    {Hat::Turban, C{40, 90, 120, 255}, C{220, 130, 50, 255}, Emblem::Hourglass, P::Magma, true},
    {Hat::Hood, C{90, 90, 100, 255}, C{60, 60, 70, 255}, Emblem::CrackedBlock, P::ObsidianLight, false},
    {Hat::Fedora, C{90, 60, 110, 255}, C{50, 34, 64, 255}, Emblem::SleepCoin, P::Gold, false},
    {Hat::PithHelmet, C{110, 110, 120, 255}, C{160, 160, 170, 255}, Emblem::SleepPick, P::Steel, true},
    {Hat::Crown, C{150, 30, 40, 255}, P::Gold, Emblem::Coins, P::Gold, true},
    {Hat::Crown, C{200, 200, 215, 255}, P::Steel, Emblem::Star, P::Ember, false},
    {Hat::Bandana, C{120, 70, 40, 255}, C{60, 120, 180, 255}, Emblem::Fist, C{241, 194, 150, 255}, true},
    {Hat::Fedora, C{170, 130, 40, 255}, C{120, 84, 20, 255}, Emblem::GoldBag, P::Gold, false},
    {Hat::PithHelmet, C{150, 155, 170, 255}, C{205, 210, 220, 255}, Emblem::Flag, P::Red, false},
    {Hat::Turban, C{40, 60, 100, 255}, C{120, 200, 230, 255}, Emblem::Fragment, C{232, 222, 200, 255}, true},
}};

// Draws over a finished head that fills columns 8 to 15 from row 5 down. Brims on rows 5 and 6
// overlap the forehead, so the head has to be painted first.
void DrawHat(PixelCanvas& c, Hat hat, C color) {
    const C dark = PixelCanvas::Shade(color, 0.7f);
    switch (hat) {
    case Hat::PithHelmet:
        c.FillRect(7, 3, 10, 3, color);
        c.FillRect(5, 6, 14, 1, dark);
        c.FillRect(8, 2, 8, 1, PixelCanvas::Shade(color, 1.15f));
        break;
    case Hat::Fedora:
        c.FillRect(8, 2, 8, 4, color);
        c.FillRect(5, 6, 14, 1, dark);
        c.FillRect(8, 5, 8, 1, P::Ink);
        break;
    case Hat::Hood:
        c.FillRect(7, 2, 10, 3, color);
        // The two side strips fill columns 6 to 7 and 16 to 17, just outside the head, so the hood
        // frames the face without hiding it.
        c.FillRect(6, 5, 2, 8, color);
        c.FillRect(16, 5, 2, 8, color);
        c.FillRect(8, 1, 8, 1, dark);
        break;
    case Hat::Mitre:
        c.FillRect(9, 1, 6, 5, color);
        c.FillRect(10, 0, 4, 1, color);
        c.FillRect(11, 1, 2, 5, P::Gold);
        c.FillRect(8, 5, 8, 1, dark);
        break;
    case Hat::Crown:
        c.FillRect(8, 3, 8, 3, color);
        c.Set(8, 2, color);
        c.Set(11, 1, color);
        c.Set(12, 1, color);
        c.Set(15, 2, color);
        c.Set(10, 4, P::Red);
        c.Set(13, 4, P::Gem);
        break;
    case Hat::Bandana:
        c.FillRect(8, 3, 8, 3, color);
        c.FillRect(16, 5, 2, 1, color);
        c.Set(18, 6, color);
        c.Set(10, 4, P::White);
        c.Set(14, 3, P::White);
        break;
    case Hat::Goggles:
        c.FillRect(8, 3, 8, 2, color);
        c.FillRect(8, 6, 8, 1, dark);
        c.FillRect(9, 5, 2, 2, P::Gem);
        c.FillRect(13, 5, 2, 2, P::Gem);
        break;
    case Hat::Turban:
        c.FillRect(7, 2, 10, 4, color);
        c.FillRect(8, 3, 8, 1, dark);
        c.Set(12, 2, P::Gem);
        break;
    }
}

// The emblem sits in a dark badge in the lower right corner, 10 by 10 from (14, 14).
void DrawEmblem(PixelCanvas& c, Emblem emblem, C color) {
    // The badge is painted before the switch because it is the background of each emblem; drawn
    // later it would cover them.
    c.FillCircle(19, 19, 5, P::Night);
    const C dark = PixelCanvas::Shade(color, 0.65f);
    switch (emblem) {
    case Emblem::CoinDown:
        c.FillCircle(18, 17, 2, color);
        c.Line(21, 17, 21, 22, P::Emerald);
        c.Line(20, 21, 22, 21, P::Emerald);
        break;
    case Emblem::Clock:
        c.FillCircle(19, 19, 3, color);
        c.Line(19, 17, 19, 19, P::Ink);
        c.Line(19, 19, 21, 19, P::Ink);
        break;
    case Emblem::Hourglass:
        c.FillRect(16, 15, 7, 1, P::Wood);
        c.FillRect(16, 23, 7, 1, P::Wood);
        // The sand narrows from five pixels to three to one at row 19 and widens again below it.
        // The darker row 20 sets the lower bulb apart from the neck.
        c.FillRect(17, 16, 5, 2, color);
        c.FillRect(18, 18, 3, 1, color);
        c.Set(19, 19, color);
        c.FillRect(18, 20, 3, 1, dark);
        c.FillRect(17, 21, 5, 2, color);
        break;
    case Emblem::CrackedBlock:
        c.FillRect(16, 16, 7, 7, color);
        c.Line(17, 16, 20, 19, P::Ink);
        c.Line(20, 19, 19, 22, P::Ink);
        c.Set(18, 20, P::Magma);
        break;
    // Both cases share the white letter Z painted after the branch: a bar on row 15, one pixel on
    // row 16 and a bar on row 17. Only the object beside it differs.
    case Emblem::SleepCoin:
    case Emblem::SleepPick:
        if (emblem == Emblem::SleepCoin) {
            c.FillCircle(18, 20, 2, color);
        } else {
            c.Line(16, 22, 20, 18, P::Wood);
            c.Line(18, 17, 21, 20, color);
        }
        c.FillRect(20, 15, 3, 1, P::White);
        c.Set(21, 16, P::White);
        c.FillRect(20, 17, 3, 1, P::White);
        break;
    case Emblem::Coins:
        // Each stack is a dark block with a bright row above it as its lit top. The second stack
        // sits one column to the right and three rows higher.
        c.FillRect(16, 21, 6, 2, dark);
        c.FillRect(16, 20, 6, 1, color);
        c.FillRect(17, 18, 6, 2, dark);
        c.FillRect(17, 17, 6, 1, color);
        break;
    case Emblem::Star:
        // The upright and level rays are nine pixels long and the darker diagonals five. The white
        // centre goes last because all four lines cross there.
        c.Line(19, 15, 19, 23, color);
        c.Line(15, 19, 23, 19, color);
        c.Line(17, 17, 21, 21, dark);
        c.Line(21, 17, 17, 21, dark);
        c.Set(19, 19, P::White);
        break;
    case Emblem::Fist:
        c.FillRect(17, 17, 5, 5, color);
        c.FillRect(16, 18, 1, 3, color);
        c.Line(18, 17, 18, 19, PixelCanvas::Shade(color, 0.7f));
        c.Line(20, 17, 20, 19, PixelCanvas::Shade(color, 0.7f));
        c.FillRect(15, 15, 2, 1, P::Ember);
        c.FillRect(21, 15, 2, 1, P::Ember);
        break;
    case Emblem::GoldBag:
        c.FillCircle(19, 20, 3, P::Wood);
        c.FillRect(18, 16, 3, 1, P::WoodDark);
        c.FillCircle(19, 20, 1, color);
        break;
    case Emblem::Flag:
        c.Line(17, 15, 17, 23, P::Steel);
        c.FillRect(18, 15, 5, 4, color);
        c.FillRect(18, 17, 5, 1, dark);
        break;
    case Emblem::Fragment:
        c.FillRect(17, 16, 4, 6, color);
        c.Set(21, 17, color);
        c.Set(16, 20, color);
        c.Line(18, 17, 19, 20, P::StoneDark);
        break;
    }
}

// The kind indexes Looks without a check, so it must lie from 0 to KindCount - 1. The loop in
// Generate keeps to that range.
PixelCanvas Portrait(int kind) {
    const Look& look = Looks[static_cast<std::size_t>(kind)];
    static constexpr std::array<C, 4> skins = {C{241, 194, 150, 255}, C{198, 134, 66, 255}, C{255, 219, 172, 255},
                                               C{141, 85, 36, 255}};
    // Multiplying by 3 walks the four skins in the order 0, 3, 2, 1 and then repeats, so
    // neighbouring kinds differ and any four kinds in a row show all four skins.
    const C skin = skins[static_cast<std::size_t>((kind * 3) % 4)];

    PixelCanvas c(Art, Art);
    // Shoulders and coat with a collar.
    c.FillRect(4, 16, 16, 8, look.Coat);
    // From row 18 the coat is one column wider on each side, which gives the shoulders their
    // slope.
    c.FillRect(3, 18, 18, 6, look.Coat);
    c.FillRect(4, 16, 16, 1, PixelCanvas::Shade(look.Coat, 1.25f));
    c.FillRect(10, 16, 4, 3, P::White);
    c.Set(11, 18, look.HatColor);
    c.Set(12, 18, look.HatColor);
    // Head and face.
    c.FillRect(8, 5, 8, 10, skin);
    c.FillRect(8, 14, 8, 1, PixelCanvas::Shade(skin, 0.85f));
    c.FillRect(15, 6, 1, 8, PixelCanvas::Shade(skin, 0.9f));
    c.Set(10, 9, P::Ink);
    c.Set(13, 9, P::Ink);
    // The beard covers rows 12 to 14 and with them the chin shadow painted above, so the mouth has
    // to be drawn after it. Without a beard the mouth is two pixels wide instead of four.
    if (look.Beard) {
        c.FillRect(8, 12, 8, 3, C{120, 110, 100, 255});
        c.FillRect(10, 12, 4, 1, PixelCanvas::Shade(skin, 0.7f));
    } else {
        c.FillRect(11, 12, 2, 1, PixelCanvas::Shade(skin, 0.65f));
    }
    DrawHat(c, look.HatKind, look.HatColor);
    // The outline comes after the hat, so it follows the whole figure, and before the emblem, so
    // the badge lies over it and gets no outline of its own.
    c.AddOutline(P::Ink);
    DrawEmblem(c, look.Mark, look.MarkColor);
    return c;
}

// An archaeology fragment: a shard of old bone with a crack, at the interface icons' size.
PixelCanvas Fragment() {
    static const char* const rows[16] = {
        "................", "................", ".......ww.......", "......wwwww.....",
        ".....wwwwwwww...", "....wwwwcwwwwd..", "...wwwwwwcwwwd..", "...wwwwwwcwwdd..",
        "..wwwwwwcwwwwd..", "..dwwwwwwcwwd...", "...dwwawwwcwd...", "....ddwwwwwdd...",
        "......dddddd....", "................", "................", "................"};
    const C colors[] = {C{236, 226, 204, 255}, C{176, 154, 122, 255}, C{96, 74, 52, 255}, P::Ember};
    PixelCanvas c(16, 16);
    // Letters and colours pair by position: w takes the first colour, d the second, c the third
    // and a the fourth. A new letter needs an entry in both lists at the same place.
    c.Stamp(0, 0, rows, 16, "wdca", colors);
    c.AddOutline(P::Ink);
    return c;
}

} // namespace

// Kind 0 gives "ancient_0" and kind 16 gives "ancient_16". A value outside the range falls back to
// a general icon name that Generate here does not register.
std::string ArchaeologistArt::IconName(PrestigeUpgradeType kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < KindCount ? "ancient_" + std::to_string(k) : "icon_archaeologists";
}

// The size passed to the atlas must match the scaled pixels, so width, height and Scaled all use
// the same factor. The fragment starts from a 16 by 16 canvas and ends up 96 by 96.
void ArchaeologistArt::Generate(engine::SpriteAtlas& atlas) {
    for (int k = 0; k < KindCount; ++k) {
        const PixelCanvas c = Portrait(k);
        atlas.Set(IconName(static_cast<PrestigeUpgradeType>(k)), c.Width() * Scale, c.Height() * Scale,
                  c.Scaled(Scale));
    }
    const PixelCanvas fragment = Fragment();
    atlas.Set(FragmentIcon, fragment.Width() * Scale, fragment.Height() * Scale, fragment.Scaled(Scale));
}

// Repeats the loop of Generate without drawing. A sprite added there needs its name added here
// too.
std::vector<std::string> ArchaeologistArt::Names() {
    std::vector<std::string> names;
    for (int k = 0; k < KindCount; ++k) {
        names.push_back(IconName(static_cast<PrestigeUpgradeType>(k)));
    }
    names.emplace_back(FragmentIcon);
    return names;
}
