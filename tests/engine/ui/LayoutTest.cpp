/*
 * Checks how anchors, pivots, sizes and scales turn into rectangles, and how the window's size
 * decides the canvas those rectangles live in. Y grows downwards throughout, so an anchor or pivot
 * of (0, 0) is the top-left corner and (1, 1) the bottom-right. A rectangle is first placed inside
 * its parent, then scaled along with its ancestors. The canvas is 1080 units wide in these tests,
 * and its height follows the window's aspect within the supported shapes.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"

using namespace engine;

namespace {

// Compares with EXPECT, so one wrong rectangle reports all of its wrong sides at once. Failures
// point at these lines, which is why callers in a loop add a SCOPED_TRACE.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

TEST(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
    const Rect parent{100.0f, 200.0f, 400.0f, 800.0f};
    struct Case {
        const char* name;
        Transform t;
        Rect expected;
    };
    Transform centred; // defaults: anchors and pivot at the centre, 100x100
    Transform stretched;
    stretched.AnchorMin = {0.0f, 0.0f};
    stretched.AnchorMax = {1.0f, 1.0f};
    // The size is added to the span between the anchors, so a negative value shrinks the
    // rectangle: 400 - 40 = 360 wide and 800 - 100 = 700 high.
    stretched.SizeDelta = {-40.0f, -100.0f}; // 20 px margin each side, 50 top and bottom
    Transform topBar;
    topBar.AnchorMin = {0.0f, 0.0f};
    topBar.AnchorMax = {1.0f, 0.0f};
    topBar.Pivot = {0.5f, 0.0f};
    topBar.SizeDelta = {0.0f, 96.0f};
    topBar.AnchoredPosition = {0.0f, 10.0f};
    Transform bottomRight;
    bottomRight.AnchorMin = {1.0f, 1.0f};
    bottomRight.AnchorMax = {1.0f, 1.0f};
    bottomRight.Pivot = {1.0f, 1.0f};
    bottomRight.SizeDelta = {120.0f, 60.0f};
    // The offset moves the pivot away from the anchor: the parent's corner (500, 1000) becomes
    // (490, 980), and subtracting the 120x60 size puts the top-left at (370, 920).
    bottomRight.AnchoredPosition = {-10.0f, -20.0f};
    Transform pivotOffCentre;
    // Only the pivot differs from the defaults here, so it lands on the parent's centre (300, 600)
    // and the rectangle reaches 30 up from there, to y 570.
    pivotOffCentre.Pivot = {0.0f, 1.0f};
    pivotOffCentre.SizeDelta = {50.0f, 30.0f};
    const Case cases[] = {
        {"centred", centred, {250.0f, 550.0f, 100.0f, 100.0f}},
        {"stretched with margins", stretched, {120.0f, 250.0f, 360.0f, 700.0f}},
        {"top bar", topBar, {100.0f, 210.0f, 400.0f, 96.0f}},
        {"bottom-right corner", bottomRight, {370.0f, 920.0f, 120.0f, 60.0f}},
        {"pivot at bottom-left sits on the centre", pivotOffCentre, {300.0f, 570.0f, 50.0f, 30.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(RectTransform::LocalRect(c.t, parent), c.expected.X, c.expected.Y, c.expected.Width,
                   c.expected.Height);
    }
}

class NestedLayoutTest : public UiFixture {};

TEST_F(NestedLayoutTest, ChildrenFollowTheirParentsRectangleAndScale) {
    auto& panel = Place(*canvas, "Panel", {100.0f, 100.0f, 800.0f, 600.0f});
    auto& row = panel.CreateChild("Row");
    Stretch(row);
    row.GetTransform().SizeDelta = {-100.0f, -500.0f}; // 700x100 in the panel's middle
    auto& icon = Place(row, "Icon", {10.0f, 10.0f, 80.0f, 80.0f});

    ExpectRect(RectTransform::WorldRect(row), 150.0f, 350.0f, 700.0f, 100.0f);
    ExpectRect(RectTransform::WorldRect(icon), 160.0f, 360.0f, 80.0f, 80.0f);

    // Scaling the panel by 0.5 about its centre (500, 400) halves everything under it towards that point.
    panel.GetTransform().Pivot = {0.5f, 0.5f};
    // The position says where the pivot goes, so moving the pivot to the centre needs a new
    // position too. With (500, 400) the unscaled panel stays where it was.
    panel.GetTransform().AnchoredPosition = {500.0f, 400.0f};
    panel.GetTransform().LocalScale = {0.5f, 0.5f};
    ExpectRect(RectTransform::WorldRect(panel), 300.0f, 250.0f, 400.0f, 300.0f);
    // Each edge moves halfway to (500, 400): the left one from 150 to 500 - 350 / 2 = 325, the top
    // one from 350 to 400 - 50 / 2 = 375.
    ExpectRect(RectTransform::WorldRect(row), 325.0f, 375.0f, 350.0f, 50.0f);
    ExpectRect(RectTransform::WorldRect(icon), 330.0f, 380.0f, 40.0f, 40.0f);
}

TEST_F(NestedLayoutTest, TheCanvasFollowsTheWindowAspect) {
    auto& screen = world.State<ScreenInfo>();
    screen.SetWindowSize(600, 1300); // r ≈ 2.17: a tall phone
    // The width stays at 1080 and the height takes the window's shape: 1080 * 1300 / 600 = 2340.
    ExpectRect(RectTransform::WorldRect(*canvas), 0.0f, 0.0f, 1080.0f, 2340.0f);
    EXPECT_FLOAT_EQ(screen.Scale, 600.0f / 1080.0f);
    // A point in the window maps back to the canvas.
    Vector2 p = screen.WindowToReference({300.0f, 650.0f});
    EXPECT_FLOAT_EQ(p.X, 540.0f);
    EXPECT_NEAR(p.Y, 1170.0f, 1e-3);
}

// The ratio is height over width. Each limit belongs to the class above it, so the pairs one pixel
// apart pin down which side 1.5 and 1.9 fall on.
TEST(ScreenInfoTest, ScreenClassesFollowTheAspectRatio) {
    struct Case {
        int w, h;
        ScreenClass expected;
    };
    const Case cases[] = {
        {768, 1024, ScreenClass::Tablet},                                     // 3:4, r ≈ 1.33
        {1000, 1499, ScreenClass::Tablet}, {1000, 1500, ScreenClass::Normal}, // exactly 1.5
        {540, 960, ScreenClass::Normal},                                      // 9:16
        {1000, 1899, ScreenClass::Normal}, {1000, 1900, ScreenClass::Tall},   // exactly 1.9
        {1080, 2340, ScreenClass::Tall},                                      // 9:19.5
        {1920, 1080, ScreenClass::Tablet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ScreenInfo s;
        s.SetWindowSize(c.w, c.h);
        EXPECT_EQ(s.Class, c.expected);
    }
}

TEST(ScreenInfoTest, WindowsBeyondTheSupportedShapesAreLetterboxed) {
    ScreenInfo s;
    s.SetWindowSize(1920, 1080); // landscape: the 3:4 canvas is centred with bars left and right
    EXPECT_FLOAT_EQ(s.CanvasSize.X, 1080.0f);
    EXPECT_FLOAT_EQ(s.CanvasSize.Y, 1440.0f);
    EXPECT_FLOAT_EQ(s.Viewport.Height, 1080.0f);
    // The height is used in full and the width follows from 3:4, 1080 * 3 / 4 = 810. The remaining
    // 1110 pixels are split evenly, which gives the 555 on the left.
    EXPECT_FLOAT_EQ(s.Viewport.Width, 810.0f);
    EXPECT_FLOAT_EQ(s.Viewport.X, 555.0f);
    EXPECT_FLOAT_EQ(s.Viewport.Y, 0.0f);

    s.SetWindowSize(0, -5); // a minimised window must not divide by zero
    EXPECT_GT(s.Scale, 0.0f);
    EXPECT_FALSE(s.Viewport.Empty());
}

} // namespace
