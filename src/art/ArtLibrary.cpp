/*
 * Draws the game's blocks, cracks, heroes, interface pieces and icons in code and stores them by
 * name in a sprite atlas. ArtLibrary::Generate runs one drawing function per group; these paint on
 * small PixelCanvas objects, and Put enlarges the result by a whole factor and hands it to the
 * atlas. Variety comes from fixed seeds passed to PixelCanvas::Noise and from index arithmetic, so
 * no state is kept between calls. ArtLibrary::Names builds the list of names separately, without
 * looking at the atlas, so a sprite added, renamed or dropped in one must be changed in the other
 * too.
 */
#include "art/ArtLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "art/ArchaeologistArt.h"
#include "art/ArtPalette.h"
#include "art/PixelCanvas.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

using P = ArtPalette;
using C = engine::Color32;

// Keeps the colour channels and swaps the opacity, so a palette colour can serve as a glow or a
// shade without an entry of its own.
constexpr C WithAlpha(C c, std::uint8_t a) {
    return C{c.R, c.G, c.B, a};
}

// The factor goes into the width, the height and Scaled alike, so the size given to the atlas
// always matches the pixels. The border is passed on unscaled and therefore has to be given in
// enlarged pixels: 4 drawn pixels at factor 4 are a border of 16.
void Put(engine::SpriteAtlas& atlas, const std::string& name, const PixelCanvas& canvas, int factor,
         engine::SliceBorder border = {}) {
    atlas.Set(name, canvas.Width() * factor, canvas.Height() * factor, canvas.Scaled(factor), border);
}

// --- Blocks ---

constexpr int BlockArt = 32;
// Blocks and crack overlays share this art size and scale, 32 x 4 = 128 pixels a side, so a crack
// sprite lies exactly over a block sprite.
constexpr int BlockScale = 4;

// Stone with soft noise and a bevel, the body of every ordinary block.
void StoneBase(PixelCanvas& c, std::uint32_t seed, C base, C dark, C light) {
    // Sets every pixel of the canvas, so it has to run before ore, veins or marks are drawn;
    // anything painted earlier would be lost.
    for (int y = 0; y < BlockArt; ++y) {
        for (int x = 0; x < BlockArt; ++x) {
            // Two noise layers: a coarse one that is constant over 2 x 2 pixels and a fine one per
            // pixel. The weights add up to 1, so the thresholds below keep their meaning. Coarse
            // 0.2 and fine 0.3 give 0.12 + 0.12 = 0.24, under 0.28, hence dark. The shifted seed
            // keeps the fine layer from sampling the same pattern as the coarse one.
            const float n = PixelCanvas::Noise(x / 2, y / 2, seed) * 0.6f + PixelCanvas::Noise(x, y, seed + 7) * 0.4f;
            C col = n < 0.28f ? dark : (n > 0.78f ? light : base);
            c.Set(x, y, col);
        }
    }
    // Bevel: light top and left, dark bottom and right.
    c.FillRect(0, 0, BlockArt, 2, WithAlpha(light, 200));
    c.FillRect(0, 0, 2, BlockArt, WithAlpha(light, 140));
    c.FillRect(0, BlockArt - 2, BlockArt, 2, WithAlpha(P::Ink, 170));
    c.FillRect(BlockArt - 2, 0, 2, BlockArt, WithAlpha(P::Ink, 130));
    // Goes last because the bevel bands are two pixels wide and start at the border: the ink
    // covers their outer pixel and leaves the inner one as the visible bevel.
    c.Outline(0, 0, BlockArt, BlockArt, P::Ink);
}

// Clusters of ore nuggets with a highlight pixel each.
void Ore(PixelCanvas& c, std::uint32_t seed, C ore, C shine, int clusters) {
    for (int k = 0; k < clusters; ++k) {
        // Noise from 0 to 1 puts the centre between 5 and 27, for example 0.5 gives 5 + 11 = 16. A
        // nugget reaches from one pixel before the centre to two after it, so it stays within 4 to
        // 29 and off the two-pixel bevel. The second argument, 1 or 2, makes x and y independent
        // of each other.
        const int cx = 5 + static_cast<int>(PixelCanvas::Noise(k, 1, seed) * 22);
        const int cy = 5 + static_cast<int>(PixelCanvas::Noise(k, 2, seed) * 22);
        c.FillRect(cx, cy, 3, 2, ore);
        c.FillRect(cx + 1, cy - 1, 2, 1, ore);
        // Painted after the body, so the shadow also takes over the body's lower left pixel.
        // Clusters may overlap, in which case the later one covers the earlier.
        c.FillRect(cx - 1, cy + 1, 2, 2, PixelCanvas::Shade(ore, 0.7f));
        c.Set(cx + 1, cy, shine);
    }
}

