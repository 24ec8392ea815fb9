#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

class UIInputTest : public UiFixture {
protected:
    // An image button that records its clicks under its name.
    Button& AddButton(SceneObject& parent, const std::string& name, Rect r) {
        auto& o = Place(parent, name, r);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.AddOnClick([this, name] { clicks.push_back(name); });
        return b;
    }
    void Tap(Vector2 p) {
        input.PointerDown(p, 1);
        input.PointerUp(p, 1);
    }

    UIInput& input = UIInput::Of(world);
    std::vector<std::string> clicks;
};

TEST_F(UIInputTest, ThePressGoesOnlyToTheTopmostThingThatCatchesIt) {
    AddButton(*canvas, "Back", {0, 0, 500, 500});
    auto& front = AddButton(*canvas, "Front", {100, 100, 200, 200}); // later sibling: on top
    auto& parent = AddButton(*canvas, "Parent", {600, 0, 400, 400});
    AddButton(parent.Object(), "Child", {0, 0, 100, 100}); // deeper child: on top of its parent
    // A label over the front button is not a raycast target, so it does not get in the way.
    Place(front.Object(), "Label", {0, 0, 200, 200}).AddComponent<Image>().RaycastTarget = false;

    Tap({150, 150});
    Tap({50, 50});
    Tap({650, 50});
    Tap({900, 300});
    Tap({1050, 1000}); // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back", "Child", "Parent"}));

    // A press on an image inside a button reaches the button.
    auto& icon = Place(front.Object(), "Icon", {10, 10, 50, 50});
    icon.AddComponent<Image>();
    clicks.clear();
    Tap({120, 120});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    EXPECT_EQ(UIRaycaster::Topmost(world, {120, 120}), &icon);
}

TEST_F(UIInputTest, HiddenDisabledAndPassThroughThingsAreSkipped) {
    AddButton(*canvas, "Back", {0, 0, 1080, 1920});
    auto& hidden = AddButton(*canvas, "Hidden", {0, 0, 100, 100});
    hidden.Object().SetActive(false);
    auto& offImage = AddButton(*canvas, "OffImage", {100, 0, 100, 100});
    offImage.Object().GetComponent<Image>()->SetEnabled(false);
    auto& passGroup = AddButton(*canvas, "PassThrough", {200, 0, 100, 100});
    passGroup.Object().AddComponent<CanvasGroup>().BlocksRaycasts = false;
    auto& disabled = AddButton(*canvas, "Disabled", {300, 0, 100, 100});
    disabled.Interactable = false;
    auto& locked = AddButton(*canvas, "Locked", {400, 0, 100, 100});
    locked.Object().AddComponent<CanvasGroup>().Interactable = false;

    for (float x : {50.0f, 150.0f, 250.0f}) {
        Tap({x, 50});
    }
    // Not interactable: the press is caught (nothing behind reacts) but nothing is clicked.
    Tap({350, 50});
    Tap({450, 50});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back", "Back"}));
    EXPECT_FALSE(locked.IsInteractable());
    EXPECT_FALSE(input.Press(disabled.Object()));
    EXPECT_FALSE(input.Press(hidden.Object()));
    EXPECT_TRUE(input.Press(offImage.Object())); // shown and interactable, only its picture is off
    EXPECT_EQ(clicks.back(), "OffImage");
}

TEST_F(UIInputTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    auto& a = AddButton(*canvas, "A", {0, 0, 200, 200});
    AddButton(*canvas, "B", {300, 0, 200, 200});

    input.PointerDown({100, 100}, 1);
    EXPECT_EQ(a.State(), SelectionState::Pressed);
    input.PointerUp({400, 100}, 1); // released over B
    input.PointerDown({400, 100}, 1);
    input.PointerUp({100, 100}, 1); // pressed on B, released over A
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(a.State(), SelectionState::Normal);

    // Sliding off and back onto the button before letting go still clicks it.
    input.PointerDown({100, 100}, 1);
    input.PointerMove({250, 100}, 1);
    EXPECT_EQ(a.State(), SelectionState::Normal);
    input.PointerMove({150, 100}, 1);
    EXPECT_EQ(a.State(), SelectionState::Pressed);
    input.PointerUp({150, 100}, 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));

    // A press whose release was lost is dropped by the next press, not completed by its release.
    input.PointerDown({100, 100}, 1);
    input.PointerDown({400, 100}, 1);
    input.PointerUp({100, 100}, 1);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(a.State(), SelectionState::Normal);

    // A button whose panel goes away between press and release is not clicked.
    input.PointerDown({100, 100}, 1);
    a.Object().Destroy();
    world.Step(1.0f / 60.0f);
    input.PointerUp({100, 100}, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UIInputTest, HandlersCanBeRemovedAndClickOnlyWhileInteractable) {
    auto& b = AddButton(*canvas, "B", {0, 0, 200, 200});
    int extra = 0;
    auto token = b.AddOnClick([&] { ++extra; });
    EXPECT_TRUE(b.Click());
    b.RemoveOnClick(token);
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(extra, 1);
    b.Interactable = false;
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(clicks.size(), 2u);
    world.Step(0.016f);
    EXPECT_EQ(b.State(), SelectionState::Disabled);
    // Pressing a disabled button changes nothing, not even its look.
    input.PointerDown({100, 100}, 1);
    EXPECT_EQ(b.State(), SelectionState::Disabled);
    input.PointerUp({100, 100}, 1);
    EXPECT_EQ(clicks.size(), 2u);
}

