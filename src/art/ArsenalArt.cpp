/*
 * Draws the weapon, character and pickaxe skin sprites and the card portal in code and stores them
 * in a sprite atlas. Three tables hold the looks, and Generate turns each row into a small canvas
 * through Weapon, Character or PickaxeSkin, then Put scales it up and registers it. Ensure is the
 * entry that draws only when the current world's atlas lacks the set. The sprite name functions
 * are shared by Generate and Names, so both agree on the spelling. Within a canvas later strokes
 * cover earlier ones, which makes the order of drawing matter throughout.
 */
#include "art/ArsenalArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "art/ArtPalette.h"
#include "art/PixelCanvas.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "weapons/WeaponsManager.h"

namespace {

using P = ArtPalette;
using C = engine::Color32;

// Items are 20 art pixels at factor 6 and characters 24 at factor 5, so both kinds of sprite come
// out 120 by 120. Shapes and coordinates are written for these grids and do not follow a change
// here.
constexpr int ItemArt = 20;
constexpr int ItemScale = 6;
constexpr int LookArt = 24;
constexpr int LookScale = 5;

// Turns float channels into bytes: 0.5 becomes 127.5 and rounds to 128 in the default rounding
// mode. The clamp matters because converting a float outside the byte range is undefined. Alpha is
// not carried over; the result is opaque.
C ToColor32(engine::Color c) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return C{channel(c.R), channel(c.G), channel(c.B), 255};
}

// Uses one factor for width, height and pixels, so the size given to the atlas agrees with the
// scaled data.
void Put(engine::SpriteAtlas& atlas, const std::string& name, const PixelCanvas& canvas, int factor) {
    atlas.Set(name, canvas.Width() * factor, canvas.Height() * factor, canvas.Scaled(factor));
}

// --- Weapons ---

enum class Shape { Pickaxe, Axe, GreatAxe, Hammer, GreatHammer, Bone, Club };

struct Metal {
    C Body;
    C Light;
    C Dark;
};

// Keys: M metal, L its light, D its dark, H handle shade, W handle, G pommel stone, I ink.
constexpr const char* PickaxeHead[] = {
    "....................", "......LLLLLLLL......", "....LLMMMMMMMMLL....",
    "...LMMMDDDDDDMMML...", "..LMMD........DMML..", "..MMD..........DMM..",
    ".MMD............DMM.", ".MD..............DM.", ".D................D.",
};
// The blade lies to the left, but rows 4 and 5 run on to column 11 and so cross the whole handle,
// which makes the head look fixed to it. Each head has nine rows because Weapon stamps that
// number.
constexpr const char* AxeHead[] = {
    "....................", "...LL...............", "..LMMM..............",
    ".LMMMMMM............", ".LMMMMMMMMMM........", ".LMMMMMMMMMM........",
    ".LMMMMMM............", "..DMMM..............", "...DD...............",
};
// Columns 8 to 11 stay empty outside rows 4 and 5, so the handle painted earlier shows between the
// two blades.
constexpr const char* GreatAxeHead[] = {
    "....................", "...LL..........LL...", "..LMMM........MMML..",
    ".LMMMMMM....MMMMMML.", ".LMMMMMMMMMMMMMMMML.", ".LMMMMMMMMMMMMMMMML.",
    ".LMMMMMM....MMMMMML.", "..DMMM........MMMD..", "...DD..........DD...",
};
constexpr const char* HammerHead[] = {
    "....................", "....................", "...DMMMMMMMMMMMMD...",
    "...MLLLLLLLLLLLLM...", "...MMMMMMMMMMMMMM...", "...MMMMMMMMMMMMMM...",
    "...DDDDDDDDDDDDDD...", "....................", "....................",
};
// The G block on rows 3 and 4 shows the stone colour in the middle of the head as well as on the
// pommel.
constexpr const char* GreatHammerHead[] = {
    "....................", "..DLLLLLLLLLLLLLLD..", "..MLLMMMMMMMMMMLLM..",
    "..MMMMMMGGGGMMMMMM..", "..MMMMMMGGGGMMMMMM..", "..MMMMMMMMMMMMMMMM..",
    "..MDDMMMMMMMMMMDDM..", "..DDDDDDDDDDDDDDDD..", "....................",
};
// A whole weapon in twenty rows, with no separate handle or pommel.
constexpr const char* BoneShape[] = {
    ".......LL..LL.......", "......LLLLLLLL......", ".......LMMMML.......", "........LMML........",
    "........LMML........", "........LMML........", "........LMML........", "........LMML........",
    "........LMML........", "........LMML........", "........LMML........", "........LMML........",
    "........LMML........", "........LMML........", "........LMML........", "........LMML........",
    ".......LMMMML.......", "......LLLLLLLL......", ".......LL..LL.......", "....................",
};
constexpr const char* ClubHead[] = {
    "......LLLLLLLL......", ".....LMMMMMMMML.....", ".....MIIMMMMIIM.....",
    ".....MIIMMMMIIM.....", ".....MMMMIIMMMMM....", "......MMMMMMMMM.....",
    "......MIMIMIMM......", ".......DDDDDD.......", "....................",
};