// Draws the ordinary blocks from a table of looks, then the boss block, which reuses the stone
// body and adds its own veins, rim and mark.
void Blocks(engine::SpriteAtlas& atlas) {
    struct Look {
        C Base, Dark, Light, OreColor, Shine;
        int Clusters;
    };
    // The position in this table is the number in the sprite's name, so reordering rows changes
    // which block shows which look. The array length comes from OrdinaryBlockLooks: too many rows
    // fail to compile, while too few leave zeroed, colourless looks at the end.
    const std::array<Look, ArtLibrary::OrdinaryBlockLooks> looks = {{
        {P::Stone, P::StoneDark, P::StoneLight, P::Stone, P::Stone, 0},
        {P::Stone, P::StoneDark, P::StoneLight, P::Coal, C{90, 90, 96, 255}, 6},
        {P::Dirt, P::DirtDark, C{122, 88, 60, 255}, P::Copper, C{255, 190, 120, 255}, 5},
        {P::StoneDark, C{52, 46, 44, 255}, P::Stone, P::Iron, P::White, 5},
        {P::Stone, P::StoneDark, P::StoneLight, P::Gold, P::GoldLight, 6},
        {C{70, 72, 84, 255}, C{46, 48, 58, 255}, C{98, 102, 118, 255}, P::Gem, C{200, 240, 255, 255}, 4},
    }};
    for (int i = 0; i < ArtLibrary::OrdinaryBlockLooks; ++i) {
        const Look& l = looks[static_cast<std::size_t>(i)];
        PixelCanvas c(BlockArt, BlockArt);
        StoneBase(c, 100u + static_cast<std::uint32_t>(i), l.Base, l.Dark, l.Light);
        // The first look has no clusters and is plain stone; its ore and shine colours are
        // placeholders that are not read.
        if (l.Clusters > 0) {
            // Ore seeds start at 200 and stone seeds at 100, both shifted by the look's index, so
            // blocks that share the same stone colours still differ in grain and in nugget
            // positions.
            Ore(c, 200u + static_cast<std::uint32_t>(i), l.OreColor, l.Shine, l.Clusters);
        }
        Put(atlas, "block_stone_" + std::to_string(i), c, BlockScale);
    }

    // The boss: obsidian split by glowing magma veins, with an ember rim.
    PixelCanvas boss(BlockArt, BlockArt);
    StoneBase(boss, 999u, P::Obsidian, C{28, 16, 40, 255}, P::ObsidianLight);
    // Four veins start at x = 4, 11, 18 and 25 and run from top to bottom, moving one pixel left
    // or right on every row as the noise decides.
    for (int v = 0; v < 4; ++v) {
        int x = 4 + v * 7;
        int y = 2;
        while (y < BlockArt - 2) {
            boss.Set(x, y, P::Magma);
            // The two neighbours are blended rather than set, so the stone shows through as a
            // glow, stronger on the right (160) than on the left (110).
            boss.Blend(x + 1, y, WithAlpha(P::Ember, 160));
            boss.Blend(x - 1, y, WithAlpha(P::Magma, 110));
            y += 1;
            x += PixelCanvas::Noise(v, y, 77u) < 0.5f ? -1 : 1;
            // Limits x to 2..29, so that the glow at x - 1 and x + 1 stays within 1..30 and never
            // touches the outline column.
            x = std::clamp(x, 2, BlockArt - 3);
        }
    }
    // The rim lies on the pixel just inside the outline and is blended over the bevel left there
    // by StoneBase. The top edge uses the brighter ember, the other three magma. Starting at 2 and
    // ending at 29 skips the corner pixels, which two sides would otherwise blend twice.
    for (int i = 2; i < BlockArt - 2; ++i) {
        boss.Blend(i, 1, WithAlpha(P::Ember, 200));
        boss.Blend(i, BlockArt - 2, WithAlpha(P::Magma, 200));
        boss.Blend(1, i, WithAlpha(P::Magma, 180));
        boss.Blend(BlockArt - 2, i, WithAlpha(P::Magma, 180));
    }
    // A skull mark in the middle tells the boss at a glance.
    static const char* const skull[] = {
        ".eeeee.", "eeeeeee", "e.eee.e", "e..e..e", "eeeeeee", ".eeeee.", ".e.e.e.",
    };
    const C skullColor[] = {P::Ember};
    // Comes after the veins so that the mark lies over them. The dots in the rows are not in the
    // key string, so eyes and gaps get no colour of their own.
    boss.Stamp(12, 12, skull, 7, "e", skullColor);
    boss.Outline(0, 0, BlockArt, BlockArt, P::Ink);
    Put(atlas, "block_boss", boss, BlockScale);
}

// Crack overlays: each stage adds a fissure running out from near the middle to the previous ones, so the damage
// only ever grows and the last stages split the block from edge to edge.
void Cracks(engine::SpriteAtlas& atlas) {
    // One canvas serves every stage and is never cleared; this is what makes stage n contain the
    // fissures 0 to n. Creating it inside the loop would leave a single fissure per sprite, and
    // running the stages out of order would break the growth.
    PixelCanvas c(BlockArt, BlockArt);
    const C dark{16, 12, 10, 235};
    const C edge{210, 200, 190, 90};
    for (int stage = 0; stage < ArtLibrary::CrackStages; ++stage) {
        const std::uint32_t seed = 500u + static_cast<std::uint32_t>(stage);
        // 2.39996 radians are about 137.5 degrees: stage 1 points to 137.5, stage 2 to 275 and
        // stage 3 to 412.5, which is 52.5, so successive fissures open on different sides.
        const double angle = stage * 2.39996; // the golden angle spreads the fissures round the block
        // Starts three pixels from the middle in the fissure's own direction, so the fissures do
        // not all begin on one pixel. Stage 0 has angle 0 and starts at (19, 16).
        double x = 16.0 + std::cos(angle) * 3.0;
        double y = 16.0 + std::sin(angle) * 3.0;
        // Steps are one pixel long. Stage 0 takes 7 and ends at most 10 pixels from the middle,
        // well inside the block; stage 5 may take 17, enough to reach the edge, where the bounds
        // check below ends it.
        const int length = 7 + stage * 2;
        for (int s = 0; s < length; ++s) {
            const int ix = static_cast<int>(x);
            const int iy = static_cast<int>(y);
            c.Set(ix, iy, dark);
            // The second dark pixel makes the fissure two wide, and the pale one below it acts as
            // a lit lower lip.
            c.Set(ix + 1, iy, dark);
            c.Blend(ix, iy + 1, edge);
            // The wobble is at most 0.8 radians to either side and is added to the fixed angle,
            // not accumulated. Each step therefore gains at least cos 0.8, about 0.7 pixels, in
            // the main direction, and a fissure cannot curl back on itself.
            const double wobble = (PixelCanvas::Noise(s, stage, seed) - 0.5) * 1.6;
            x += std::cos(angle + wobble);
            y += std::sin(angle + wobble);
            // Stops while ix + 1 and iy + 1 still lie inside the canvas. A fissure that ends here
            // before its halfway step also gets no side branch.
            if (x < 1 || y < 1 || x > BlockArt - 3 || y > BlockArt - 3) {
                break;
            }
            // Side branches from the fourth stage on.
            if (stage >= 3 && s == length / 2) {
                // The branch walks on copies, so the main fissure carries on from where it was.
                double bx = x;
                double by = y;
                // About 69 degrees off the main direction, to one side for even stages and to the
                // other for odd ones.
                const double side = angle + (stage % 2 == 0 ? 1.2 : -1.2);
                // Branches lengthen slowly with the stage: 4 + 3 / 2 = 5 pixels at stage 3 and 6
                // at stage 4. They run straight, without wobble.
                for (int b = 0; b < 4 + stage / 2; ++b) {
                    c.Set(static_cast<int>(bx), static_cast<int>(by), dark);
                    bx += std::cos(side);
                    by += std::sin(side);
                }
            }
        }
        // Stores the canvas as it stands after this stage, before the next fissure is added.
        Put(atlas, "crack_" + std::to_string(stage), c, BlockScale);
    }
}