class ScrollTest : public UIInputTest {
protected:
    ScrollTest() {
        auto& view = Place(*canvas, "Scroll", {0, 200, 1080, 1000});
        view.AddComponent<Image>();
        scroll = &view.AddComponent<ScrollRect>();
        auto& content = view.CreateChild("Content");
        content.GetTransform().AnchorMin = {0.0f, 0.0f};
        content.GetTransform().AnchorMax = {1.0f, 0.0f};
        content.GetTransform().Pivot = {0.5f, 0.0f};
        content.GetTransform().SizeDelta = {0.0f, 0.0f};
        content.AddComponent<VerticalLayoutGroup>().Spacing = 0.0f;
        scroll->Content = &content;
        for (int i = 0; i < 20; ++i) {
            auto& row = content.CreateChild("Row" + std::to_string(i));
            row.GetTransform().SizeDelta = {0.0f, 200.0f};
            row.AddComponent<Image>();
            auto& b = row.AddComponent<Button>();
            b.AddOnClick([this, i] { clicks.push_back("Row" + std::to_string(i)); });
        }
        world.Step(1.0f / 60.0f); // lays the rows out
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ASmallMoveClicksAndALongOneScrolls) {
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 3000.0f); // 20 rows of 200 in a 1000 view
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // A wobble below the threshold is still a tap on the row.
    input.PointerDown({500, 300}, 1);
    input.PointerMove({500, 300 - UIInput::DragThreshold + 2}, 1);
    input.PointerUp({500, 300 - UIInput::DragThreshold + 2}, 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row0"}));

    // A drag moves the list with the finger and clicks nothing.
    input.PointerDown({500, 1100}, 1);
    input.PointerMove({500, 900}, 1);
    input.PointerMove({500, 700}, 1);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 400.0f);
    input.PointerUp({500, 700}, 1);
    EXPECT_EQ(clicks.size(), 1u);

    // Rows scrolled out of the view are clipped and cannot be pressed through its edges.
    Tap({500, 150}); // above the view, where Row0 now lies
    EXPECT_EQ(clicks.size(), 1u);
    Tap({500, 250}); // inside: row 2 starts at 400 in the content
    EXPECT_EQ(clicks.back(), "Row2");
}

TEST_F(ScrollTest, ThrowsCoastToAStopAndNeverPassTheEnds) {
    input.PointerDown({500, 1100}, 1);
    for (int i = 1; i <= 5; ++i) {
        input.PointerMove({500, 1100.0f - 60.0f * i}, 1);
        world.Step(1.0f / 60.0f);
    }
    input.PointerUp({500, 800}, 1);
    float released = scroll->ScrollOffset();
    EXPECT_GT(scroll->Velocity(), 0.0f);
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_GT(scroll->ScrollOffset(), released);
    for (int i = 0; i < 600; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(scroll->Velocity(), 0.0f);
    EXPECT_LE(scroll->ScrollOffset(), scroll->ScrollRange());

    // A fling far past the top stops at the top.
    scroll->ScrollTo(0.9f);
    input.PointerDown({500, 300}, 1);
    input.PointerMove({500, 1190}, 1);
    input.PointerUp({500, 1190}, 1);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0.0f);
}

TEST_F(ScrollTest, WheelAndProgrammaticScrolling) {
    input.Wheel({500, 500}, -2.0f); // two notches down
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 240.0f);
    input.Wheel({500, 500}, 10.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0.0f);
    input.Wheel({500, 1500}, -2.0f); // outside the list
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0.0f);

    scroll->ScrollTo(0.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 3000.0f);
    scroll->ScrollTo(1.0f - 10.0f / 50.0f); // the tenth of fifty places
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.8f, 1e-6);

    // Bringing a row into view scrolls just enough.
    scroll->ScrollTo(1.0f);
    SceneObject* row7 = scroll->Content->Find("Row7");
    scroll->ScrollToChild(*row7);
    Rect r = RectTransform::WorldRect(*row7);
    EXPECT_FLOAT_EQ(r.Bottom(), 1200.0f); // the view's bottom edge
    scroll->ScrollToChild(*scroll->Content->Find("Row1"));
    EXPECT_FLOAT_EQ(RectTransform::WorldRect(*scroll->Content->Find("Row1")).Top(), 200.0f);
}

// Remembers what a press brought it.
class PressLog : public Component, public PointerHandler {
public:
    explicit PressLog(std::vector<std::string>& log) : log(log) {}
    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back("click"); }
    void OnPointerExit(const PointerEventData&) override { log.push_back("exit"); }

private:
    std::vector<std::string>& log;
};

// A press of the same object over and over is answered as quickly as the first time it is found; once a press
// frees the whole scene, nothing on its object hears anything more, even though nothing has been freed for many
// presses.
TEST_F(UIInputTest, APressStopsAtItsObjectWhenTheSceneGoesUnderIt) {
    std::vector<std::string> log;
    Button& b = AddButton(*canvas, "Button", {0, 0, 100, 100});
    b.Object().AddComponent<PressLog>(log);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(input.Press(b.Object()));
    }
    EXPECT_EQ(log.size(), 12u);
    EXPECT_EQ(clicks.size(), 3u);

    log.clear();
    b.AddOnClick([this] { world.Scenes().LoadSceneNow("Test"); });
    ASSERT_TRUE(input.Press(b.Object()));
    // The button's click frees the scene, the log with it: the log, after the button on the object, is gone
    // before its turn to hear the click (under the sanitizers, calling it would read freed memory).
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(UIInputTest, EscapeRaisesTheEventUntilRemoved) {
    int closed = 0;
    auto token = input.AddOnEscape([&] { ++closed; });
    input.Key(UIKey::Escape);
    input.Key(UIKey::Enter);
    EXPECT_EQ(closed, 1);
    input.RemoveOnEscape(token);
    input.Key(UIKey::Escape);
    EXPECT_EQ(closed, 1);
}

} // namespace