// Paints four columns from the given top row down to row 16, with the pommel on rows 17 and 18.
// The callers pass 1 for the metal heads and 7 for the club, and the head stamped afterwards hides
// the upper end.
void Handle(PixelCanvas& c, int top, C stone) {
    for (int y = top; y < 17; ++y) {
        c.Set(8, y, P::WoodDark);
        c.Set(9, y, P::Wood);
        c.Set(10, y, P::Wood);
        c.Set(11, y, P::WoodDark);
    }
    // Leather grip bands.
    for (int y = 12; y < 17; y += 2) {
        c.FillRect(8, y, 4, 1, C{70, 40, 24, 255});
    }
    c.FillRect(7, 17, 6, 2, stone);
    c.Set(8, 17, C{255, 255, 255, 200});
}

// Builds a weapon from back to front: handle, head, outline. The stone colour marks the quality
// for the weapons and is a free choice for the pickaxe skins, which reuse this function.
PixelCanvas Weapon(Shape shape, Metal m, C stone) {
    PixelCanvas c(ItemArt, ItemArt);
    const char keys[] = "MLDGI";
    const C colors[] = {m.Body, m.Light, m.Dark, stone, P::Ink};
    switch (shape) {
    case Shape::Bone:
        c.Stamp(0, 0, BoneShape, 20, keys, colors);
        // The bone has no pommel, so the stone colour appears as a band across the shaft instead.
        c.FillRect(8, 9, 4, 1, stone);
        break;
    case Shape::Club:
        Handle(c, 7, stone);
        c.Stamp(0, 0, ClubHead, 9, keys, colors);
        break;
    default: {
        Handle(c, 1, stone);
        // GreatHammer is what remains when no test matches. A new shape without its own test or
        // case would be drawn with that head.
        const char* const* head = shape == Shape::Pickaxe    ? PickaxeHead
                                  : shape == Shape::Axe      ? AxeHead
                                  : shape == Shape::GreatAxe ? GreatAxeHead
                                  : shape == Shape::Hammer   ? HammerHead
                                                             : GreatHammerHead;
        c.Stamp(0, 0, head, 9, keys, colors);
        break;
    }
    }
    c.AddOutline(P::Ink);
    return c;
}