// --- Heroes ---

constexpr int HeroArt = 24;
// 24 drawn pixels become 96 on each side.
constexpr int HeroScale = 4;

// Hero casts i % 6 to this type, so the order decides who wears what, and a new hat needs a larger
// modulus there to appear.
enum class Hat { Helmet, Cap, Hood, Bandana, Crown, Wizard };
// Chosen in Hero by a number modulo 4, so the same rule applies: order matters, and the modulus
// must equal the number of tools.
enum class Tool { Pickaxe, Shovel, Hammer, Drill };

// Tools occupy columns 16 to 23, over the arm on the right of the picture, so this has to run
// after the body. The two metal shades come from the caller; wooden handles and the drill's red
// body are the same for every hero.
void DrawTool(PixelCanvas& c, Tool tool, C metal, C metalDark) {
    switch (tool) {
    case Tool::Pickaxe:
        c.Line(17, 19, 21, 9, P::Wood);
        c.Line(18, 19, 22, 9, P::WoodDark);
        c.Line(17, 8, 20, 7, metal);
        c.Line(20, 7, 23, 9, metal);
        c.Set(16, 9, metalDark);
        c.Set(23, 10, metalDark);
        break;
    case Tool::Shovel:
        c.Line(19, 6, 19, 17, P::Wood);
        c.FillRect(18, 5, 3, 1, P::WoodDark);
        c.FillRect(17, 17, 5, 4, metal);
        c.FillRect(18, 21, 3, 1, metalDark);
        break;
    case Tool::Hammer:
        c.Line(19, 10, 19, 19, P::Wood);
        c.FillRect(16, 7, 7, 4, metal);
        // Repaints the bottom row of the head drawn just above, giving it a shaded underside.
        c.FillRect(16, 10, 7, 1, metalDark);
        break;
    case Tool::Drill:
        c.FillRect(17, 13, 3, 5, P::Red);
        c.FillRect(20, 14, 2, 3, metal);
        c.FillRect(22, 15, 2, 1, metalDark);
        c.Set(18, 12, metalDark);
        break;
    }
}

// Fits the head that Hero draws in columns 9 to 14, rows 5 to 10. The eyes sit in row 7, which the
// hats leave free; the hood does reach lower, but in columns 8 and 15, beside the face. Helmet and
// crown ignore the colour passed in.
void DrawHat(PixelCanvas& c, Hat hat, C color) {
    switch (hat) {
    case Hat::Helmet:
        c.FillRect(8, 3, 8, 3, P::Gold);
        c.FillRect(7, 5, 10, 1, P::GoldDark);
        c.FillRect(11, 3, 2, 2, P::GoldLight); // the lamp
        c.Set(12, 2, P::Ember);
        break;
    case Hat::Cap:
        c.FillRect(9, 3, 6, 2, color);
        c.FillRect(9, 5, 9, 1, PixelCanvas::Shade(color, 0.7f));
        break;
    case Hat::Hood:
        c.FillRect(8, 3, 8, 2, color);
        c.FillRect(8, 5, 1, 5, color);
        c.FillRect(15, 5, 1, 5, color);
        c.FillRect(9, 2, 6, 1, PixelCanvas::Shade(color, 0.8f));
        break;
    case Hat::Bandana:
        c.FillRect(9, 4, 6, 2, color);
        c.Set(15, 5, color);
        c.Set(16, 6, color);
        c.Set(10, 4, P::White);
        c.Set(13, 5, P::White);
        break;
    case Hat::Crown:
        c.FillRect(9, 3, 6, 2, P::Gold);
        c.Set(9, 2, P::Gold);
        c.Set(12, 2, P::Gold);
        c.Set(14, 2, P::Gold);
        c.Set(11, 3, P::Red);
        c.Set(13, 3, P::Gem);
        break;
    case Hat::Wizard:
        c.FillRect(8, 4, 8, 1, color);
        c.FillRect(9, 3, 6, 1, color);
        c.FillRect(10, 1, 4, 2, color);
        c.Set(12, 0, color);
        c.Set(11, 2, P::Ember);
        break;
    }
}

