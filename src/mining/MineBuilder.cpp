/*
 * Builds the mining area's object tree and wires it into the scene's Game. The helpers at the top
 * make strips, scattered stones and lava planes; Build uses them for the background, then adds the
 * blocks, the hero figures and the character. Later children lie over earlier ones, so the order
 * of creation is also the order of layers. Heights in blocks set here are starting values that
 * LevelBackground later moves and turns into pixels.
 */
#include "mining/MineBuilder.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "mining/Apgreid.h"
#include "mining/Block.h"
#include "mining/Digger.h"
#include "mining/Game.h"
#include "mining/GameBuilder.h"
#include "mining/Lava.h"
#include "mining/LevelBackground.h"
#include "mining/LevelBackgroundRow.h"
#include "mining/MineLayout.h"
#include "mining/MineTapArea.h"
#include "common/kit/PanelKit.h"

namespace {

using W = PanelKit;
constexpr engine::Vector2 TopLeft{0.0f, 0.0f};
constexpr engine::Vector2 TopCentre{0.5f, 0.0f};
constexpr float FigureSize = 110.0f;

// A full-width strip of the mine whose top edge the background places.
engine::SceneObject& Strip(engine::SceneObject& parent, const std::string& name, float height) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& t = o.GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {1.0f, 0.0f};
    t.Pivot = {0.5f, 0.0f};
    // The anchors span the parent's width, so a width of 0 here means exactly as wide as the
    // parent.
    t.SizeDelta = {0.0f, height};
    return o;
}

void AddRowObjects(engine::SceneObject& row, std::vector<engine::SceneObject*>& out, const std::string& prefix,
                   int count, int seed) {
    for (int k = 0; k < count; ++k) {
        // Small dim stones spread over the strip, clear of the column in the middle, so that the rock never
        // reads as blocks.
        const int left = (count + 1) / 2;
        // The scatter is computed from seed and k, so it is the same on every build. Seed 1, k 2
        // gives 143 % 60 = 23, so x = 40 + 300 + 23 = 363. The offset in y is 30 to 89, so a
        // 56-pixel stone ends by 145, inside a strip of 150.
        const float jitter = static_cast<float>((seed * 37 + k * 53) % 60);
        const float x = k < left ? 40.0f + 150.0f * k + jitter : 680.0f + 150.0f * (k - left) + jitter;
        const float y = 30.0f + static_cast<float>((seed * 23 + k * 41) % 60);
        auto& o = W::Anchored(row, prefix + std::to_string(k), TopLeft, {0.0f, 0.0f}, {x, y}, {56.0f, 56.0f});
        W::AddImage(o, "block_stone_" + std::to_string((k + seed) % MineBuilder::OrdinaryLooks),
                    engine::Color{0.36f, 0.33f, 0.31f, 1.0f})
            .RaycastTarget = false;
        out.push_back(&o);
    }
}

Lava& AddLava(engine::SceneObject& parent, const std::string& name, bool left, double top) {
    constexpr float Width = 70.0f;
    // 15 blocks of 150 pixels make 2250, the same span by which Advance moves a plane, so two
    // planes on one side meet edge to edge.
    const float height = LevelBackground::LavaSpan * MineLayout::BlockSize;
    auto& o =
        W::Anchored(parent, name, {left ? 0.0f : 1.0f, 0.0f}, {left ? 0.0f : 1.0f, 0.0f}, {0.0f, 0.0f}, {Width, height});
    auto& surface = W::Anchored(o, "Surface", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {Width * 2.0f, height * 2.0f});
    W::AddImage(surface, "lava", engine::Color{1.0f, 0.55f, 0.15f, 1.0f}).RaycastTarget = false;
    auto& lava = o.AddComponent<Lava>();
    lava.Surface = &surface;
    lava.PositionY = top;
    return lava;
}

} // namespace