struct WeaponLook {
    const char* Id;
    Shape Form;
    Metal Material;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The array size must match the number of rows: a missing row would leave a null Id,
// which WeaponSprite cannot turn into a name. Some colours have an alpha below 255, which makes
// that weapon partly transparent.
const std::array<WeaponLook, 14>& WeaponLooks() {
    static const std::array<WeaponLook, 14> looks{{
        {"Com_1", Shape::Bone, {C{226, 218, 196, 255}, C{250, 246, 232, 255}, C{170, 160, 136, 255}}},
        {"Com_2", Shape::Pickaxe, {P::Steel, C{214, 220, 228, 255}, P::SteelDark}},
        {"Com_3", Shape::Hammer, {P::Stone, P::StoneLight, P::StoneDark}},
        {"Good_1", Shape::Pickaxe, {C{200, 206, 214, 255}, C{246, 248, 252, 255}, C{130, 136, 148, 255}}},
        {"Good_2", Shape::Pickaxe, {P::Gold, P::GoldLight, P::GoldDark}},
        {"Good_3", Shape::Pickaxe, {P::Emerald, C{170, 250, 200, 255}, C{24, 130, 70, 255}}},
        {"Rare_1", Shape::Pickaxe, {P::Gem, C{200, 240, 255, 255}, P::GemDark}},
        {"Rare_2", Shape::Axe, {C{52, 44, 48, 255}, C{110, 98, 104, 255}, C{24, 18, 22, 255}}},
        {"Rare_3", Shape::Club, {C{232, 224, 204, 255}, C{252, 248, 236, 255}, C{150, 140, 120, 255}}},
        {"Epic_1", Shape::Pickaxe, {C{66, 60, 68, 255}, C{120, 108, 126, 255}, C{34, 28, 36, 255}}},
        {"Epic_2", Shape::Pickaxe, {C{170, 230, 250, 190}, C{240, 252, 255, 230}, C{90, 170, 210, 200}}},
        {"Epic_3", Shape::GreatAxe, {P::Gold, P::GoldLight, C{150, 60, 160, 255}}},
        {"Leg_1", Shape::GreatHammer, {C{120, 110, 170, 255}, C{200, 190, 250, 255}, C{60, 50, 100, 255}}},
        {"Leg_2", Shape::GreatAxe, {C{90, 150, 70, 255}, C{180, 230, 120, 255}, C{40, 80, 30, 255}}},
    }};
    return looks;
}

// --- Character looks ---

enum class Hat { None, Helmet, Cap, Hood, Crown, Wizard, TopHat, Ears, Mohawk, Santa, Pointy, Beak };
// A look has a single detail, so a cape and a beard cannot be combined. Character handles the
// values at different stages: the cape behind the body, stripes and ribs on it, and the others on
// the face.
enum class Extra { None, Beard, WhiteBeard, Mask, Stripes, Goggles, Ribs, Nose, Cape };

// A rig other than 2 or 3 is drawn with the ordinary build. HatColor is unused for Hat::None, and
// for a crown it colours only the gem, as the band is always gold.
struct Look {
    int Rig; // 1 ordinary, 2 slim, 3 broad
    C Skin;
    C Shirt;
    C Pants;
    Hat Top;
    C HatColor;
    Extra Detail;
};

constexpr C Fair{241, 194, 150, 255};
constexpr C Tan{224, 172, 105, 255};
constexpr C Brown{141, 85, 36, 255};
constexpr C Green{120, 170, 80, 255};
constexpr C Pale{236, 230, 214, 255};

// The position of a row is the number in its sprite name, so a row inserted in the middle
// renumbers all that follow.
const std::array<Look, ArsenalArt::CharacterLooks>& LookTable() {
    static const std::array<Look, ArsenalArt::CharacterLooks> looks{{
        {1, Fair, C{52, 110, 190, 255}, C{60, 70, 110, 255}, Hat::Helmet, P::Gold, Extra::None},             // Steve
        {1, Tan, C{200, 60, 50, 255}, C{80, 60, 40, 255}, Hat::Cap, C{200, 60, 50, 255}, Extra::Beard},      // Joe
        {2, Fair, C{60, 150, 80, 255}, C{50, 50, 54, 255}, Hat::Hood, C{40, 110, 60, 255}, Extra::None},     // Fred
        {1, Fair, C{40, 40, 44, 255}, C{30, 30, 34, 255}, Hat::Cap, C{30, 30, 34, 255}, Extra::Mask},        // Robber
        {2, Tan, C{240, 130, 60, 255}, C{220, 200, 150, 255}, Hat::Cap, C{240, 220, 120, 255}, Extra::None}, // Tourist
        {2, Fair, C{120, 90, 50, 255}, C{80, 70, 50, 255}, Hat::Hood, C{110, 80, 40, 255}, Extra::Goggles},  // Pilot
        {1, Tan, C{230, 120, 40, 255}, C{230, 120, 40, 255}, Hat::None, P::Clear, Extra::Stripes},           // Prisoner
        {1, Fair, C{30, 30, 34, 255}, C{50, 50, 90, 255}, Hat::Mohawk, C{230, 50, 150, 255}, Extra::None},   // Punk
        {1, Pale, C{230, 60, 60, 255}, C{60, 120, 220, 255}, Hat::Mohawk, C{40, 200, 80, 255}, Extra::Nose}, // Clown
        {1, Brown, C{40, 70, 150, 255}, C{30, 40, 80, 255}, Hat::Cap, C{30, 40, 90, 255}, Extra::None},      // Cop
        {3, Fair, C{200, 30, 30, 255}, C{200, 30, 30, 255}, Hat::Helmet, C{220, 40, 40, 255}, Extra::None}, // Daredevil
        {3, Fair, C{150, 30, 60, 255}, C{30, 30, 34, 255}, Hat::TopHat, C{30, 30, 34, 255}, Extra::Cape},   // Showman
        {2, Fair, C{50, 160, 70, 255}, C{200, 40, 40, 255}, Hat::Pointy, C{50, 160, 70, 255}, Extra::None}, // Elf
        {2, Fair, C{200, 30, 30, 255}, C{200, 30, 30, 255}, Hat::Santa, C{200, 30, 30, 255},
         Extra::WhiteBeard},                                                                           // Santa
        {3, Green, C{100, 60, 30, 255}, C{70, 50, 30, 255}, Hat::Crown, P::Gold, Extra::Cape},         // Goblin King
        {3, Fair, C{230, 230, 240, 255}, C{120, 140, 200, 255}, Hat::Crown, P::Gem, Extra::Cape},      // Elven King
        {3, Pale, C{60, 56, 60, 255}, C{50, 46, 50, 255}, Hat::None, P::Clear, Extra::Ribs},           // Skeleton
        {3, Pale, C{34, 30, 34, 255}, C{34, 30, 34, 255}, Hat::Beak, C{34, 30, 34, 255}, Extra::Cape}, // Plague Doctor
        {3, Fair, C{130, 130, 140, 255}, C{110, 110, 120, 255}, Hat::Wizard, C{130, 130, 140, 255},
         Extra::WhiteBeard}, // Minedalf
        {2, Pale, C{240, 236, 230, 255}, C{240, 236, 230, 255}, Hat::Ears, C{250, 200, 210, 255}, Extra::None}, // Bunny
        {1, Tan, C{130, 70, 160, 255}, C{60, 70, 110, 255}, Hat::Helmet, P::Gold, Extra::Beard},
        {2, Brown, C{40, 160, 160, 255}, C{80, 60, 40, 255}, Hat::Cap, C{40, 160, 160, 255}, Extra::None},
        {3, Fair, C{90, 60, 40, 255}, C{50, 50, 54, 255}, Hat::Hood, C{90, 60, 40, 255}, Extra::Beard},
        {1, Fair, C{210, 100, 150, 255}, C{70, 90, 60, 255}, Hat::Crown, P::Gold, Extra::None},
        {2, Tan, C{220, 160, 40, 255}, C{60, 70, 110, 255}, Hat::Wizard, C{60, 60, 160, 255}, Extra::None},
        {3, Brown, C{120, 120, 130, 255}, C{50, 50, 54, 255}, Hat::Helmet, P::Steel, Extra::Goggles},
    }};
    return looks;
}

// Places the hat relative to the head: headX is its left column, headW its width and headY its top
// row. Character passes 9, 6 and 5, so the helmet dome spans columns 8 to 15 and its brim columns
// 7 to 16. It runs after the face, since brims and hood sides lie over or beside it.
void DrawTop(PixelCanvas& c, Hat hat, C color, int headX, int headW, int headY) {
    const int x = headX;
    const int w = headW;
    const int y = headY;
    switch (hat) {
    case Hat::None:
        c.FillRect(x, y, w, 1, C{90, 60, 40, 255}); // hair
        break;
    case Hat::Helmet:
        c.FillRect(x - 1, y - 2, w + 2, 3, color);
        c.FillRect(x - 2, y, w + 4, 1, PixelCanvas::Shade(color, 0.7f));
        c.FillRect(x + w / 2 - 1, y - 2, 2, 2, P::GoldLight);
        break;
    case Hat::Cap:
        c.FillRect(x, y - 2, w, 2, color);
        // The peak starts at the left edge of the head and runs three pixels past the right one,
        // so the figure seems to look right. The beak further down points the same way.
        c.FillRect(x, y, w + 3, 1, PixelCanvas::Shade(color, 0.7f));
        break;
    case Hat::Hood:
        c.FillRect(x - 1, y - 2, w + 2, 2, color);
        c.FillRect(x - 1, y, 1, 5, color);
        c.FillRect(x + w, y, 1, 5, color);
        break;
    case Hat::Crown:
        c.FillRect(x, y - 2, w, 2, P::Gold);
        c.Set(x, y - 3, P::Gold);
        c.Set(x + w / 2, y - 3, P::Gold);
        c.Set(x + w - 1, y - 3, P::Gold);
        c.Set(x + w / 2, y - 2, color);
        break;
    case Hat::Wizard:
        c.FillRect(x - 2, y, w + 4, 1, color);
        c.FillRect(x, y - 2, w, 2, color);
        c.FillRect(x + 1, y - 4, w - 2, 2, color);
        c.FillRect(x + 2, y - 6, w - 4, 2, color);
        break;
    case Hat::TopHat:
        c.FillRect(x - 2, y, w + 4, 1, color);
        c.FillRect(x, y - 5, w, 5, color);
        c.FillRect(x, y - 2, w, 1, P::Red);
        break;
    case Hat::Ears:
        c.FillRect(x + 1, y - 6, 2, 6, P::White);
        c.FillRect(x + w - 3, y - 6, 2, 6, P::White);
        c.Set(x + 1, y - 4, color);
        c.Set(x + w - 2, y - 4, color);
        // This pixel is the nose, four rows below the top of the head, and has nothing to do with
        // the ears themselves.
        c.Set(x + w / 2, y + 4, color);
        break;
    case Hat::Mohawk:
        c.FillRect(x + w / 2 - 1, y - 4, 2, 4, color);
        break;
    case Hat::Santa:
        c.FillRect(x, y - 2, w, 2, color);
        // The upper part is three pixels narrower and shifted two to the right, so the cap tips
        // over towards its white bobble.
        c.FillRect(x + 2, y - 4, w - 3, 2, color);
        c.Set(x + w, y - 3, P::White);
        c.FillRect(x - 1, y, w + 2, 1, P::White);
        break;
    case Hat::Pointy:
        c.FillRect(x, y - 2, w, 2, color);
        c.FillRect(x + 2, y - 4, w - 3, 2, color);
        c.Set(x + w, y - 5, P::Gold);
        c.Set(x - 1, y + 2, color); // pointed ears
        c.Set(x + w, y + 2, color);
        break;
    case Hat::Beak:
        c.FillRect(x - 1, y - 2, w + 2, 2, color);
        c.FillRect(x - 2, y, w + 4, 1, color);
        c.FillRect(x + w, y + 3, 3, 2, C{200, 190, 160, 255});
        c.Set(x + 1, y + 2, P::Gem);
        c.Set(x + w - 2, y + 2, P::Gem);
        break;
    }
}

// Paints one figure from back to front: legs, cape, body and arms, head, face, hat and outline.
// The positions derive from the build, so the parts stay joined for each rig.
PixelCanvas Character(const Look& look) {
    PixelCanvas c(LookArt, LookArt);
    // Rigs differ in build: ordinary, slim and tall, broad.
    const int bodyW = look.Rig == 2 ? 6 : (look.Rig == 3 ? 10 : 8);
    // Centres the body on the canvas: widths 8, 6 and 10 start at columns 8, 9 and 7. The widths
    // are even, so the halves come out equal.
    const int bodyX = 12 - bodyW / 2;
    const int bodyTop = look.Rig == 2 ? 11 : 11;
    const int legTop = look.Rig == 2 ? 17 : 18;
    // The legs end at row 21 for each build, directly above the boots. The slim rig starts them at
    // row 17 instead of 18 and so gets five rows instead of four.
    const int legH = 22 - legTop;
    const C shirtLight = PixelCanvas::Shade(look.Shirt, 1.2f);
    const C sleeve = PixelCanvas::Shade(look.Shirt, 0.85f);
    // Legs and boots.
    c.FillRect(bodyX + 1, legTop, 2, legH, look.Pants);
    // Mirrors the left leg from the other edge of the body. The ordinary build has legs in columns
    // 9 to 10 and 13 to 14; in the slim one they touch.
    c.FillRect(bodyX + bodyW - 3, legTop, 2, legH, look.Pants);
    c.FillRect(bodyX, 22, 3, 2, P::WoodDark);
    c.FillRect(bodyX + bodyW - 3, 22, 3, 2, P::WoodDark);
    // The cape must come after the legs and before the body. It hides the top two rows of the
    // legs, while the body and arms then cover most of it, leaving its edges to show.
    if (look.Detail == Extra::Cape) {
        c.FillRect(bodyX - 1, bodyTop, bodyW + 2, legTop - bodyTop + 2, PixelCanvas::Shade(look.Shirt, 0.6f));
    }
    // Body and arms; the right hand sits where the scene puts the weapon.
    c.FillRect(bodyX, bodyTop, bodyW, legTop - bodyTop, look.Shirt);
    c.FillRect(bodyX, bodyTop, bodyW, 1, shirtLight);
    c.FillRect(bodyX - 2, bodyTop + 1, 2, 5, sleeve);
    c.FillRect(bodyX + bodyW, bodyTop + 1, 2, 5, sleeve);
    // The hands are the single row below the five rows of sleeve, at row 17.
    c.FillRect(bodyX - 2, bodyTop + 6, 2, 1, look.Skin);
    c.FillRect(bodyX + bodyW, bodyTop + 6, 2, 1, look.Skin);
    switch (look.Detail) {
    case Extra::Stripes:
        // The stripes run past the body to the end of the legs, on rows 12, 14, 16, 18 and 20, and
        // stop before the boots. This case and the ribs leave out the belt of the default case.
        for (int y = bodyTop + 1; y < legH + legTop; y += 2) {
            c.FillRect(bodyX, y, bodyW, 1, P::Ink);
        }
        break;
    case Extra::Ribs:
        // With the broad build the ribs fall on rows 12, 14 and 16. They stay one pixel inside the
        // body on each side, and the spine drawn next crosses them.
        for (int y = bodyTop + 1; y < legTop - 1; y += 2) {
            c.FillRect(bodyX + 1, y, bodyW - 2, 1, Pale);
        }
        c.FillRect(12, bodyTop, 1, legTop - bodyTop, Pale);
        break;
    default:
        c.FillRect(bodyX, legTop - 2, bodyW, 1, P::WoodDark); // belt
        c.Set(12, legTop - 2, P::Gold);
        break;
    }
    // Head.
    constexpr int headX = 9;
    constexpr int headW = 6;
    // The head is six rows high and ends right above the body: with the body at row 11 it fills
    // rows 5 to 10.
    const int headY = bodyTop - 6;
    c.FillRect(headX, headY, headW, 6, look.Skin);
    c.FillRect(headX, headY + 5, headW, 1, PixelCanvas::Shade(look.Skin, 0.85f));
    // The ribs detail also decides the head: the skull gets larger eye sockets and a dark jaw row,
    // and the default case further down then skips the usual mouth.
    const bool skull = look.Detail == Extra::Ribs;
    c.Set(headX + 1, headY + 2, P::Ink);
    c.Set(headX + 4, headY + 2, P::Ink);
    if (skull) {
        c.FillRect(headX + 1, headY + 2, 2, 2, P::Ink);
        c.FillRect(headX + 3, headY + 2, 2, 2, P::Ink);
        c.FillRect(headX + 1, headY + 5, 4, 1, P::Ink);
    }
    switch (look.Detail) {
    case Extra::Beard:
        c.FillRect(headX, headY + 4, headW, 2, C{110, 70, 40, 255});
        break;
    case Extra::WhiteBeard:
        // The long beard reaches two rows below the head onto the shirt, so it has to be drawn
        // after the body.
        c.FillRect(headX, headY + 4, headW, 3, P::White);
        c.FillRect(headX + 1, headY + 7, headW - 2, 1, P::White);
        break;
    case Extra::Mask:
        // The mask covers the ink eyes already painted on this row, so they are set again in white
        // to stay visible.
        c.FillRect(headX, headY + 2, headW, 1, P::Ink);
        c.Set(headX + 1, headY + 2, P::White);
        c.Set(headX + 4, headY + 2, P::White);
        break;
    case Extra::Goggles:
        c.FillRect(headX, headY + 1, headW, 2, P::WoodDark);
        c.Set(headX + 1, headY + 2, P::Gem);
        c.Set(headX + 4, headY + 2, P::Gem);
        break;
    case Extra::Nose:
        c.Set(headX + 2, headY + 3, P::Red);
        c.Set(headX + 3, headY + 3, P::Red);
        break;
    default:
        if (!skull) {
            c.FillRect(headX + 2, headY + 4, 2, 1, PixelCanvas::Shade(look.Skin, 0.7f));
        }
        break;
    }
    // The hat goes on after the face and before the outline, so the outline includes it.
    DrawTop(c, look.Top, look.HatColor, headX, headW, headY);
    c.AddOutline(P::Ink);
    return c;
}

// --- Pickaxe skins ---

struct PickaxeLook {
    Metal Head;
    // Fixed per skin, whereas the weapons take this colour from their quality.
    C Stone;
    bool Fish;
    bool Jaws;
};

// As with the characters, the position of a row becomes the number in the sprite name.
const std::array<PickaxeLook, ArsenalArt::PickaxeLooks>& PickaxeLookTable() {
    static const std::array<PickaxeLook, ArsenalArt::PickaxeLooks> looks{{
        {{P::Steel, C{214, 220, 228, 255}, P::SteelDark}, P::StoneLight, false, false},
        {{C{200, 206, 214, 255}, C{246, 248, 252, 255}, C{130, 136, 148, 255}}, P::Gem, false, false},
        {{P::Gold, P::GoldLight, P::GoldDark}, P::Red, false, false},
        {{P::Emerald, C{170, 250, 200, 255}, C{24, 130, 70, 255}}, P::Gold, false, false},
        {{P::Gem, C{200, 240, 255, 255}, P::GemDark}, P::White, false, false},
        {{C{80, 150, 220, 255}, C{170, 220, 250, 255}, C{30, 80, 150, 255}}, P::Gold, true, false},
        {{P::Stone, P::StoneLight, P::StoneDark}, P::Magma, false, true},
        {{P::Obsidian, P::ObsidianLight, C{20, 12, 30, 255}}, P::Magma, false, false},
        {{P::Copper, C{240, 170, 100, 255}, C{130, 70, 30, 255}}, P::Emerald, false, false},
        {{P::Red, P::RedLight, P::RedDark}, P::Gold, false, false},
        {{C{150, 90, 200, 255}, C{210, 170, 250, 255}, C{80, 40, 120, 255}}, P::Gem, false, false},
    }};
    return looks;
}

// Starts from the finished pickaxe, outline included. The extra marks are painted over it and so
// get no outline of their own.
PixelCanvas PickaxeSkin(const PickaxeLook& look) {
    PixelCanvas c = Weapon(Shape::Pickaxe, look.Head, look.Stone);
    if (look.Fish) {
        // A fish's eye and tail fin on the head.
        c.Set(4, 4, P::Ink);
        c.FillRect(17, 6, 2, 3, look.Head.Light);
    }
    if (look.Jaws) {
        // The teeth sit at columns 3, 6, 9, 12 and 15, just below the arch of the head. The two
        // eyes mirror each other, as 5 and 14 add up to 19, the last column.
        for (int x = 3; x < 17; x += 3) {
            c.Set(x, 4, P::White);
        }
        c.Set(5, 3, P::Magma);
        c.Set(14, 3, P::Magma);
    }
    return c;
}

// A swirl of violet rings with sparks: the portal the cards fly out of.
PixelCanvas PortalSwirl() {
    constexpr int Size = 48;
    PixelCanvas c(Size, Size);
    const C rings[] = {C{40, 16, 70, 255}, C{90, 40, 150, 255}, C{150, 80, 220, 255}, C{210, 150, 255, 255}};
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // The centre is 23.5 because the columns run from 0 to 47, which puts it between the
            // two middle pixels.
            const float dx = static_cast<float>(x) - 23.5f;
            const float dy = static_cast<float>(y) - 23.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the circle stay clear. The disc covers columns 1 to 46, so one free
            // pixel remains on each side for the outline.
            if (r > 23.0f) {
                continue;
            }
            const float angle = std::atan2(dy, dx);
            // Spiral arms: the ring index shifts with the angle.
            const float band = r / 23.0f * 6.0f + angle * 4.0f / 6.2831853f;
            // The distance adds six ring steps from centre to rim, and the angle adds from -2 to
            // 2. Across the line where the angle jumps, the band changes by 4, a full cycle of
            // colours, so no seam shows. The floor is needed for negative bands near the centre:
            // -0.5 becomes -1, and the mask turns that into ring 3, while plain truncation would
            // give 0.
            const int k = static_cast<int>(std::floor(band)) & 3;
            C col = rings[static_cast<std::size_t>(k)];
            // The bright core replaces the ring colour within five pixels of the centre.
            if (r < 5.0f) {
                col = C{250, 230, 255, 255};
            }
            c.Set(x, y, col);
            // Sparks are set after the ring colour and can also fall on the core. A lower
            // threshold would give more of them.
            if (PixelCanvas::Noise(x, y, 77) > 0.97f) {
                c.Set(x, y, P::White);
            }
        }
    }
    c.AddOutline(P::Ink);
    return c;
}

} // namespace