// Builds one hero entirely from its position, so the same number always gives the same figure.
// Changing a table, its length or a formula below alters the look of existing heroes.
PixelCanvas Hero(int position) {
    // Positions start at 1 and the tables at 0. A position below 1 would make i negative, and the
    // remainders used as indices could then be negative as well. Example: position 8 gives i = 7,
    // which means a cap, shirt 8, skin 2, trousers 2, a pickaxe, no beard and steel.
    const int i = position - 1;
    static constexpr std::array<C, 5> skins = {C{241, 194, 150, 255}, C{224, 172, 105, 255}, C{198, 134, 66, 255},
                                               C{141, 85, 36, 255}, C{255, 219, 172, 255}};
    static constexpr std::array<C, 10> shirts = {
        C{200, 60, 50, 255},  C{52, 110, 190, 255},  C{60, 150, 80, 255},   C{220, 160, 40, 255}, C{130, 70, 160, 255},
        C{40, 160, 160, 255}, C{210, 100, 150, 255}, C{120, 120, 130, 255}, C{230, 110, 40, 255}, C{90, 60, 40, 255}};
    static constexpr std::array<C, 4> pants = {C{60, 70, 110, 255}, C{80, 60, 40, 255}, C{50, 50, 54, 255},
                                               C{70, 90, 60, 255}};
    const Hat hat = static_cast<Hat>(i % 6);
    // The extra i / 6 shifts the shirts by one each time the hats start over. For a given hat the
    // shirt index then moves by 7, not 6, so that hat meets all ten shirts and a pair returns
    // after 60 heroes; with i alone it would meet five and repeat after 30.
    const C shirt = shirts[static_cast<std::size_t>((i / 6 + i) % 10)];
    // Stepping by 3 in a table of 5 visits 1, 4, 2, 0, 3, so all tones appear and neighbouring
    // heroes never share one.
    const C skin = skins[static_cast<std::size_t>((i * 3 + 1) % 5)];
    const C pant = pants[static_cast<std::size_t>((i / 3) % 4)];
    // Tools change every two heroes, with i / 7 adding a further step now and then: i = 6 gives 3
    // + 0 = 3, the drill, and i = 7 gives 3 + 1 = 4, back to the pickaxe.
    const Tool tool = static_cast<Tool>((i / 2 + i / 7) % 4);
    // Two overlapping cycles make the beards look irregular: i = 1, 4, 5, 9, 13 and so on.
    const bool beard = (i % 4) == 1 || (i % 9) == 4;
    // Later heroes carry finer metal: iron, then gold, then crystal.
    const C metal = i < 14 ? P::Steel : (i < 28 ? P::Gold : P::Gem);
    // The limits must equal those of the metal above, or a tool would get the shadow of another
    // metal. Positions 1 to 14 carry steel, 15 to 28 gold, and the rest crystal.
    const C metalDark = i < 14 ? P::SteelDark : (i < 28 ? P::GoldDark : P::GemDark);

    // The parts are painted from back to front: legs, body, head, hat, tool. Later ones cover
    // earlier ones, so the order of the blocks below is part of the drawing.
    PixelCanvas c(HeroArt, HeroArt);
    // Legs and boots.
    c.FillRect(9, 18, 2, 4, pant);
    c.FillRect(13, 18, 2, 4, pant);
    c.FillRect(8, 22, 3, 2, P::WoodDark);
    c.FillRect(13, 22, 3, 2, P::WoodDark);
    // Body, belt and arms.
    c.FillRect(8, 11, 8, 7, shirt);
    c.FillRect(8, 11, 8, 1, PixelCanvas::Shade(shirt, 1.2f));
    c.FillRect(8, 16, 8, 1, P::WoodDark);
    c.Set(11, 16, P::Gold);
    // The arms are a little darker than the shirt, since with the same colour they would merge
    // with the body beside them.
    c.FillRect(6, 12, 2, 5, PixelCanvas::Shade(shirt, 0.85f));
    c.FillRect(16, 12, 2, 5, PixelCanvas::Shade(shirt, 0.85f));
    c.FillRect(6, 17, 2, 1, skin);
    c.FillRect(16, 17, 2, 1, skin);
    // Head.
    c.FillRect(9, 5, 6, 6, skin);
    c.FillRect(9, 10, 6, 1, PixelCanvas::Shade(skin, 0.85f));
    c.Set(10, 7, P::Ink);
    c.Set(13, 7, P::Ink);
    if (beard) {
        // The beard covers the chin shadow drawn above; the two skin pixels put back afterwards
        // leave an opening at the same spot where beardless heroes get their mouth.
        c.FillRect(9, 9, 6, 2, C{110, 70, 40, 255});
        c.Set(11, 9, skin);
        c.Set(12, 9, skin);
    } else {
        c.FillRect(11, 9, 2, 1, PixelCanvas::Shade(skin, 0.7f));
    }
    DrawHat(c, hat, PixelCanvas::Shade(shirt, 0.8f));
    DrawTool(c, tool, metal, metalDark);
    // Needs the finished figure, hat and tool included, because parts added after it would have no
    // outline.
    c.AddOutline(P::Ink);
    return c;
}

// --- Interface pieces ---

// A 9-slice frame drawn at a quarter size: a dark fill, a light top edge and a shadowed bottom.
PixelCanvas Frame(C fill, C light, C dark, C edge) {
    PixelCanvas c(12, 12);
    c.Fill(fill);
    c.FillRect(1, 1, 10, 1, light);
    c.FillRect(1, 1, 1, 9, light);
    c.FillRect(1, 10, 10, 1, dark);
    c.FillRect(10, 2, 1, 9, dark);
    // Must come before the corner pixels are cleared, otherwise it would paint them again and the
    // frame would have square corners.
    c.Outline(0, 0, 12, 12, edge);
    // Round the corners by a pixel.
    c.Set(0, 0, P::Clear);
    c.Set(11, 0, P::Clear);
    c.Set(0, 11, P::Clear);
    c.Set(11, 11, P::Clear);
    return c;
}

