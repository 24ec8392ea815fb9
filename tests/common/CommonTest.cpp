/*
 * Tests singletons that belong to the current world and helpers that run actions over time or
 * shuffle lists. The current world is chosen by a scope object, so the same call to Instance can
 * give different objects under different scopes. Timed actions are owned by a component and
 * advance when the test steps the world, so the frame times passed to Step decide the values the
 * callbacks receive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Singletone.h"
#include "common/StaticUtilities.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"

using namespace engine;

namespace {

// Being persistent, it is made on the first call to Instance, under the persistent root and named
// after its class.
class Manager : public Singletone<Manager> {
public:
    static constexpr bool IsPersistent = true;
    int Value = 0;
};

class Fragile : public Singletone<Fragile> {
public:
    // With both flags set, the instance is made on demand once, but after its destruction Instance
    // returns null instead of making another.
    static constexpr bool IsPersistent = true;
    static constexpr bool IsDestructable = true;
};

// A manager of the scene, which the scene builds.
class SceneManagerPart : public Singletone<SceneManagerPart> {};

class Owner : public Component {};

class CommonTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world, so it is destroyed first and never refers to a world that is gone.
    WorldScope scope{world};
};

TEST_F(CommonTest, SingletoneCreatesOnDemandAndIsPerWorld) {
    EXPECT_FALSE(Manager::HasInstance());
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Object().Name(), "Manager");
    EXPECT_EQ(m->Object().Parent(), &world.Scenes().PersistentRoot());
    EXPECT_TRUE(Manager::HasInstance());
    EXPECT_EQ(Manager::Instance(), m);
    m->Value = 7;
    {
        // The second world starts without a manager and makes its own with Value 0. When the inner
        // scope ends, the first world is current again and its manager still holds 7.
        World other;
        WorldScope inner(other);
        EXPECT_FALSE(Manager::HasInstance());
        EXPECT_EQ(Manager::Instance()->Value, 0);
    }
    EXPECT_EQ(Manager::Instance()->Value, 7);
}

TEST_F(CommonTest, DestructibleSingletoneStaysGone) {
    Fragile::Instance()->Object().Destroy();
    Manager::Instance()->Object().Destroy();
    // The checks come after a step, so they do not require the objects to be gone as soon as
    // Destroy returns.
    world.Step(0.1f);
    EXPECT_FALSE(Fragile::HasInstance());
    EXPECT_EQ(Fragile::Instance(), nullptr);
    EXPECT_NE(Manager::Instance(), nullptr) << "an ordinary singleton is made again";
}

TEST_F(CommonTest, APersistentManagerOutlivesTheSceneAndASceneManagerIsNeverMadeOnDemand) {
    world.Scenes().RegisterScene("Plain", [](SceneObject&) {});
    bool withPart = false;
    // The flag is captured by reference, so the test can set it after registering the scene and
    // before loading it.
    world.Scenes().RegisterScene("WithPart", [&withPart](SceneObject& root) {
        // Asked for while the scene is still being built, before it has made its own.
        EXPECT_EQ(SceneManagerPart::Instance(), nullptr);
        if (withPart) {
            root.CreateChild("Part").AddComponent<SceneManagerPart>();
        }
    });
    world.Scenes().LoadSceneNow("Plain");
    Manager* persistent = Manager::Instance();
    EXPECT_EQ(SceneManagerPart::Instance(), nullptr);
    EXPECT_FALSE(SceneManagerPart::HasInstance());
    EXPECT_TRUE(world.Scenes().ActiveRoot().Children().empty()) << "no stray object";
    // The one child is the persistent manager; the failed request for the scene manager added
    // nothing here either.
    EXPECT_EQ(world.Scenes().PersistentRoot().Children().size(), 1u);

    withPart = true;
    world.Scenes().LoadSceneNow("WithPart");
    SceneManagerPart* part = SceneManagerPart::Instance();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Object().Name(), "Part");
    EXPECT_EQ(Manager::Instance(), persistent);

    world.Scenes().LoadSceneNow("Plain");
    world.Step(0.1f);
    EXPECT_EQ(SceneManagerPart::Instance(), nullptr) << "gone with its scene, and not made again";
    EXPECT_EQ(Manager::Instance(), persistent);
}

TEST_F(CommonTest, TimedActionFractionSequence) {
    auto& owner = world.Scenes().ActiveRoot().CreateChild("O").AddComponent<Owner>();
    world.Step(0.25f); // the first step uses the current frame time
    std::vector<float> ts;
    int frames = 0;
    int finished = 0;
    StaticUtilities::TimedAction(
        owner, 1.0f, [&](float t) { ts.push_back(t); }, [&] { ++frames; }, [&] { ++finished; });
    // The first callback runs inside the call that starts the action and uses the 0.25 of the last
    // frame, so one value is there before the next step.
    EXPECT_EQ(ts, (std::vector<float>{0.25f}));
    for (int i = 0; i < 6; ++i) {
        world.Step(0.25f);
    }
    // Four quarters reach 1.0, then a closing call passes 1.0 again, which makes five values. The
    // remaining steps add nothing.
    EXPECT_EQ(ts, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(finished, 1);
}

TEST_F(CommonTest, TimedActionMayOvershootThenEndsAtOne) {
    auto& owner = world.Scenes().ActiveRoot().CreateChild("O").AddComponent<Owner>();
    world.Step(0.4f);
    std::vector<float> ts;
    // Steps of 0.4 do not divide the duration evenly: the callback gets 0.4, 0.8, 1.2 and then
    // exactly 1.0. A callback must therefore cope with a fraction above 1, but can rely on the
    // last one.
    StaticUtilities::TimedPreciseAction(owner, 1.0f, [&](float t) { ts.push_back(t); });
    for (int i = 0; i < 4; ++i) {
        world.Step(0.4f);
    }
    ASSERT_EQ(ts.size(), 4u);
    EXPECT_FLOAT_EQ(ts[2], 1.2f);
    EXPECT_EQ(ts[3], 1.0f);
}

TEST_F(CommonTest, TimedActionFramesAndUnscaled) {
    auto& owner = world.Scenes().ActiveRoot().CreateChild("O").AddComponent<Owner>();
    int done = 0;
    StaticUtilities::TimedActionFrames(owner, 3, [&] { ++done; });
    world.Step(0.1f);
    world.Step(0.1f);
    // Two of the three frames have passed, so the action must still be waiting; the third step
    // completes it.
    EXPECT_EQ(done, 0);
    world.Step(0.1f);
    EXPECT_EQ(done, 1);

    world.Time().TimeScale = 0.0f;
    int unscaledDone = 0;
    int scaledDone = 0;
    // Null callbacks are accepted for the parts a caller does not need. Five steps of 0.1 are more
    // than enough for the 0.2 of unscaled time, while scaled time does not move.
    StaticUtilities::TimedActionUnscaled(owner, 0.2f, nullptr, nullptr, [&] { ++unscaledDone; });
    StaticUtilities::TimedAction(owner, 0.2f, nullptr, nullptr, [&] { ++scaledDone; });
    for (int i = 0; i < 5; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(scaledDone, 0) << "a paused game time holds scaled actions";
}

TEST_F(CommonTest, ShuffleWorksOnACopyAndIsAPermutation) {
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    world.GetRandom().Seed(42);
    auto a = StaticUtilities::Shuffle(list);
    // Seeding again restarts the random sequence, so the second shuffle draws the same numbers as
    // the first.
    world.GetRandom().Seed(42);
    auto b = StaticUtilities::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a, b) << "the same seed gives the same order";
    // Sorting the shuffled copy must give back the original list, which shows that no element was
    // lost or repeated.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, list);
    // An empty list has no element to pick, so the result is the default value of the type, 0 for
    // an int.
    EXPECT_EQ(StaticUtilities::RandomElement(std::vector<int>{}), 0);
    EXPECT_TRUE(StaticUtilities::Shuffle(std::vector<int>{}).empty());
}

} // namespace