// The view is copied into a string first because it cannot be joined to text directly. "Com_1"
// gives "weapon_Com_1".
std::string ArsenalArt::WeaponSprite(std::string_view id) {
    return "weapon_" + std::string(id);
}

// The index is not checked: any number gives a name, but only those from 0 to CharacterLooks - 1
// are registered by Generate.
std::string ArsenalArt::CharacterSprite(int index) {
    return "skin_character_" + std::to_string(index);
}

std::string ArsenalArt::PickaxeSprite(int index) {
    return "skin_pickaxe_" + std::to_string(index);
}

// One name stands for the whole set: "Com_1" is the first sprite Generate stores, so finding it
// counts as everything being there. If that id left the weapon table, each call would draw all
// sprites again.
void ArsenalArt::Ensure() {
    auto& atlas = engine::World::Current().State<engine::SpriteAtlas>();
    if (!atlas.Contains(WeaponSprite("Com_1"))) {
        Generate(atlas);
    }
}

// The weapon's id serves twice, once to look up the quality that colours the stone and once for
// the sprite name, so the ids in the table must be the ones WeaponsManager uses.
void ArsenalArt::Generate(engine::SpriteAtlas& atlas) {
    for (const WeaponLook& look : WeaponLooks()) {
        const C stone = ToColor32(QualityMarker::ColorOf(static_cast<int>(WeaponsManager::GetQuality(look.Id))));
        Put(atlas, WeaponSprite(look.Id), Weapon(look.Form, look.Material, stone), ItemScale);
    }
    for (int i = 0; i < CharacterLooks; ++i) {
        Put(atlas, CharacterSprite(i), Character(LookTable()[static_cast<std::size_t>(i)]), LookScale);
    }
    for (int i = 0; i < PickaxeLooks; ++i) {
        Put(atlas, PickaxeSprite(i), PickaxeSkin(PickaxeLookTable()[static_cast<std::size_t>(i)]), ItemScale);
    }
    // At factor 6 the portal becomes 288 by 288 pixels.
    Put(atlas, "portal", PortalSwirl(), 6);
}

// Lists the names in the order Generate stores them, from the same tables and counts. The portal
// is written out by hand in both places, so a change to its name has to be made twice.
std::vector<std::string> ArsenalArt::Names() {
    std::vector<std::string> names;
    for (const WeaponLook& look : WeaponLooks()) {
        names.push_back(WeaponSprite(look.Id));
    }
    for (int i = 0; i < CharacterLooks; ++i) {
        names.push_back(CharacterSprite(i));
    }
    for (int i = 0; i < PickaxeLooks; ++i) {
        names.push_back(PickaxeSprite(i));
    }
    names.push_back("portal");
    return names;
}