void InterfacePieces(engine::SpriteAtlas& atlas) {
    // Frames are 12 x 4 = 48 pixels wide. A border of 16 is four drawn pixels, enough to hold the
    // outline, bevel and cleared corner, and leaves a middle of 16 pixels in plain fill that can
    // stretch without distorting the edge.
    const engine::SliceBorder border{16, 16, 16, 16};
    // Frame takes fill, light, dark, edge. PanelEdge therefore becomes the inner light line and
    // PanelLight the outer ring, where the buttons have ink.
    Put(atlas, "panel", Frame(P::PanelFill, P::PanelEdge, P::PanelShadow, P::PanelLight), 4, border);
    Put(atlas, "button", Frame(P::ButtonFill, P::ButtonLight, P::ButtonDark, P::Ink), 4, border);
    Put(atlas, "button_green", Frame(P::GreenFill, P::GreenLight, P::GreenDark, P::Ink), 4, border);
    Put(atlas, "button_disabled", Frame(P::GreyFill, P::GreyLight, P::GreyDark, P::Ink), 4, border);
    Put(atlas, "button_red", Frame(P::RedFill, P::RedLight, P::RedDark, P::Ink), 4, border);

    PixelCanvas back(8, 8);
    back.Fill(C{18, 12, 10, 255});
    back.Outline(0, 0, 8, 8, P::PanelLight);
    // Here 8 is two drawn pixels, the outline plus one of fill, out of a sprite 32 pixels wide.
    Put(atlas, "bar_back", back, 4, engine::SliceBorder{8, 8, 8, 8});
    PixelCanvas fill(8, 8);
    fill.Fill(P::Red);
    fill.FillRect(0, 0, 8, 2, C{255, 120, 100, 255});
    fill.FillRect(0, 6, 8, 2, C{150, 24, 20, 255});
    Put(atlas, "bar_fill", fill, 4, engine::SliceBorder{4, 8, 4, 8});

    // A soft round spark: bright in the middle, fading to nothing at the rim.
    PixelCanvas particle(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // 3.5 is the midpoint of pixels 0 to 7, so the spark is symmetrical although no pixel
            // lies exactly in the centre.
            const float dx = x - 3.5f;
            const float dy = y - 3.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 4.0f;
            // The clamp matters because the value is squared next. The corner has d of about 1.24;
            // without the clamp, -0.24 squared would turn positive and leave a faint glow in the
            // corners.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Every pixel is white and just the opacity varies. Pixel (3, 3) has d of about 0.18,
            // so a is 0.82 and the opacity is 0.68 x 255, about 173; squaring makes the fall-off
            // steeper than a straight line.
            particle.Set(x, y, C{255, 255, 255, static_cast<std::uint8_t>(std::nearbyint(a * a * 255.0f))});
        }
    }
    Put(atlas, "particle", particle, 4);

    PixelCanvas coin(12, 12);
    coin.FillCircle(6, 6, 5, P::GoldDark);
    // The lighter disc is smaller and one pixel higher than the dark one, so the dark rim is
    // thickest at the bottom and the coin looks raised.
    coin.FillCircle(6, 5, 4, P::Gold);
    coin.FillRect(5, 3, 2, 5, P::GoldDark);
    coin.Set(4, 3, P::GoldLight);
    coin.AddOutline(P::Ink);
    Put(atlas, "coin", coin, 6);

    // A strip of mine wall with timber props, scrolled behind the column.
    PixelCanvas row(135, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 135; ++x) {
            // The coarse layer is constant over patches 3 wide and 2 high, which gives the wall
            // flat, brick-like blotches; the fine layer roughens their edges.
            const float n = PixelCanvas::Noise(x / 3, y / 2, 42u) * 0.7f + PixelCanvas::Noise(x, y, 43u) * 0.3f;
            row.Set(x, y, n < 0.3f ? C{38, 28, 22, 255} : (n > 0.8f ? C{72, 54, 40, 255} : C{52, 39, 30, 255}));
        }
    }
    for (int px : {8, 126}) {
        row.FillRect(px, 0, 3, 20, P::WoodDark);
        row.FillRect(px, 0, 1, 20, P::Wood);
    }
    // Painted after the props, so the dark seam crosses them as well and marks the lower edge of
    // every strip.
    row.FillRect(0, 19, 135, 1, C{30, 22, 18, 255});
    // The strip is 135 x 8 = 1080 pixels wide and 160 high.
    Put(atlas, "background_row", row, 8);

    PixelCanvas lava(64, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float wave = std::sin(x * 0.35f + y * 0.2f) * 0.5f + 0.5f;
            const float n = PixelCanvas::Noise(x / 2, y / 2, 71u);
            // The third value is the share of ember: the wave counts for 0.6, the noise for 0.4,
            // and each row further down takes off 0.03. With wave and noise both at 0.5 the share
            // is 0.5 in the top row and 0.2 in row 10, so the lava darkens with depth.
            C col = PixelCanvas::Mix(P::Magma, P::Ember, wave * 0.6f + n * 0.4f - y * 0.03f);
            // The two top rows are lightened after the mixing, which gives the surface a bright
            // crest.
            if (y < 2) {
                col = PixelCanvas::Mix(col, P::White, 0.35f);
            }
            lava.Set(x, y, col);
        }
    }
    Put(atlas, "lava", lava, 4);
}

// --- Icons (16 x 16 drawn, 6 screen pixels each) ---

constexpr int IconScale = 6;

// Letter number n in keys takes colour number n, so the two must match in order and length. The 16
// in the parameter is not checked by the language, since an array parameter is just a pointer:
// every drawing passed in needs 16 rows. Icons come out 96 pixels square.
void Icon(engine::SpriteAtlas& atlas, const std::string& name, const char* const rows[16], const char* keys,
          const C* colors) {
    PixelCanvas c(16, 16);
    c.Stamp(0, 0, rows, 16, keys, colors);
    c.AddOutline(P::Ink);
    Put(atlas, name, c, IconScale);
}

