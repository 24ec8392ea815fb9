/*
 * Steps a World frame by frame and checks what its components, scenes, coroutines, clock and
 * per-world state do at each stage. Components write into a journal or log that is compared with
 * the exact expected order, so an extra call fails just as a missing or misplaced one does. Checks
 * stand on both sides of Step because some effects come at once, such as OnDisable on hiding,
 * while others wait for a frame, such as a deferred scene load or a waiting coroutine. A
 * WorldScope is open on each World that gets stepped, before objects are created in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records every life-cycle call it receives into a shared journal.
class Recorder : public Component {
public:
    // The journal is kept by reference and must outlive the component; the tag tells recorders
    // apart.
    Recorder(std::vector<std::string>& journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { journal.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { journal.push_back(tag + ".Quit"); }

private:
    std::vector<std::string>& journal;
    std::string tag;
};

class WorldTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the World, whose teardown still reports to it
    World world;
    // Declared after world, so it opens on a finished World and closes before that World is
    // destroyed.
    WorldScope scope{world};
};

TEST_F(WorldTest, LifeCycleFollowsActivity) {
    auto& obj = world.Scenes().ActiveRoot().CreateChild("A");
    obj.AddComponent<Recorder>(journal, "a");
    world.Step(1.0f / 60);
    obj.SetActive(false);
    // This frame must leave no trace: the expected list goes from OnDisable straight to the second
    // OnEnable, with no Update or LateUpdate of the hidden object.
    world.Step(1.0f / 60);
    obj.SetActive(true);
    world.Pause(true);
    world.Pause(false);
    // Destroyed before another frame runs, so the second showing earns an OnEnable but no Update,
    // and no second Awake or Start either.
    obj.Destroy();
    world.Step(1.0f / 60);
    std::vector<std::string> expected = {"a.Awake",     "a.OnEnable",   "a.Start",     "a.Update", "a.LateUpdate",
                                         "a.OnDisable", "a.OnEnable",   "a.Pause",     "a.Resume", "a.OnDisable",
                                         "a.OnDestroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.Scenes().Find("A"), nullptr);
}

TEST_F(WorldTest, InactiveObjectIsNotAwokenUntilShown) {
    auto& parent = world.Scenes().ActiveRoot().CreateChild("Panel");
    parent.SetActive(false);
    auto& child = parent.CreateChild("Row");
    child.AddComponent<Recorder>(journal, "row");
    world.Step(0.1f);
    EXPECT_TRUE(journal.empty());
    // Showing the parent reaches the child at once, without a Step. Start is not in the list yet
    // because it waits for the next frame.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"row.Awake", "row.OnEnable"}));
}

TEST_F(WorldTest, SceneLoadKeepsPersistentObjectsAndNotifies) {
    world.Scenes().RegisterScene("One", [&](SceneObject& root) { root.CreateChild("Canvas").CreateChild("Title"); });
    world.Scenes().RegisterScene("Two", [&](SceneObject& root) { root.CreateChild("Canvas").CreateChild("Other"); });
    world.Scenes().PersistentRoot().CreateChild("Progress").AddComponent<Recorder>(journal, "p");
    std::vector<std::string> loaded;
    world.Scenes().OnSceneLoaded([&](const std::string& name) { loaded.push_back(name); });
    world.Scenes().LoadSceneNow("One");
    ASSERT_NE(world.Scenes().Find("Canvas/Title"), nullptr);
    world.Scenes().LoadScene("Two"); // deferred to the next frame
    // Still there, as LoadScene only queues the change; "Title" is found as the unique tail of
    // "Canvas/Title".
    EXPECT_NE(world.Scenes().Find("Title"), nullptr);
    world.Step(0.1f);
    EXPECT_EQ(world.Scenes().Find("Title"), nullptr);
    EXPECT_NE(world.Scenes().Find("Other"), nullptr);
    // Hangs under the persistent root, which a scene change leaves alone.
    EXPECT_NE(world.Scenes().Find("Progress"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(WorldTest, PathFindsFullPathsAndUniqueTailsOnly) {
    auto& canvas = world.Scenes().ActiveRoot().CreateChild("Canvas");
    // Both buttons share their last name, so only a tail that includes the parent can tell them
    // apart.
    canvas.CreateChild("Apgreid_1").CreateChild("ButtonUpgrade");
    canvas.CreateChild("Apgreid_2").CreateChild("ButtonUpgrade");
    EXPECT_NE(world.Scenes().Find("Canvas/Apgreid_2/ButtonUpgrade"), nullptr);
    EXPECT_NE(world.Scenes().Find("Apgreid_2/ButtonUpgrade"), nullptr);
    EXPECT_EQ(world.Scenes().Find("ButtonUpgrade"), nullptr) << "ambiguous tail must not match";
    EXPECT_EQ(world.Scenes().Find("pgreid_2/ButtonUpgrade"), nullptr) << "tails are whole names";
    EXPECT_EQ(world.Scenes().Find("Canvas/Apgreid_2/ButtonUpgrade")->Path(), "Canvas/Apgreid_2/ButtonUpgrade");
}

class Sequencer : public Component {
public:
    std::vector<std::string> Log;
    Task Run() {
        Log.push_back("begin");
        co_await WaitSeconds(0.5f);
        Log.push_back("half");
        co_await NextFrame();
        Log.push_back("next");
        // The flag is read through this at later frames, so the component has to live as long as
        // the sequence waits.
        co_await WaitUntil([this] { return Flag; });
        Log.push_back("flag");
    }
    bool Flag = false;
};

TEST_F(WorldTest, CoroutinesRunOnTheFrameLoop) {
    auto& obj = world.Scenes().ActiveRoot().CreateChild("S");
    auto& s = obj.AddComponent<Sequencer>();
    s.StartCoroutine(s.Run());
    EXPECT_EQ(s.Log, (std::vector<std::string>{"begin"})) << "the body runs at once up to its first wait";
    // Five steps of 0.1 s make up the 0.5 s wait, so the fifth logs "half" and the log holds two
    // entries.
    for (int i = 0; i < 5; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(s.Log.size(), 2u) << "resumes on the frame where 0.5 s have passed";
    world.Step(0.1f);
    EXPECT_EQ(s.Log.back(), "next");
    world.Step(0.1f);
    s.Flag = true;
    // Raising the flag resumes nothing by itself; the condition is looked at again in the next
    // Step.
    EXPECT_EQ(s.Log.back(), "next");
    world.Step(0.1f);
    EXPECT_EQ(s.Log.back(), "flag");
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

TEST_F(WorldTest, HidingTheOwnerStopsItsSequences) {
    auto& obj = world.Scenes().ActiveRoot().CreateChild("S");
    auto& s = obj.AddComponent<Sequencer>();
    s.StartCoroutine(s.Run());
    // Hiding drops the sequence from the scheduler at once, in the middle of its first wait and
    // before any Step.
    obj.SetActive(false);
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
    // Ten steps make 1 s, twice the first wait, so a sequence that was still alive would have
    // logged more.
    for (int i = 0; i < 10; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(s.Log.size(), 1u);
    obj.SetActive(true);
    EXPECT_EQ(s.Log.size(), 1u) << "a stopped sequence does not come back";
}

class SelfStopper : public Component {
public:
    int Steps = 0;
    Task Run() {
        ++Steps;
        co_await NextFrame();
        ++Steps;
        Object().SetActive(false); // stops this very routine while it runs
        // Still reached, so stopping a sequence must not destroy its coroutine frame while the
        // body is running on it. The co_await below is as far as it gets.
        ++Steps;
        co_await NextFrame();
        ++Steps;
    }
};

TEST_F(WorldTest, ASequenceMayStopItself) {
    auto& obj = world.Scenes().ActiveRoot().CreateChild("S");
    auto& s = obj.AddComponent<SelfStopper>();
    s.StartCoroutine(s.Run());
    world.Step(0.1f);
    world.Step(0.1f);
    // One step before the first wait and two in the next frame; the second Step adds nothing.
    EXPECT_EQ(s.Steps, 3);
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

TEST_F(WorldTest, TimeScaleAffectsScaledTimeOnly) {
    // With a scale of 0 the scaled delta is 0.25 × 0 = 0, while the unscaled clock and the frame
    // count go on.
    world.Time().TimeScale = 0.0f;
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(world.Time().DeltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.Time().UnscaledDeltaTime, 0.25f);
    EXPECT_DOUBLE_EQ(world.Time().UnscaledTime, 0.25);
    EXPECT_EQ(world.Time().FrameCount, 1);
}

TEST_F(WorldTest, WorldStateIsPerWorld) {
    struct Counter {
        int Value = 0;
    };
    world.State<Counter>().Value = 5;
    World other;
    // State comes into being with its default value when first asked for, separately in each
    // World.
    EXPECT_EQ(other.State<Counter>().Value, 0);
    EXPECT_EQ(world.State<Counter>().Value, 5);
}

} // namespace

namespace {

// Asks for an immediate change from inside its own Update, when dropping the scene would destroy
// the component that is running.
class SceneSwitcher : public engine::Component {
public:
    void Update() override { GetWorld().Scenes().LoadSceneNow("B"); }
};

TEST(WorldFrameTest, LoadingASceneInsideAFrameWaitsForTheNextOne) {
    engine::World world;
    engine::WorldScope scope(world);
    world.Scenes().RegisterScene("A", [](engine::SceneObject& root) {
        root.CreateChild("Switcher").AddComponent<SceneSwitcher>();
        root.CreateChild("Other").AddComponent<SceneSwitcher>();
    });
    world.Scenes().RegisterScene("B", [](engine::SceneObject& root) { root.CreateChild("Done"); });
    world.Scenes().LoadSceneNow("A");
    world.Step(0.1f); // both switchers run; neither may free the other mid-frame
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "A");
    // Carries out the request from the previous frame, although two components made it.
    world.Step(0.1f);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "B");
    EXPECT_NE(world.Scenes().Find("Done"), nullptr);
}

} // namespace

namespace {

class Burst : public engine::Component {
public:
    int Finished = 0;
    // The co_return alone makes this a coroutine. It has no wait, so it runs to its end inside
    // StartCoroutine.
    engine::Task Quick() {
        ++Finished;
        co_return;
    }
    // The reference lives on in the coroutine frame, so the caller's counter must outlast the
    // sequence.
    engine::Task Waiting(int& resumed) {
        co_await engine::NextFrame();
        ++resumed;
    }
};

TEST(SchedulerTest, ManySequencesBetweenTwoFramesKeepTheirBookkeeping) {
    engine::World world;
    engine::WorldScope scope(world);
    auto& a = world.Scenes().ActiveRoot().CreateChild("A").AddComponent<Burst>();
    auto& b = world.Scenes().ActiveRoot().CreateChild("B").AddComponent<Burst>();
    int resumedA = 0;
    int resumedB = 0;
    a.StartCoroutine(a.Waiting(resumedA));
    for (int i = 0; i < 500; ++i) { // ended entries pile up and are dropped while A's and B's wait
        a.StartCoroutine(a.Quick());
        // B joins halfway, so its entry has ended ones both before and after it when they are
        // dropped.
        if (i == 250) {
            b.StartCoroutine(b.Waiting(resumedB));
        }
    }
    EXPECT_EQ(a.Finished, 500);
    // Only the two waiting sequences count; the 500 that ended do not.
    EXPECT_EQ(world.GetScheduler().Count(), 2u);
    b.Object().SetActive(false); // stops only B's sequence
    EXPECT_EQ(world.GetScheduler().Count(), 1u);
    world.Step(0.1f);
    EXPECT_EQ(resumedA, 1);
    EXPECT_EQ(resumedB, 0);
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

} // namespace
