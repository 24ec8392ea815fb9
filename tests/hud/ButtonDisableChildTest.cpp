/*
 * Checks that ButtonDisableChild, which reacts to changes of a button, greys a picture on the same
 * frames as a component that looks at the button in each Update. Stepper components on both sides
 * of the button flip it at different points of a frame, and the two pictures are compared after
 * each one. A second test looks at the cost: the component should be in the frame loop's update
 * list just while it has something to do.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hud/ButtonDisableChild.h"
#include "support/GameWorldFixture.h"

namespace {

// The greying as a check in every Update: what the picture must look like after each frame.
class PolledShade : public engine::Component {
public:
    engine::Button* Reference = nullptr;
    engine::Image* Target = nullptr;
    void Update() override {
        const bool interactable = Reference->Interactable;
        // Writes the colour on a change alone. With last starting as true, a button that is usable
        // from the outset causes no write.
        if (interactable != last) {
            Target->Color = interactable
                                ? engine::Color::White()
                                : engine::Color{ButtonDisableChild::DisabledShade, ButtonDisableChild::DisabledShade,
                                                ButtonDisableChild::DisabledShade, 1.0f};
            last = interactable;
        }
    }

private:
    bool last = true;
};

// Runs a step from the Update pass, the LateUpdate pass or a sequence.
class Stepper : public engine::Component {
public:
    std::function<void()> OnUpdate;
    std::function<void()> OnLateUpdate;
    void Update() override {
        if (OnUpdate) {
            // Empties the slot before calling the step, so each step runs once and may itself put
            // a new step into the same slot.
            std::exchange(OnUpdate, nullptr)();
        }
    }
    void LateUpdate() override {
        if (OnLateUpdate) {
            std::exchange(OnLateUpdate, nullptr)();
        }
    }
    // The step is taken by value because the coroutine resumes a frame later, when a reference to
    // the caller's argument could be dangling.
    engine::Task Later(std::function<void()> step) {
        co_await engine::NextFrame();
        step();
    }
};

class ButtonDisableChildTest : public GameWorldFixture {
protected:
    ButtonDisableChildTest() {
        GetWorld().Scenes().RegisterScene("Dim", [](engine::SceneObject&) {});
        GetWorld().Scenes().LoadSceneNow("Dim");
    }
    engine::SceneObject& Root() { return GetWorld().Scenes().ActiveRoot(); }
};

// Button changes made from every point of a frame and between frames, and the button shown and hidden: the
// picture greyed on change must match the one checked every frame after every frame.
TEST_F(ButtonDisableChildTest, GreysOnTheSameFramesAsAnEveryFrameCheck) {
    // Before is created ahead of the button and After behind it, so a flip can land on either side
    // of the button's own components within one pass.
    Stepper& before = Root().CreateChild("Before").AddComponent<Stepper>();
    engine::SceneObject& o = Root().CreateChild("Button");
    auto& button = o.AddComponent<engine::Button>();
    auto& changed = o.CreateChild("Changed").AddComponent<engine::Image>();
    auto& polled = o.CreateChild("Polled").AddComponent<engine::Image>();
    auto& dim = o.AddComponent<ButtonDisableChild>();
    auto& reference = o.AddComponent<PolledShade>();
    dim.Target = &changed;
    reference.Reference = &button;
    reference.Target = &polled;
    Stepper& after = Root().CreateChild("After").AddComponent<Stepper>();
    // Given after the component is added, as the builders do.
    dim.Reference = &button;

    // A fixed seed repeats the same 400 frames on each run. Taking the remainder directly avoids
    // the standard distributions, whose results may differ between libraries.
    std::mt19937 rng(7);
    auto flip = [&button] { button.Interactable = !button.Interactable; };
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE(frame);
        switch (rng() % 9) {
        case 0:
            before.OnUpdate = flip;
            break;
        case 1:
            after.OnUpdate = flip;
            break;
        case 2:
            before.OnLateUpdate = flip;
            break;
        case 3:
            before.StartCoroutine(before.Later(flip));
            break;
        case 4:
            flip();
            break;
        case 5:
            // The second flip undoes the first before the frame ends. A check of the state at the
            // end of the frame would miss it, while the polling component may have seen the state
            // in between.
            before.OnUpdate = [&] {
                flip();
                after.OnUpdate = flip;
            };
            break; // there and back in one pass
        case 6:
            // Hides or shows the button from inside the Update pass, while the next case does so
            // between frames. Changes made while it is hidden must be caught up with in the same
            // frame as by polling.
            after.OnUpdate = [&o] { o.SetActive(!o.ActiveSelf()); };
            break;
        case 7:
            o.SetActive(!o.ActiveSelf());
            break;
        default:
            break;
        }
        RunFrames(1);
        // Stops at the first difference, and SCOPED_TRACE names the frame. One channel is enough,
        // since the grey uses the same shade for red, green and blue.
        ASSERT_EQ(changed.Color.R, polled.Color.R) << "interactable " << static_cast<bool>(button.Interactable);
    }
}

TEST_F(ButtonDisableChildTest, LeavesTheUpdateListWhileTheButtonStaysPut) {
    engine::SceneObject& o = Root().CreateChild("Button");
    auto& button = o.AddComponent<engine::Button>();
    auto& image = o.CreateChild("Icon").AddComponent<engine::Image>();
    auto& dim = o.AddComponent<ButtonDisableChild>();
    dim.Reference = &button;
    dim.Target = &image;
    RunFrames(2);
    // The size counts the whole world, so zero also relies on the fixture's scene being otherwise
    // empty of updating components.
    EXPECT_EQ(GetWorld().Frames().UpdateListSize(), 0u);

    button.Interactable = false;
    // The change alone puts the component back on the list, before a frame has run. The next frame
    // paints the picture, and one more frame later the list is empty again.
    EXPECT_EQ(GetWorld().Frames().UpdateListSize(), 1u) << "back for the next frame's pass";
    RunFrames(1);
    EXPECT_FLOAT_EQ(image.Color.R, ButtonDisableChild::DisabledShade);
    RunFrames(1);
    EXPECT_EQ(GetWorld().Frames().UpdateListSize(), 0u);

    // Hidden it stops listening; shown again it catches up.
    o.SetActive(false);
    button.Interactable = true;
    // The button is usable again but the picture is still grey, because no change is followed
    // while the object is hidden.
    EXPECT_FLOAT_EQ(image.Color.R, ButtonDisableChild::DisabledShade);
    o.SetActive(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(image.Color.R, 1.0f);
}

} // namespace