// Most icons are text drawings passed to Icon; gold and settings are built from circles and
// rectangles and call AddOutline and Put themselves.
void Icons(engine::SpriteAtlas& atlas) {
    {
        PixelCanvas c(16, 16);
        c.FillCircle(8, 8, 6, P::GoldDark);
        c.FillCircle(8, 7, 5, P::Gold);
        c.FillRect(7, 4, 2, 7, P::GoldDark);
        c.FillRect(5, 4, 2, 1, P::GoldLight);
        c.AddOutline(P::Ink);
        Put(atlas, "icon_gold", c, IconScale);
    }
    static const char* const gem[16] = {"................", "................", "....aaaaaaaa....", "...abbaaaabba...",
                                        "..abbbaaaabbba..", ".cccccccccccccc.", "..cddccccccddc..", "...cddccccddc...",
                                        "....cddccddc....", ".....cddddc.....", "......cddc......", ".......cc.......",
                                        "................", "................", "................", "................"};
    const C gemColors[] = {C{190, 240, 255, 255}, P::White, P::Gem, P::GemDark};
    Icon(atlas, "icon_gem", gem, "abcd", gemColors);

    static const char* const pick[16] = {
        "................", "....aaaaaa......", "..aab....baa....", ".ab.......ba....",
        ".a.....w...a....", "......w.........", ".....w..........", "....w...........",
        "...w............", "..w.............", ".w..............", "w...............",
        "................", "................", "................", "................"};
    // Letters have a meaning within one icon only: w is wood here, but white in the potion below.
    const C pickColors[] = {P::Steel, P::White, P::Wood};
    Icon(atlas, "icon_dps", pick, "abw", pickColors);

    static const char* const tap[16] = {"......aa........", ".....a..a.......", "......aa........", "......ss........",
                                        "......ss........", "......ssss......", "......ssssss....", "...ss.sssssss...",
                                        "...sssssssssss..", "....ssssssssss..", ".....sssssssss..", "......sssssss...",
                                        ".......sssss....", ".......sssss....", "................", "................"};
    const C tapColors[] = {P::Ember, C{241, 194, 150, 255}};
    Icon(atlas, "icon_tap", tap, "as", tapColors);

    static const char* const arrow[16] = {
        "................", ".......gg.......", "......gggg......", ".....gggggg.....",
        "....gggggggg....", "...gggggggggg...", "......gggg......", "......gggg......",
        "......gggg......", "......gggg......", "......gggg......", "......gggg......",
        "...yyyyyyyyyy...", "...yyyyyyyyyy...", "................", "................"};
    const C arrowColors[] = {P::Emerald, P::Gold};
    Icon(atlas, "icon_upgrades", arrow, "gy", arrowColors);

    static const char* const star[16] = {
        "................", ".......yy.......", ".......yy.......", "......yyyy......",
        "yyyyyyyyyyyyyyyy", ".yyyyyyyyyyyyyy.", "..yyyyyyyyyyyy..", "...yyyyyyyyyy...",
        "...yyyyyyyyyy...", "..yyyyy..yyyyy..", "..yyyy....yyyy..", ".yyy........yyy.",
        ".yy..........yy.", "................", "................", "................"};
    const C starColors[] = {P::Gold};
    Icon(atlas, "icon_skills", star, "y", starColors);

    static const char* const bolt[16] = {
        "................", ".........yyyy...", "........yyyy....", ".......yyyy.....",
        "......yyyy......", ".....yyyyyyyy...", "....yyyyyyyy....", ".......yyyy.....",
        "......yyyy......", ".....yyy........", "....yyy.........", "...yy...........",
        "..y.............", "................", "................", "................"};
    const C boltColors[] = {P::Ember};
    Icon(atlas, "icon_active", bolt, "y", boltColors);

    static const char* const potion[16] = {
        "................", "......wwww......", "......cccc......", ".......gg.......",
        ".......gg.......", "......gggg......", ".....gppppg.....", "....gppppppg....",
        "...gppwpppppg...", "...gpwppppppg...", "...gppppppppg...", "...gppppppppg...",
        "....gppppppg....", ".....gggggg.....", "................", "................"};
    const C potionColors[] = {P::White, P::Wood, C{200, 220, 230, 255}, C{200, 60, 200, 255}};
    Icon(atlas, "icon_boosters", potion, "wcgp", potionColors);

    {
        PixelCanvas c(16, 16);
        for (int k = 0; k < 8; ++k) {
            // Eight teeth, 45 degrees apart, on a circle of radius 6. For k = 1 the offset is
            // 4.24, rounded to 4, which centres a 2 x 2 tooth at (12, 12).
            const double a = k * 3.14159265358979 / 4.0;
            const int x = 8 + static_cast<int>(std::lround(std::cos(a) * 6.0));
            const int y = 8 + static_cast<int>(std::lround(std::sin(a) * 6.0));
            c.FillRect(x - 1, y - 1, 2, 2, P::Steel);
        }
        // Drawn over the teeth to join them into one wheel. The hub after it is painted in a dark
        // colour, not left clear.
        c.FillCircle(8, 8, 5, P::Steel);
        c.FillCircle(8, 8, 2, P::Night);
        c.Set(6, 5, P::White);
        c.AddOutline(P::Ink);
        Put(atlas, "icon_settings", c, IconScale);
    }

    static const char* const rocket[16] = {
        ".......ww.......", "......wwww......", "......wbbw......", ".....wwbbww.....",
        ".....wwwwww.....", ".....wwwwww.....", ".....wwwwww.....", "....rwwwwwwr....",
        "...rrwwwwwwrr...", "...rr.wwww.rr...", "......oooo......", "......oyyo......",
        ".......yy.......", ".......oo.......", "................", "................"};
    const C rocketColors[] = {P::White, P::Gem, P::Red, P::Magma, P::Ember};
    Icon(atlas, "icon_prestige", rocket, "wbroy", rocketColors);

    static const char* const podium[16] = {
        "................", "......yyyy......", ".......yy.......", "................",
        "......gggg......", "......gggg......", "......gggg......", "ssssssggggssssss",
        "ssssssggggssssss", "ssssssggggbbbbbb", "ssssssggggbbbbbb", "ssssssggggbbbbbb",
        "ssssssggggbbbbbb", "ssssssggggbbbbbb", "................", "................"};
    // The steps differ in height as on a real podium: the gold column begins in row 4, the steel
    // one in row 7 and the copper one in row 9.
    const C podiumColors[] = {P::GoldLight, P::Gold, P::Steel, P::Copper};
    Icon(atlas, "icon_leaderboard", podium, "ygsb", podiumColors);

    static const char* const bag[16] = {"................", "......wwww......", ".....w....w.....", ".....w....w.....",
                                        "...bbbbbbbbbb...", "...bbbbbbbbbb...", "...bbbbyybbbb...", "...bbbyyyybbb...",
                                        "...bbbyyyybbb...", "...bbbbyybbbb...", "...bbbbbbbbbb...", "...bbbbbbbbbb...",
                                        "...dddddddddd...", "................", "................", "................"};
    const C bagColors[] = {P::Wood, C{180, 70, 60, 255}, P::Gold, C{120, 40, 34, 255}};
    Icon(atlas, "icon_shop", bag, "wbyd", bagColors);

    static const char* const trophy[16] = {
        "................", "...yyyyyyyyyy...", ".y.yyyyyyyyyy.y.", ".y.yylyyyyyyy.y.",
        "..yyylyyyyyyyy..", "....ylyyyyyy....", ".....yyyyyy.....", "......yyyy......",
        ".......yy.......", ".......yy.......", "......dddd......", ".....dddddd.....",
        ".....dddddd.....", "................", "................", "................"};
    const C trophyColors[] = {P::Gold, P::GoldLight, P::WoodDark};
    Icon(atlas, "icon_achievements", trophy, "yld", trophyColors);

    static const char* const sword[16] = {
        "..............ww", ".............wsw", "............wsw.", "...........wsw..",
        "..........wsw...", ".........wsw....", "........wsw.....", "...y...wsw......",
        "....y.wsw.......", ".....ysw........", "......yy........", ".....hyy........",
        "....hh..y.......", "...hh...........", "..o.............", "................"};
    const C swordColors[] = {P::White, P::Steel, P::Gold, P::Wood, P::Red};
    Icon(atlas, "icon_weapons", sword, "wsyho", swordColors);

    static const char* const shield[16] = {
        "................", "..ssssssssssss..", "..sbbbbrrbbbbs..", "..sbbbbrrbbbbs..",
        "..sbbbbrrbbbbs..", "..srrrrrrrrrrs..", "..srrrrrrrrrrs..", "..sbbbbrrbbbbs..",
        "...sbbbrrbbbs...", "...sbbbrrbbbs...", "....sbbrrbbs....", ".....sbrrbs.....",
        "......srrs......", ".......ss.......", "................", "................"};
    // The blue field borrows the button's fill colour, so a change to the button palette also
    // recolours this icon.
    const C shieldColors[] = {P::Steel, P::ButtonFill, P::Gold};
    Icon(atlas, "icon_mercenaries", shield, "sbr", shieldColors);

    static const char* const lock[16] = {
        "................", ".....ssssss.....", "....ss....ss....", "....s......s....",
        "....s......s....", "....s......s....", "..yyyyyyyyyyyy..", "..yyyyyyyyyyyy..",
        "..yyyyykkyyyyy..", "..yyyyykkyyyyy..", "..yyyyyykyyyyy..", "..yyyyyykyyyyy..",
        "..yyyyyyyyyyyy..", "..dddddddddddd..", "................", "................"};
    const C lockColors[] = {P::Steel, P::Gold, P::Ink, P::GoldDark};
    Icon(atlas, "icon_lock", lock, "sykd", lockColors);

    static const char* const shirt[16] = {
        "................", "....rr....rr....", "...rrrrwwrrrr...", "..rrrrrwwrrrrr..",
        ".rrrrrrrrrrrrrr.", ".rrr.rrrrrr.rrr.", ".....rrrrrr.....", ".....rrrrrr.....",
        ".....rrrrrr.....", ".....rrrrrr.....", ".....rrrrrr.....", ".....rrrrrr.....",
        ".....dddddd.....", "................", "................", "................"};
    const C shirtColors[] = {C{60, 150, 200, 255}, P::White, C{30, 90, 130, 255}};
    Icon(atlas, "icon_skins", shirt, "rwd", shirtColors);

    static const char* const bone[16] = {
        "................", "..ww........ww..", ".wwww......wwww.", ".wwwww....wwwww.",
        "..wwwwwwwwwwww..", "...wwwwwwwwww...", "....wwwwwwww....", "....wwwwwwww....",
        "...wwwwwwwwww...", "..wwwwwwwwwwww..", ".wwwww....wwwww.", ".wwww......wwww.",
        "..ww........ww..", "................", "................", "................"};
    const C boneColors[] = {C{232, 222, 200, 255}};
    Icon(atlas, "icon_archaeologists", bone, "w", boneColors);

    static const char* const cross[16] = {
        "................", "................", "..rr........rr..", "..rrr......rrr..",
        "...rrr....rrr...", "....rrr..rrr....", ".....rrrrrr.....", "......rrrr......",
        "......rrrr......", ".....rrrrrr.....", "....rrr..rrr....", "...rrr....rrr...",
        "..rrr......rrr..", "..rr........rr..", "................", "................"};
    // The letter r is merely a key, and white is what it stands for here.
    const C crossColors[] = {P::White};
    Icon(atlas, "icon_close", cross, "r", crossColors);

    static const char* const note[16] = {
        "................", "........nnnnnnn.", "........nnnnnnn.", "........n.....n.",
        "........n.....n.", "........n.....n.", "........n.....n.", "........n.....n.",
        "........n.....n.", "........n...nnn.", "......nnn..nnnn.", ".....nnnn..nnnn.",
        ".....nnnn...nn..", "......nn........", "................", "................"};
    const C noteColors[] = {P::White};
    Icon(atlas, "icon_music", note, "n", noteColors);

    static const char* const gift[16] = {
        "................", "....rr...rr.....", ".....rr.rr......", "......rrr.......",
        "..gggggrggggg...", "..gggggrggggg...", "..rrrrrrrrrrr...", "..gggggrggggg...",
        "..gggggrggggg...", "..gggggrggggg...", "..gggggrggggg...", "..gggggrggggg...",
        "..ddddddddddd...", "................", "................", "................"};
    const C giftColors[] = {P::Red, P::Emerald, C{30, 110, 60, 255}};
    Icon(atlas, "icon_gift", gift, "rgd", giftColors);

    // The Easter egg: a pastel shell with two painted bands.
    static const char* const egg[16] = {
        "......kkkk......", ".....kyyyyk.....", "....kyyyyyyk....", "...kyyyyyyyyk...",
        "...kppppppppk...", "..kpwwppwwppwk..", "..kyyyyyyyyyyk..", "..kyyyyyyyyyyk..",
        "..kbbbbbbbbbbk..", "..kbwbbwbbwbbk..", "..kyyyyyyyyyyk..", "...kyyyyyyyyk...",
        "...kyyyyyyyyk...", "....kyyyyyyk....", ".....kkkkkk.....", "................"};
    // This drawing brings its own ink rim as k, so the first colour has to stay dark. The pink
    // band p and the blue band b carry their spots in w.
    const C eggColors[] = {P::Ink, C{255, 236, 160, 255}, C{240, 120, 170, 255}, P::White, C{110, 170, 240, 255}};
    Icon(atlas, "icon_egg", egg, "kypwb", eggColors);

    static const char* const calendar[16] = {
        "................", "...w.......w....", "..rrrrrrrrrrr...", "..rrrrrrrrrrr...",
        "..wwwwwwwwwww...", "..wkkwkkwkkww...", "..wwwwwwwwwww...", "..wkkwkkwyyww...",
        "..wwwwwwwyyww...", "..wkkwkkwkkww...", "..wwwwwwwwwww...", "..ddddddddddd...",
        "................", "................", "................", "................"};
    const C calendarColors[] = {P::White, P::Red, P::SteelDark, P::Gold, P::Steel};
    Icon(atlas, "icon_daily", calendar, "wrkyd", calendarColors);
}

} // namespace

