#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Owner : public Component {
public:
    std::vector<std::string> Log;
    bool Flag = false;
    std::uint64_t Victim = 0;

    Task Every(std::string tag, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
            Log.push_back(tag);
        }
    }
    Task After(std::string tag, float seconds) {
        co_await WaitSeconds(seconds);
        Log.push_back(tag);
    }
    Task AfterUnscaled(std::string tag, float seconds) {
        co_await WaitSecondsUnscaled(seconds);
        Log.push_back(tag);
    }
    Task WhenFlag(std::string tag) {
        co_await WaitUntil([this] { return Flag; });
        Log.push_back(tag);
    }
    Task RaiseFlag(float seconds) {
        co_await WaitSeconds(seconds);
        Flag = true;
        Log.push_back("raise");
    }
    // Starts a child before its own first wait: the child is the younger of the two.
    Task Parent() {
        StartCoroutine(Every("child", 1));
        co_await NextFrame();
        Log.push_back("parent");
    }
    Task Killer() {
        co_await NextFrame();
        GetWorld().GetScheduler().Stop(Victim);
        Log.push_back("kill");
        StartCoroutine(Every("newborn", 1)); // may take the victim's place; it first runs next frame
    }
};

class SchedulerOrderTest : public ::testing::Test {
protected:
    World world;
    WorldScope scope{world};
    Owner& owner = world.Scenes().ActiveRoot().CreateChild("O").AddComponent<Owner>();
    std::vector<std::string> Frame() {
        owner.Log.clear();
        world.Step(0.1f);
        return owner.Log;
    }
};

using Lines = std::vector<std::string>;

TEST_F(SchedulerOrderTest, DueRoutinesResumeInTheOrderTheyWereStartedWhateverTheyWaitFor) {
    owner.StartCoroutine(owner.After("late", 0.35f));
    owner.StartCoroutine(owner.WhenFlag("before-raise")); // tested before the raise in the same frame
    owner.StartCoroutine(owner.Every("tick", 5));
    owner.StartCoroutine(owner.RaiseFlag(0.15f));
    owner.StartCoroutine(owner.WhenFlag("after-raise")); // sees the flag in the frame it is raised
    owner.StartCoroutine(owner.AfterUnscaled("unscaled", 0.25f));
    owner.StartCoroutine(owner.After("early", 0.05f));
    EXPECT_EQ(Frame(), (Lines{"tick", "early"}));
    EXPECT_EQ(Frame(), (Lines{"tick", "raise", "after-raise"}));
    EXPECT_EQ(Frame(), (Lines{"before-raise", "tick", "unscaled"}));
    EXPECT_EQ(Frame(), (Lines{"late", "tick"}));
    EXPECT_EQ(Frame(), (Lines{"tick"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

TEST_F(SchedulerOrderTest, ChildrenStartedBeforeTheFirstWaitStillComeAfterTheirParent) {
    owner.StartCoroutine(owner.Every("older", 1));
    owner.StartCoroutine(owner.Parent());
    owner.StartCoroutine(owner.Every("younger", 1));
    EXPECT_EQ(Frame(), (Lines{"older", "parent", "child", "younger"}));
}

TEST_F(SchedulerOrderTest, AStoppedRoutineNeverResumesAndItsPlaceIsReusedSafely) {
    owner.StartCoroutine(owner.Killer());
    owner.Victim = owner.StartCoroutine(owner.Every("victim", 3));
    EXPECT_EQ(Frame(), (Lines{"kill"}));
    EXPECT_FALSE(world.GetScheduler().IsRunning(owner.Victim));
    EXPECT_EQ(Frame(), (Lines{"newborn"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

TEST_F(SchedulerOrderTest, WaitsThatNeverEndCostNothingAndStopWithTheirOwner) {
    world.Time().TimeScale = 0.0f; // scaled time stands still
    owner.StartCoroutine(owner.After("frozen", 0.1f));
    owner.StartCoroutine(owner.After("nan", std::numeric_limits<float>::quiet_NaN()));
    owner.StartCoroutine(owner.After("inf", std::numeric_limits<float>::infinity()));
    owner.StartCoroutine(owner.AfterUnscaled("unscaled", 0.1f));
    EXPECT_EQ(Frame(), (Lines{"unscaled"}));
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(Frame().empty());
    }
    EXPECT_EQ(world.GetScheduler().Count(), 3u);
    world.Time().TimeScale = 1.0f;
    EXPECT_EQ(Frame(), (Lines{"frozen"}));
    owner.Object().SetActive(false);
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

} // namespace

namespace {

TEST_F(SchedulerOrderTest, LongWaitsStoppedOverAndOverLeaveNothingBehind) {
    // A panel shown and hidden many times, each time starting a countdown of an hour.
    for (int i = 0; i < 1000; ++i) {
        owner.StartCoroutine(owner.After("hour", 3600.0f));
        owner.StopAllCoroutines();
    }
    owner.StartCoroutine(owner.After("soon", 0.05f));
    EXPECT_EQ(Frame(), (Lines{"soon"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

} // namespace
