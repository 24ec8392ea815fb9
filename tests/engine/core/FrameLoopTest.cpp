/*
 * Checks which component callbacks the frame loop makes and in what order. Test components write
 * each call to a shared journal, and the tests compare it with fixed lines or with an order
 * computed from the tree. One test applies random changes to the tree between frames, while the
 * others pin down single rules: when Start runs, what a change in the middle of a frame affects,
 * and which components the loop keeps in its list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Lines records the calls as readable text. Updated holds the component pointers, because several
// tickers on one object can carry the same tag and could not be told apart by text.
struct Journal {
    std::vector<std::string> Lines;
    std::vector<const Component*> Updated;
};

class Ticker : public Component {
public:
    Ticker(Journal& journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    std::function<void()> OnUpdate;
    void Start() override { journal.Lines.push_back(tag + ".Start"); }
    void Update() override {
        journal.Lines.push_back(tag + ".Update");
        journal.Updated.push_back(this);
        // The hook runs after the call is logged, so the changes it makes to the tree appear
        // behind this update in the journal.
        if (OnUpdate) {
            OnUpdate();
        }
    }
    void LateUpdate() override { journal.Lines.push_back(tag + ".LateUpdate"); }

private:
    Journal& journal;
    std::string tag;
};

// Does nothing each frame, like most drawing components.
class Quiet : public Component {};

// The counter lives outside the component, so a test can still read it after the component has
// been destroyed.
class LateOnly : public Component {
public:
    explicit LateOnly(int& late) : late(late) {}
    void LateUpdate() override { ++late; }

private:
    int& late;
};

class FrameLoopTest : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it: the tickers in the world hold
    // references to this journal.
    Journal journal;
    World world;
    WorldScope scope{world};
    SceneObject& Root() { return world.Scenes().ActiveRoot(); }
};

// The order in which the loop must run the active components: the tree walked depth first, persistent objects
// first, each object's components before its children.
std::vector<const Component*> WalkOrder(World& world) {
    std::vector<Component*> all;
    world.Scenes().CollectComponents(all, true);
    std::vector<const Component*> out;
    for (Component* c : all) {
        // Other components, such as Quiet, never write to the journal, so leaving them in the
        // expected order would make it impossible to match.
        if (dynamic_cast<Ticker*>(c)) {
            out.push_back(c);
        }
    }
    return out;
}

TEST_F(FrameLoopTest, UpdatesFollowTheTreeThroughRandomMovesShowsAndHides) {
    // The fixed seed makes each run perform the same changes, so a frame number in a failure
    // message can be reproduced. The standard fixes the numbers this generator produces, and
    // taking remainders avoids the library distributions, whose results may differ between
    // platforms.
    std::mt19937 rng(7);
    std::vector<SceneObject*> objects;
    SceneObject& keep = world.Scenes().PersistentRoot().CreateChild("Keep");
    keep.AddComponent<Ticker>(journal, "keep");
    objects.push_back(&keep);
    for (int i = 0; i < 40; ++i) {
        // The first four objects go under the scene root and the later ones under any object made
        // so far, including the persistent one. That gives a tree of varied depth in both parts of
        // the world.
        SceneObject& parent = i < 4 ? Root() : *objects[rng() % objects.size()];
        SceneObject& o = parent.CreateChild("O" + std::to_string(i));
        if (rng() % 3 != 0) {
            o.AddComponent<Ticker>(journal, o.Name());
        }
        if (rng() % 2 == 0) {
            o.AddComponent<Quiet>();
        }
        objects.push_back(&o);
    }
    auto pick = [&]() -> SceneObject& { return *objects[rng() % objects.size()]; };
    // Walks from b up through its parents looking for a. The move below uses it to avoid putting
    // an object under itself or one of its own descendants, which would turn the tree into a
    // cycle.
    auto isAncestorOrSelf = [](const SceneObject* a, const SceneObject* b) {
        for (; b; b = b->Parent()) {
            if (a == b) {
                return true;
            }
        }
        return false;
    };
    for (int frame = 0; frame < 200; ++frame) {
        for (int op = 0; op < 3; ++op) {
            SceneObject& o = pick();
            switch (rng() % 6) {
            case 0:
                o.SetActive(!o.ActiveSelf());
                break;
            case 1:
                if (auto* t = o.GetComponent<Ticker>()) {
                    t->SetEnabled(!t->Enabled());
                }
                break;
            case 2:
                if (o.Parent()) {
                    o.SetSiblingIndex(static_cast<int>(rng() % 5));
                }
                break;
            case 3: {
                SceneObject& to = rng() % 4 == 0 ? Root() : pick();
                if (o.Parent() && !isAncestorOrSelf(&o, &to)) {
                    o.SetParent(to);
                }
                break;
            }
            case 4:
                // An object can collect several tickers this way, which also tests the order of
                // components within one object and components that join after the loop has been
                // running.
                o.AddComponent<Ticker>(journal, o.Name() + "+");
                break;
            case 5:
                o.SetAsLastSibling();
                break;
            }
        }
        // The order is taken after the changes and just before the step, because the step must
        // follow the tree as it stands at that moment.
        std::vector<const Component*> expected = WalkOrder(world);
        journal.Updated.clear();
        world.Step(0.1f);
        // Stops at the first wrong frame, since later frames would only repeat the same
        // difference.
        ASSERT_EQ(journal.Updated, expected) << "frame " << frame;
    }
}

TEST_F(FrameLoopTest, StartsInTreeOrderAndWhatAFrameEnablesWaitsForTheNext) {
    SceneObject& b = Root().CreateChild("B");
    SceneObject& a = Root().CreateChild("A");
    auto& late = a.AddComponent<Ticker>(journal, "a");
    auto& first = b.AddComponent<Ticker>(journal, "b");
    // Moves a in front of b although it was created later, so the expected lines show that tree
    // order decides and not the order of creation.
    a.SetSiblingIndex(0);
    SceneObject& hidden = Root().CreateChild("Hidden");
    hidden.AddComponent<Ticker>(journal, "h");
    hidden.SetActive(false);
    // b shows the hidden object and hides a, which comes earlier in the tree and has already updated.
    first.OnUpdate = [&] {
        hidden.SetActive(true);
        late.Object().SetActive(false);
    };
    // Both visible tickers start before either updates. Then a updates, and b updates, shows
    // Hidden and hides a. So a gets no LateUpdate in this frame, and h, enabled too late for it,
    // gets its Start and first Update in the next.
    world.Step(0.1f);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "b.LateUpdate"}));
    journal.Lines.clear();
    first.OnUpdate = nullptr;
    world.Step(0.1f);
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"h.Start", "b.Update", "h.Update", "b.LateUpdate", "h.LateUpdate"}));
}

TEST_F(FrameLoopTest, ComponentsWithNothingToDoEachFrameLeaveTheListButKeepTheirOtherCalls) {
    SceneObject& o = Root().CreateChild("O");
    for (int i = 0; i < 10; ++i) {
        o.AddComponent<Quiet>();
    }
    int late = 0;
    o.AddComponent<LateOnly>(late);
    world.Step(0.1f);
    EXPECT_EQ(world.Frames().UpdateListSize(), 1u) << "only the LateUpdate component stays";
    o.SetActive(false);
    // Hiding takes the component off the list at once, without waiting for a step.
    EXPECT_EQ(world.Frames().UpdateListSize(), 0u);
    o.SetActive(true);
    world.Step(0.1f);
    world.Step(0.1f);
    // One step ran before hiding and two after showing again, which makes three calls.
    EXPECT_EQ(late, 3);
    o.Destroy();
    world.Step(0.1f);
    EXPECT_EQ(world.Frames().UpdateListSize(), 0u);
    EXPECT_EQ(late, 3) << "hidden and destroyed components get no more calls";
}

// Declares its own Update out of reach of the scene object that adds it.
class HiddenUpdate : public Component {
public:
    int Updates = 0;

protected:
    void Update() override { ++Updates; }
};

// A class that does nothing each frame is known as such from the start, so that showing and hiding it between
// frames, as a panel opened and closed at once does, never touches the list; the others are listed at once.
TEST_F(FrameLoopTest, AClassWithNothingToDoEachFrameIsNeverListed) {
    SceneObject& o = Root().CreateChild("O");
    o.AddComponent<Quiet>();
    EXPECT_EQ(world.Frames().UpdateListSize(), 0u);
    for (int i = 0; i < 3; ++i) {
        o.SetActive(false);
        o.SetActive(true);
    }
    EXPECT_EQ(world.Frames().UpdateListSize(), 0u);
    int late = 0;
    o.AddComponent<LateOnly>(late);
    // Its Update cannot be reached from outside the class, so the class must not be mistaken for
    // one with nothing to do. It is listed together with LateOnly and Ticker, which gives 3, while
    // Quiet stays out.
    auto& hidden = o.AddComponent<HiddenUpdate>();
    o.AddComponent<Ticker>(journal, "t");
    EXPECT_EQ(world.Frames().UpdateListSize(), 3u);
    world.Step(0.1f);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(hidden.Updates, 1);
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"t.Start", "t.Update", "t.LateUpdate"}));
}

TEST_F(FrameLoopTest, AComponentDestroyedBeforeItsFirstFrameIsNeverStarted) {
    SceneObject& o = Root().CreateChild("O");
    o.AddComponent<Ticker>(journal, "o");
    o.Destroy();
    SceneObject& p = Root().CreateChild("P");
    p.AddComponent<Ticker>(journal, "p");
    world.Step(0.1f);
    world.Step(0.1f);
    // Two steps give p a single Start and two rounds of updates. The destroyed o leaves no line,
    // not even a Start.
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"}));
}

} // namespace
