/*
 * Checks that a button's state and the tint of its picture follow whatever can disable it: its own
 * flag, the canvas groups above it and its place in the tree. The fixture records each state
 * notice, so the tests can tell a needed change from a repeated one. State and look are read
 * directly after a change, without stepping a frame, except for the first frame, which tints a
 * picture assigned after the button was added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/core/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

class ButtonTest : public UiFixture {
protected:
    // Built as the panel kit does: the button first, its picture after.
    Button& MakeButton(SceneObject& parent) {
        auto& o = Place(parent, "B", {0, 0, 200, 200});
        auto& b = o.AddComponent<Button>();
        image = &o.AddComponent<Image>();
        // The button already exists when its picture is assigned, so it has to pick up the tint
        // later.
        b.TargetGraphic = image;
        b.AddOnStateChanged([this](SelectionState s) { states.push_back(s); });
        button = &b;
        return b;
    }
    // Reads the tint on the picture itself, so it catches a state that changed without reaching
    // the screen.
    bool LooksDisabled() const { return image->StateTint == button->DisabledColor; }

    // These point at the parts of the button made last; a second MakeButton call would replace
    // them.
    Button* button = nullptr;
    Image* image = nullptr;
    std::vector<SelectionState> states;
};

TEST_F(ButtonTest, TheLookFollowsEveryChangeItDependsOnWithoutPollingEachFrame) {
    auto& panel = Place(*canvas, "Panel", {0, 0, 500, 500});
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& locked = Place(*canvas, "Locked", {500, 0, 500, 500});
    locked.AddComponent<CanvasGroup>().Interactable = false;
    Button& b = MakeButton(panel);
    b.Interactable = false; // set by the builder before the picture's first frame
    world.Step(0.1f);
    EXPECT_TRUE(LooksDisabled()) << "the first frame tints the picture given after the button";

    struct Case {
        const char* What;
        std::function<void()> Change;
        SelectionState Expected;
    };
    // The cases run in order, and each starts from the state the previous one left. Switching the
    // group back on disables the button only because its Interactable flag is still false from two
    // cases earlier. Expected states alternate, so every case must cause exactly one notice.
    const std::vector<Case> cases = {
        {"interactable again", [&] { b.Interactable = true; }, SelectionState::Normal},
        {"group locked", [&] { group.Interactable = false; }, SelectionState::Disabled},
        {"group switched off", [&] { group.SetEnabled(false); }, SelectionState::Normal},
        {"group on, ignoring nothing above", [&] { group.SetEnabled(true); }, SelectionState::Disabled},
        {"group opened", [&] { group.Interactable = true; }, SelectionState::Normal},
        {"moved under a locked group", [&] { b.Object().SetParent(locked); }, SelectionState::Disabled},
        {"group starting a fresh chain", [&] { b.Object().AddComponent<CanvasGroup>().IgnoreParentGroups = true; },
         SelectionState::Normal},
    };
    for (const auto& c : cases) {
        c.Change();
        EXPECT_EQ(b.State(), c.Expected) << c.What;
        EXPECT_EQ(LooksDisabled(), c.Expected == SelectionState::Disabled) << c.What;
    }
    // The additional notice comes from the button being disabled before the loop.
    EXPECT_EQ(states.size(), cases.size() + 1) << "one notice per change, none from the frames in between";
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(states.size(), cases.size() + 1);
    EXPECT_EQ(world.Frames().UpdateListSize(), 0u) << "a still button costs nothing per frame";
}

TEST_F(ButtonTest, AHiddenButtonKeepsItsRestingLookUntilShown) {
    Button& b = MakeButton(*canvas);
    world.Step(0.1f);
    b.Object().SetActive(false);
    b.Interactable = false;
    EXPECT_EQ(b.State(), SelectionState::Normal);
    EXPECT_FALSE(LooksDisabled());
    // Showing the button applies the change made while it was hidden, with no frame in between.
    b.Object().SetActive(true);
    EXPECT_EQ(b.State(), SelectionState::Disabled);
    EXPECT_TRUE(LooksDisabled());
}

} // namespace