// The target is whichever World is current at the time of the call. Nothing here checks for
// existing sprites, so calling it again draws the whole set once more.
void ArtLibrary::Generate() {
    Generate(engine::World::Current().State<engine::SpriteAtlas>());
}

// A small stone split by a crack, for the skill that weakens blocks.
void CrackIcon(engine::SpriteAtlas& atlas) {
    PixelCanvas c(16, 16);
    c.FillRect(2, 2, 12, 12, P::Stone);
    c.FillRect(2, 2, 12, 2, P::StoneLight);
    c.FillRect(2, 12, 12, 2, P::StoneDark);
    // The segments share their end points, so the crack is unbroken from top to bottom: (8, 2),
    // (6, 6), (9, 9), (7, 13). The last line forks off to the right at (9, 9).
    c.Line(8, 2, 6, 6, P::Ink);
    c.Line(6, 6, 9, 9, P::Ink);
    c.Line(9, 9, 7, 13, P::Ink);
    c.Line(9, 9, 12, 10, P::Ink);
    c.Set(3, 3, P::White);
    c.AddOutline(P::Ink);
    Put(atlas, "icon_crack", c, IconScale);
}

void ArtLibrary::Generate(engine::SpriteAtlas& atlas) {
    // The functions in this file write different names and read nothing back from the atlas, so
    // their order here is free.
    Blocks(atlas);
    Cracks(atlas);
    CrackIcon(atlas);
    // Counts from 1 because Hero expects positions, and the same number goes into the name: the
    // first sprite is hero_1, not hero_0.
    for (int p = 1; p <= HeroCount; ++p) {
        Put(atlas, "hero_" + std::to_string(p), Hero(p), HeroScale);
    }
    InterfacePieces(atlas);
    Icons(atlas);
    ArchaeologistArt::Generate(atlas);
}

