/*
 * Builds small canvases, turns them into draw commands, and checks their order, tint, clipping,
 * geometry and pixel shifts; the sprite store is then tested by itself. The DrawListTest cases
 * place objects through the fixture, set component fields directly and rebuild the whole list from
 * the world, so no frame has to be stepped between a change and its check. Dest rectangles are in
 * the canvas's reference units, while PixelShift is in window pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class DrawListTest : public UiFixture {
protected:
    // The rectangle is relative to the parent. The image is returned, and its object is reached
    // through it when children or a transform are needed.
    Image& AddImage(SceneObject& parent, const std::string& name, Rect r, Color c = Color::White()) {
        auto& img = Place(parent, name, r).AddComponent<Image>();
        img.Color = c;
        return img;
    }
    // Builds a new list on every call, so a list taken earlier does not show later changes to the
    // scene.
    std::vector<DrawCommand> Commands() { return DrawListBuilder::Build(world).Commands; }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& c : Commands()) {
            out.push_back(c.Object->Name());
        }
        return out;
    }
    // Four bytes per pixel, all 255.
    static std::vector<std::uint8_t> Pixels(int w, int h) { return std::vector<std::uint8_t>(w * h * 4, 255); }
};

TEST_F(DrawListTest, TreeOrderWithTheScrollClipAndGroupAlpha) {
    auto& back = AddImage(*canvas, "Back", {0, 0, 1080, 1920});
    auto& panel = AddImage(*canvas, "Panel", {100, 100, 800, 800});
    AddImage(panel.Object(), "Icon", {10, 10, 50, 50});
    auto& label = Place(panel.Object(), "Label", {0, 700, 800, 100}).AddComponent<Text>();
    label.SetText("Level <color=#FFD700>25</color>");
    label.SetFontSize(10); // raised to the minimum
    // The group sits on the panel's own object, so it fades the panel along with its children but
    // leaves Back alone.
    panel.Object().AddComponent<CanvasGroup>().Alpha = 0.5f;
    AddImage(*canvas, "Hidden", {0, 0, 10, 10}).Object().SetActive(false);
    AddImage(*canvas, "Clear", {0, 0, 10, 10}, Color::Clear());
    // The fade hangs under the persistent root, not the canvas, and is expected after everything
    // the canvas draws.
    auto& overlay = world.Scenes().PersistentRoot().CreateChild("Fade");
    Stretch(overlay);
    overlay.AddComponent<Image>().Color = Color::Black().WithAlpha(0.25f);

    // Hidden is missing because its object is inactive, and Clear because its colour is fully
    // transparent.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back", "Panel", "Icon", "Label", "Fade"}));
    auto cmds = Commands();
    EXPECT_FLOAT_EQ(cmds[0].Tint.A, 1.0f);
    EXPECT_FLOAT_EQ(cmds[1].Tint.A, 0.5f);
    EXPECT_FLOAT_EQ(cmds[2].Tint.A, 0.5f);
    const DrawCommand& text = cmds[3];
    EXPECT_EQ(text.Type, DrawCommandType::Text);
    EXPECT_FLOAT_EQ(text.FontSize, static_cast<float>(Text::MinFontSize));
    // The colour tag splits the text into "Level " and "25". A run's own colour is faded by the
    // group too, which is why the gold run ends at 0.5.
    ASSERT_EQ(text.Runs.size(), 2u);
    EXPECT_EQ(text.Runs[1].Text, "25");
    EXPECT_FLOAT_EQ(text.Runs[1].Color.A, 0.5f);
    // The label's 700 is counted from the panel's top at 100, which gives 800.
    EXPECT_EQ(text.Dest, (Rect{100, 800, 800, 100}));

    // A group at alpha 0 hides its whole subtree from drawing.
    panel.Object().GetComponent<CanvasGroup>()->Alpha = 0.0f;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Back", "Fade"}));
    back.SetEnabled(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Fade"}));
}

TEST_F(DrawListTest, ScrollViewsClipTheirContent) {
    auto& view = Place(*canvas, "View", {0, 100, 500, 300});
    view.AddComponent<ScrollRect>();
    AddImage(view, "Inside", {0, 0, 100, 100});
    AddImage(view, "Straddling", {0, 250, 100, 100});
    AddImage(view, "Below", {0, 400, 100, 100});
    // The view spans 100 to 400 down the canvas. Straddling lies at 350 to 450 and is kept with a
    // clip, while Below starts at 500 and gets no command.
    auto cmds = Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].Object->Name(), "Straddling");
    ASSERT_TRUE(cmds[1].Clip.has_value());
    EXPECT_EQ(*cmds[1].Clip, (Rect{0, 100, 500, 300}));
}

TEST_F(DrawListTest, FillAmountsShowTheirShare) {
    auto& bar = AddImage(*canvas, "HPBar", {100, 100, 400, 40});
    bar.Type = ImageType::Filled;
    struct Case {
        FillMethod method;
        bool fromEnd;
        float fill;
        Rect dest;
        Rect uv;
    };
    // The dest and the uv are cut by the same share, so the picture is uncovered and not squeezed.
    // From the end, a quarter of 400 starts at 100 + 300 = 400 with uv 0.75. Vertical fills rise
    // from the bottom: half of 40 starts at 120.
    const Case cases[] = {
        {FillMethod::Horizontal, false, 0.25f, {100, 100, 100, 40}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, true, 0.25f, {400, 100, 100, 40}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Horizontal, false, 7.0f, {100, 100, 400, 40}, {0, 0, 1, 1}}, // clamped
        {FillMethod::Vertical, false, 0.5f, {100, 120, 400, 20}, {0, 0.5f, 1, 0.5f}},
        {FillMethod::Vertical, true, 0.5f, {100, 100, 400, 20}, {0, 0, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        bar.Method = c.method;
        bar.FillFromEnd = c.fromEnd;
        bar.FillAmount = c.fill;
        auto cmds = Commands();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].Dest, c.dest);
        EXPECT_EQ(cmds[0].Uv, c.uv);
    }
    bar.Method = FillMethod::Horizontal;
    // Zero, negative and NaN amounts all count as empty and give no command at all, not one of
    // zero size.
    for (float empty : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        bar.FillAmount = empty;
        EXPECT_TRUE(Commands().empty());
    }

    // A radial fill of a quarter covers the top-right quarter of the square.
    auto& dial = AddImage(*canvas, "Cooldown", {600, 600, 200, 200});
    // The bar is switched off so that the dial's command is the only one in the list.
    bar.SetEnabled(false);
    dial.Type = ImageType::Filled;
    dial.Method = FillMethod::Radial360;
    dial.FillAmount = 0.25f;
    auto cmds = Commands();
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].Type, DrawCommandType::Triangles);
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < cmds[0].Vertices.size() + 0; i += 3) {
        auto a = cmds[0].Vertices[i].Position, b = cmds[0].Vertices[i + 1].Position,
             c = cmds[0].Vertices[i + 2].Position;
        // Half the cross product is the area of one triangle, and the absolute value makes its
        // winding irrelevant. The dial's centre is (700, 700); the bounds keep the vertices in the
        // top-right quarter, and the total of 100 by 100 then shows that the triangles fill it.
        area += std::abs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) * 0.5;
        for (auto v : {a, b, c}) {
            EXPECT_GE(v.X, 700.0f - 1e-3f);
            EXPECT_LE(v.Y, 700.0f + 1e-3f);
        }
    }
    EXPECT_NEAR(area, 100.0 * 100.0, 1e-2);
}

TEST_F(DrawListTest, SlicedSpritesKeepTheirBordersAndRotationTurnsQuadsIntoTriangles) {
    auto& atlas = world.State<SpriteAtlas>();
    // Borders of 10 on a 30-pixel side leave a middle of 10, hence the uv values of one third
    // below.
    ASSERT_TRUE(atlas.Set("panel", 30, 30, Pixels(30, 30), SliceBorder{10, 10, 10, 10}));
    auto& img = AddImage(*canvas, "Panel", {0, 0, 300, 100});
    img.SpriteName = "panel";
    img.Type = ImageType::Sliced;
    auto cmds = Commands();
    // The nine pieces come row by row: 0 is the top-left corner, 4 the centre and 8 the
    // bottom-right corner. Corners keep their 10 pixels, and the centre takes the rest, 300 - 20
    // by 100 - 20.
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].Dest, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(cmds[4].Dest, (Rect{10, 10, 280, 80}));
    EXPECT_FLOAT_EQ(cmds[4].Uv.X, 1.0f / 3);
    EXPECT_NEAR(cmds[4].Uv.Width, 1.0f / 3, 1e-6);
    EXPECT_EQ(cmds[8].Dest, (Rect{290, 90, 10, 10}));

    img.Type = ImageType::Simple;
    // Moving the pivot to the middle and placing it at (150, 50) keeps the rectangle where it was.
    // A quarter turn about that point swaps the half sizes, 150 and 50, so the box spans 100 to
    // 200 across and -100 to 200 down.
    img.Object().GetTransform().Pivot = {0.5f, 0.5f};
    img.Object().GetTransform().AnchoredPosition = {150, 50};
    img.Object().GetTransform().Rotation = 90.0f;
    cmds = Commands();
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0].Type, DrawCommandType::Triangles);
    // Clockwise on a y-down screen: the top-left corner goes to the top-right of the turned box.
    EXPECT_NEAR(cmds[0].Vertices[0].Position.X, 200.0f, 1e-3);
    EXPECT_NEAR(cmds[0].Vertices[0].Position.Y, -100.0f, 1e-3);

    // An unknown sprite draws as a solid rectangle.
    img.SpriteName = "missing";
    img.Object().GetTransform().Rotation = 0.0f;
    cmds = Commands();
    EXPECT_EQ(cmds[0].Sprite, "");
}

// Where a quad's top edge lands in the window once its shift is applied and it is rounded, as the renderer does.
float WindowTop(const DrawCommand& cmd, const ScreenInfo& screen) {
    // The shift is added after scaling and before rounding. By default nearbyint sends halves to
    // the even number, so 156.5 becomes 156.
    return std::nearbyint(screen.ReferenceToWindow(Vector2{cmd.Dest.X, cmd.Dest.Y}).Y + cmd.PixelShift.Y);
}

TEST_F(DrawListTest, ChildrenKeepTheirWholePixelOffsetFromAMovingParent) {
    // A row with a stone half a window pixel below whole pixels from it (an odd reference offset at half scale),
    // and a chain of objects each half a pixel below the last, where shifts would pile up.
    auto& row = AddImage(*canvas, "Row", {0, 300, 1080, 150});
    // The stone lies 13 reference units down, which is 6.5 window pixels. Rounded separately, a
    // row at 150 and its stone at 156.5 would land 6 apart, but at 149.4 and 155.9 they would land
    // 7 apart, and the stone would jitter as the row moves.
    AddImage(row.Object(), "Stone", {40, 13, 56, 56});
    SceneObject* link = &row.Object();
    for (int i = 0; i < 6; ++i) {
        link = &AddImage(*link, "Link" + std::to_string(i), {0, 1, 20, 20}).Object();
    }
    const ScreenInfo& screen = world.State<ScreenInfo>();
    // The pixel distances expected below hold only at half scale.
    ASSERT_FLOAT_EQ(screen.Scale, 0.5f);
    for (int step = 0; step <= 40; ++step) {
        // The row scrolls by a tenth of a reference pixel a step: through every fraction of a window pixel.
        row.Object().GetTransform().AnchoredPosition.Y = 300.0f - 0.1f * static_cast<float>(step);
        const std::vector<DrawCommand> cmds = Commands();
        // The row, the stone and the six links.
        ASSERT_EQ(cmds.size(), 8u);
        // The gap must stay at 7 at every step, whichever way the row itself is rounded.
        EXPECT_EQ(WindowTop(cmds[1], screen) - WindowTop(cmds[0], screen), 7.0f) << "step " << step;
        for (const DrawCommand& cmd : cmds) {
            const float exact = screen.ReferenceToWindow(Vector2{cmd.Dest.X, cmd.Dest.Y}).Y;
            EXPECT_LE(std::fabs(cmd.PixelShift.Y), 1.0f) << cmd.Object->Name();
            // Holding each object within one pixel of its own rounded place limits the chain: half
            // a pixel added at each of six links would put the last one three pixels off.
            EXPECT_LE(std::fabs(WindowTop(cmd, screen) - std::nearbyint(exact)), 1.0f) << cmd.Object->Name();
            EXPECT_FLOAT_EQ(cmd.PixelShift.X, 0.0f) << "whole pixels across";
        }
    }
    // Bad places shift nothing.
    row.Object().GetTransform().AnchoredPosition.Y = std::numeric_limits<float>::quiet_NaN();
    for (const DrawCommand& cmd : Commands()) {
        EXPECT_FLOAT_EQ(cmd.PixelShift.Y, 0.0f);
    }
}

TEST(SpriteAtlasTest, RefusesBrokenPicturesAndVersionsChanges) {
    SpriteAtlas atlas;
    // Two by two pixels need 16 bytes, so 15 are refused.
    EXPECT_FALSE(atlas.Set("a", 2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_FALSE(atlas.Set("a", 0, 2, {}));
    EXPECT_FALSE(
        atlas.Set("a", SpriteAtlas::MaxSide + 1, 1, std::vector<std::uint8_t>((SpriteAtlas::MaxSide + 1) * 4)));
    // Borders of 3 and 2 add up to 5, more than the side of 4 they would have to share.
    EXPECT_FALSE(atlas.Set("a", 4, 4, std::vector<std::uint8_t>(64), SliceBorder{3, 0, 2, 0}));
    // A refused picture must leave nothing behind under its name.
    EXPECT_EQ(atlas.Count(), 0u);

    ASSERT_TRUE(atlas.Set("a", 2, 2, std::vector<std::uint8_t>(16, 0)));
    std::uint64_t v1 = atlas.Find("a")->Version;
    // The callback leaves only 3 bytes; the atlas brings the buffer back to the 16 that two by two
    // pixels need, and the first bytes keep their new value.
    EXPECT_TRUE(atlas.Edit("a", [](std::vector<std::uint8_t>& px) { px.assign(3, 9); })); // resized back
    const Sprite* s = atlas.Find("a");
    EXPECT_GT(s->Version, v1);
    EXPECT_EQ(s->Pixels.size(), 16u);
    EXPECT_EQ(s->Pixels[0], 9);
    EXPECT_FALSE(atlas.Edit("b", [](auto&) {}));
    std::uint64_t rev = atlas.Revision();
    EXPECT_TRUE(atlas.Remove("a"));
    // A removed sprite has no Version left to compare, so the atlas-wide revision has to show the
    // change.
    EXPECT_GT(atlas.Revision(), rev);
    EXPECT_EQ(atlas.Find("a"), nullptr);
}

} // namespace