// Blocks and figures are appended to the Game's lists, which are not cleared here, so this is to
// run once per Game. Returns the new "Mine" object.
engine::SceneObject& MineBuilder::Build(engine::SceneObject& canvas) {
    // The mine stands under the scene's mining loop; a scene built without one yet gets it here.
    Game* existing = Game::Instance();
    Game& game = existing ? *existing : *GameBuilder::Build(canvas.GetWorld().Scenes().ActiveRoot()).GetComponent<Game>();

    auto& mine = canvas.CreateChild("Mine");
    {
        auto& t = mine.GetTransform();
        t.AnchorMin = {0.0f, 0.0f};
        t.AnchorMax = {1.0f, 0.0f};
        t.Pivot = {0.5f, 0.0f};
        t.AnchoredPosition = {0.0f, MineLayout::AreaTop};
        t.SizeDelta = {0.0f, MineLayout::AreaHeight};
    }
    // Catches the presses anywhere on the area, under the blocks and figures.
    W::AddImage(mine, "", engine::Color{0.10f, 0.08f, 0.07f, 1.0f});
    mine.AddComponent<MineTapArea>();

    // Rock behind everything: lava walls, then the rows, then the surface lines over the first rows.
    auto& backgroundObject = W::Fill(mine, "LevelBackground");
    auto& background = backgroundObject.AddComponent<LevelBackground>();
    // Lava1 and Lava2 stack on the left, with tops at 5 and -10; the _2 planes mirror them on the
    // right. Advance relies on the equal heights of each pair.
    background.Lava1 = &AddLava(backgroundObject, "Lava1", true, 5.0);
    background.Lava2 = &AddLava(backgroundObject, "Lava2", true, 5.0 - LevelBackground::LavaSpan);
    background.Lava1_2 = &AddLava(backgroundObject, "Lava1_2", false, 5.0);
    background.Lava2_2 = &AddLava(backgroundObject, "Lava2_2", false, 5.0 - LevelBackground::LavaSpan);
    for (int i = 0; i < RockRows; ++i) {
        auto& rowObject = Strip(backgroundObject, "BackgroundLines1_" + std::to_string(i), MineLayout::BlockSize);
        W::AddImage(rowObject, "background_row", engine::Color{0.42f, 0.36f, 0.31f, 1.0f}).RaycastTarget = false;
        auto& row = rowObject.AddComponent<LevelBackgroundRow>();
        // Rows start at 4 down to -15. With the active block at height 0, the row at 4 covers
        // pixels -180 to -30, above the area's top edge, so it can be recycled unseen.
        row.PositionY = 4.0 - i;
        AddRowObjects(rowObject, row.Objects, "Object_", ObjectsPerRow, i);
        for (int f = 0; f < 2; ++f) {
            // The position is provisional: the row moves a filler onto a gap before showing it.
            auto& filler =
                W::Anchored(rowObject, "Filler_" + std::to_string(f), TopLeft, {0.0f, 0.0f}, {0.0f, 40.0f}, {48.0f, 40.0f});
            W::AddImage(filler, "block_stone_" + std::to_string((i + f + 3) % OrdinaryLooks),
                        engine::Color{0.30f, 0.27f, 0.25f, 1.0f})
                .RaycastTarget = false;
            filler.SetActive(false);
            row.Fillers.push_back(&filler);
        }
        background.BackgroundLines1.push_back(&row);
    }
    for (int i = 0; i < SurfaceLines; ++i) {
        auto& line = Strip(backgroundObject, "BackgroundLines_" + std::to_string(i), MineLayout::BlockSize);
        W::AddImage(line, "background_row", engine::Color{0.55f, 0.47f, 0.36f, 1.0f}).RaycastTarget = false;
        // This list is dropped: Deal reaches the stones as the line's first children. Anything
        // else added to a line must therefore come after them, and ObjectsPerRow should match
        // SurfaceObjectsPerLine for all of them to be dealt.
        std::vector<engine::SceneObject*> objects;
        AddRowObjects(line, objects, "Object_", ObjectsPerRow, i + 2);
        background.BackgroundLines.push_back(&line);
    }
    game.LevelBackground = &background;

    for (int j = 0; j < Game::ColumnBlocks; ++j) {
        // All blocks start at the same spot; nothing in this builder stacks them.
        auto& o = W::Anchored(mine, "Block_" + std::to_string(j), TopCentre, TopCentre, {0.0f, 0.0f},
                          {MineLayout::BlockSize, MineLayout::BlockSize});
        auto& block = o.AddComponent<Block>();
        block.Game = &game;
        // The index in Types equals the number in the sprite's name, and just the first look
        // starts visible.
        for (int k = 0; k < OrdinaryLooks; ++k) {
            auto& look = W::Fill(o, "Types_" + std::to_string(k));
            W::AddImage(look, "block_stone_" + std::to_string(k));
            look.SetActive(k == 0);
            block.Types.push_back(&look);
        }
        auto& boss = W::Fill(o, "ObjTypePrimal");
        W::AddImage(boss, "block_boss");
        boss.SetActive(false);
        block.ObjTypePrimal = &boss;
        // Added after the looks and the boss picture so that the cracks lie over whichever of them
        // shows.
        for (int k = 0; k < Block::CrackStages; ++k) {
            auto& crack = W::Fill(o, "Damage_" + std::to_string(k));
            W::AddImage(crack, "crack_" + std::to_string(k)).RaycastTarget = false;
            crack.SetActive(false);
            block.Damage[static_cast<std::size_t>(k)] = &crack;
        }
        game.Blocks.push_back(&block);
    }

    for (int position = 2; position <= Apgreid::HeroCount; ++position) {
        // Alternating sides, nearest the column first, three to a row.
        const int i = position - 2;
        // Position 9 gives i = 7, k = 3, row 1, col 0 on the right: x = 700, y = 342. The last,
        // 42, lands on the left in row 6, col 2: x = 100, y = 902. Steps of 140 and 112 keep
        // figures of 110 from overlapping.
        const int k = i / 2;
        const int row = k / 3;
        const int col = k % 3;
        const bool left = i % 2 == 0;
        // Below the level and hit-point read-outs at the top of the area.
        const float x = left ? 380.0f - col * 140.0f : 700.0f + col * 140.0f;
        const float y = 230.0f + row * 112.0f;
        auto& figure = W::Anchored(mine, "Digger_" + std::to_string(position), TopLeft, {0.5f, 0.5f}, {x, y},
                               {FigureSize, FigureSize});
        W::AddImage(figure, "hero_" + std::to_string(position));
        auto& digger = figure.AddComponent<Digger>();
        digger.Game = &game;
        digger.Index = position;
        for (const char* name : {"ParticleAppear", "ParticleLevelUp"}) {
            auto& particle = W::Anchored(figure, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
            W::AddImage(particle, "particle", engine::Color{1.0f, 0.9f, 0.5f, 0.85f}).RaycastTarget = false;
            particle.SetActive(false);
        }
        figure.SetActive(false);
        // Hero position p ends up at index p - 2, since position 1 is the character below and has
        // no Digger.
        game.Diggers.push_back(&digger);
    }

    // The pivot is at the bottom centre, so the feet rest on the active block's top edge at 420
    // and the figure reaches up to 250.
    auto& character =
        W::Anchored(mine, "SteveRigidbody", TopCentre, {0.5f, 1.0f}, {0.0f, MineLayout::ColumnTop}, {130.0f, 170.0f});
    W::AddImage(character, "hero_1");
    for (const char* name : {"ParticleAppear", "ParticleLevelUp"}) {
        auto& particle = W::Anchored(character, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f});
        W::AddImage(particle, "particle", engine::Color{1.0f, 0.9f, 0.5f, 0.85f}).RaycastTarget = false;
        particle.SetActive(false);
    }
    game.SteveRigidbody = &character;
    return mine;
}