// Needs neither an atlas nor a previous Generate. The numbered names use the same constants as the
// drawing loops and follow them by themselves; the fixed names are typed out below and do not.
std::vector<std::string> ArtLibrary::Names() {
    std::vector<std::string> names;
    for (int i = 0; i < OrdinaryBlockLooks; ++i) {
        names.push_back("block_stone_" + std::to_string(i));
    }
    names.push_back("block_boss");
    for (int i = 0; i < CrackStages; ++i) {
        names.push_back("crack_" + std::to_string(i));
    }
    for (int p = 1; p <= HeroCount; ++p) {
        names.push_back("hero_" + std::to_string(p));
    }
    // Has to repeat the names passed to Put and Icon letter for letter, since the compiler cannot
    // notice a difference.
    for (const char* n : {"panel",
                          "button",
                          "button_green",
                          "button_disabled",
                          "button_red",
                          "bar_back",
                          "bar_fill",
                          "particle",
                          "coin",
                          "background_row",
                          "lava",
                          "icon_gold",
                          "icon_gem",
                          "icon_dps",
                          "icon_tap",
                          "icon_upgrades",
                          "icon_skills",
                          "icon_active",
                          "icon_boosters",
                          "icon_settings",
                          "icon_prestige",
                          "icon_leaderboard",
                          "icon_shop",
                          "icon_achievements",
                          "icon_weapons",
                          "icon_mercenaries",
                          "icon_lock",
                          "icon_skins",
                          "icon_archaeologists",
                          "icon_close",
                          "icon_music",
                          "icon_gift",
                          "icon_egg",
                          "icon_daily",
                          "icon_crack"}) {
        names.emplace_back(n);
    }
    for (std::string& n : ArchaeologistArt::Names()) {
        // Moves the strings instead of copying them, which relies on ArchaeologistArt::Names
        // handing over a vector of its own; a shared one would lose its contents here.
        names.push_back(std::move(n));
    }
    return names;
}
