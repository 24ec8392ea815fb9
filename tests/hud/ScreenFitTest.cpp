/*
 * Checks the components that adapt the interface to the screen's shape and the device, and a few
 * small visual behaviours. Each test sets the window size or platform kind, builds a hidden
 * object, fills in the component's fields and only then activates it, because the fitting happens
 * on activation. Later changes are seen either after a frame, as with a resized window, or after
 * hiding and showing the object again, as with the notch fix.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenInfo.h"
#include "hud/AspectRatioScaleFixer.h"
#include "hud/ButtonDisableChild.h"
#include "hud/CameraResolutionFixer.h"
#include "hud/CanvasIpad.h"
#include "hud/CanvasScaler.h"
#include "hud/FixIpad.h"
#include "hud/IphoneXFixer.h"
#include "hud/ObjRotate.h"
#include "hud/OrthographicCamera.h"
#include "hud/RecalcCubeTexture.h"
#include "support/GameWorldFixture.h"

namespace {

class ScreenFitTest : public GameWorldFixture {
protected:
    ScreenFitTest() {
        GetWorld().Scenes().RegisterScene("Fit", [](engine::SceneObject&) {});
        GetWorld().Scenes().LoadSceneNow("Fit");
    }
    engine::SceneObject& Make(const char* name) {
        engine::SceneObject& o = GetWorld().Scenes().ActiveRoot().CreateChild(name);
        // Hidden from the start, so components added afterwards do not act until the test has set
        // their fields and activates the object.
        o.SetActive(false);
        return o;
    }
    void Window(int w, int h) { GetWorld().State<engine::ScreenInfo>().SetWindowSize(w, h); }
};

TEST_F(ScreenFitTest, EachScreenShapeGetsItsCameraScaleAndValues) {
    struct Case {
        int Width, Height;
        float Camera, Scale, X;
    };
    // 3:4 tablet, 1:1.5 (normal from exactly 1.5), 9:16 phone, 10:19 (tall from exactly 1.9), 9:19.5 phone.
    const Case cases[] = {{768, 1024, 6.0f, 0.8f, 1.0f},
                          {1000, 1500, 7.0f, 1.0f, 2.0f},
                          {1080, 1920, 8.0f, 1.0f, 2.0f},
                          {1000, 1900, 9.0f, 1.0f, 3.0f},
                          {1080, 2340, 9.0f, 1.0f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
        Window(c.Width, c.Height);
        engine::SceneObject& o = Make("Fitted");
        auto& camera = o.AddComponent<OrthographicCamera>();
        o.AddComponent<CameraResolutionFixer>().Camera = &camera;
        o.AddComponent<FixIpad>();
        auto& fixer = o.AddComponent<AspectRatioScaleFixer>();
        fixer.NeedChangeAnchoredPosition = true;
        fixer.AnchoredPositionIPad = {1.0f, 10.0f};
        fixer.AnchoredPositionNormal = {2.0f, 20.0f};
        fixer.AnchoredPositionIPhoneX = {3.0f, 30.0f};
        o.SetActive(true);
        EXPECT_EQ(camera.OrthographicSize, c.Camera);
        // FixIpad ran before the fixer; the anchored position is the fixer's, the scale FixIpad's.
        EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, c.Scale);
        EXPECT_EQ(o.GetTransform().AnchoredPosition.X, c.X);
        o.Destroy();
        // The old object is destroyed and a frame run before the next window size is set, so each
        // shape starts with a new object.
        RunFrames(1);
    }
}

TEST_F(ScreenFitTest, TheFixerFollowsAResizedWindowAfterTheFrame) {
    Window(1080, 1920);
    engine::SceneObject& o = Make("Fitted");
    auto& fixer = o.AddComponent<AspectRatioScaleFixer>();
    fixer.NeedChangeSize = true;
    fixer.RectSizeNormal = {1.0f, 1.0f, 1.0f};
    fixer.RectSizeIPad = {0.7f, 0.7f, 1.0f};
    // Both size and scale are switched on, with different values. The size values are the ones
    // that end up in LocalScale: 1 for this 1.78 screen, not 5.
    fixer.NeedChangeScale = true;
    fixer.ScaleSizeNormal = {5.0f, 5.0f, 5.0f};
    o.SetActive(true);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 1.0f);
    // 1200 / 900 = 1.33 falls in the tablet range, so the next frame must bring the iPad size,
    // 0.7, without the object being activated again.
    Window(900, 1200);
    RunFrames(1);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 0.7f);
}

TEST_F(ScreenFitTest, CanvasMatchAndTheNotchFix) {
    Window(800, 1200); // 0.667 wide
    engine::SceneObject& canvas = Make("Canvas");
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    canvas.AddComponent<CanvasIpad>();
    canvas.SetActive(true);
    EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight, 0.4f);
    // The argument is width over height, the inverse of the ratio used for the camera: 1080 / 1920
    // = 0.5625 gives 0.5, while the wider 0.667 above gives 0.4.
    EXPECT_FLOAT_EQ(CanvasIpad::MatchFor(1080.0 / 1920.0), 0.5f);

    engine::SceneObject& o = Make("Notch");
    o.GetTransform().AnchoredPosition = {5.0f, 5.0f};
    auto& fix = o.AddComponent<IphoneXFixer>();
    fix.vectorIphone = {0.0f, -90.0f, 0.0f};
    fix.NeedAnchoredPos = true;
    o.SetActive(true);
    // The platform is not an iPhone yet, so activation leaves the position alone.
    EXPECT_EQ(o.GetTransform().AnchoredPosition, (engine::Vector2{5.0f, 5.0f}));
    // The platform kind is looked at on activation, so the object has to be hidden and shown again
    // for the change to count.
    o.SetActive(false);
    GetPlatform().SetPlatformKind(engine::PlatformKind::IPhone);
    o.SetActive(true);
    EXPECT_EQ(o.GetTransform().AnchoredPosition, (engine::Vector2{0.0f, -90.0f}));

    // Without the anchored form the vector is the local position, from the parent's pivot: for an element
    // anchored at its parent's top-left corner in a 1000 x 800 parent that is 500 and 400 further on.
    engine::SceneObject& parent = Make("Parent");
    auto& pt = parent.GetTransform();
    pt.AnchorMin = pt.AnchorMax = pt.Pivot = {0.5f, 0.5f};
    pt.SizeDelta = {1000.0f, 800.0f};
    parent.SetActive(true);
    engine::SceneObject& child = parent.CreateChild("Child");
    // A child is created active, unlike the objects from Make, so it is hidden by hand before the
    // fixer is added.
    child.SetActive(false);
    auto& ct = child.GetTransform();
    ct.AnchorMin = ct.AnchorMax = {0.0f, 0.0f};
    auto& local = child.AddComponent<IphoneXFixer>();
    local.vectorIphone = {10.0f, 20.0f, 0.0f};
    child.SetActive(true);
    // 10 + 1000 x 0.5 = 510 and 20 + 800 x 0.5 = 420: the parent's pivot is at its centre, the
    // child's anchor at its corner.
    EXPECT_EQ(ct.AnchoredPosition, (engine::Vector2{510.0f, 420.0f}));
}

TEST_F(ScreenFitTest, SmallBehavioursTintTurnAndTile) {
    engine::SceneObject& o = Make("Bits");
    auto& button = o.AddComponent<engine::Button>();
    auto& image = o.CreateChild("Icon").AddComponent<engine::Image>();
    auto& dim = o.AddComponent<ButtonDisableChild>();
    dim.Reference = &button;
    dim.Target = &image;
    auto& group = o.AddComponent<engine::CanvasGroup>();
    auto& rotate = o.AddComponent<ObjRotate>();
    rotate.RotateSpeed = 90.0f;
    rotate.AlphaSpeed = 3.14159265f;
    rotate.Group = &group;
    o.SetActive(true);

    button.Interactable = false;
    RunFrames(1);
    // Disabling darkens the colour but leaves alpha at 1, so the icon does not turn transparent.
    EXPECT_FLOAT_EQ(image.Color.R, 0.34f);
    EXPECT_FLOAT_EQ(image.Color.A, 1.0f);
    button.Interactable = true;
    RunFrames(1);
    EXPECT_EQ(image.Color, engine::Color::White());

    // The two single frames above count too: 2 + 28 = 30. At 90 degrees a second, half a second
    // turns 45 degrees, and an alpha speed of pi reaches pi / 2. The tolerances absorb the error
    // of adding up 30 float steps.
    RunFrames(28); // 30 frames: half a second
    EXPECT_NEAR(o.GetTransform().Rotation, 45.0f, 0.01f);
    EXPECT_NEAR(group.Alpha, 1.0f, 1e-3f); // sin(pi / 2)

    auto& cube = o.AddComponent<RecalcCubeTexture>();
    // The scale must be set before Calculate, which takes its texture coordinates from it: the far
    // corners get (3, 2) and the origin corner stays at (0, 0), so the texture repeats instead of
    // stretching.
    o.GetTransform().LocalScale = {3.0f, 2.0f};
    cube.Calculate();
    EXPECT_EQ(cube.Mesh, "Cube Instance");
    EXPECT_TRUE(cube.WrapRepeat);
    EXPECT_EQ(cube.Uvs[3], (engine::Vector2{3.0f, 2.0f}));
    EXPECT_EQ(cube.Uvs[23], (engine::Vector2{3.0f, 2.0f}));
    EXPECT_EQ(cube.Uvs[20], (engine::Vector2{0.0f, 0.0f}));
}

} // namespace
