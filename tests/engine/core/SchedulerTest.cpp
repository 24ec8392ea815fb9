/*
 * Checks when coroutines and tickers resume and in what order. The routines live on one owner
 * component and append a tag to its log, and the fixture steps the world by 0.1 seconds and
 * returns the lines of that frame. The common rule is that routines due in the same frame run in
 * the order they were started, whatever they wait for. Other tests cover stopping, waits that
 * never end and hiding the owner.
 */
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
#include "engine/core/Ticker.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Owner : public Component {
public:
    std::vector<std::string> Log;
    bool Flag = false;
    // Holds the id of the routine to stop. It can be filled in after Killer has started, because
    // Killer reads it only after its first wait.
    std::uint64_t Victim = 0;

    // The tag is passed by value so that the suspended coroutine keeps its own copy; a reference
    // to the caller's temporary would dangle after the first wait. The wait comes before the log,
    // so the first line appears in the frame after the start.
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
    // Built while the fixture is constructed, so it must stay below the world and the scope it
    // needs.
    Owner& owner = world.Scenes().ActiveRoot().CreateChild("O").AddComponent<Owner>();
    std::vector<std::string> Frame() {
        // Clearing first means each call returns the lines of a single frame, and drops anything
        // logged while routines were being started.
        owner.Log.clear();
        world.Step(0.1f);
        return owner.Log;
    }
};

using Lines = std::vector<std::string>;

TEST_F(SchedulerOrderTest, DueRoutinesResumeInTheOrderTheyWereStartedWhateverTheyWaitFor) {
    // With frames of 0.1 seconds, the wait of 0.05 ends in frame 1, 0.15 in frame 2, 0.25 in frame
    // 3 and 0.35 in frame 4. The flag rises in frame 2, after before-raise has had its turn, so
    // that one resumes only in frame 3, while after-raise still sees it in frame 2.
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
    // The child starts running inside the parent and reaches its wait first, yet it resumes after
    // the parent and before the routine started later.
    EXPECT_EQ(Frame(), (Lines{"older", "parent", "child", "younger"}));
}

TEST_F(SchedulerOrderTest, AStoppedRoutineNeverResumesAndItsPlaceIsReusedSafely) {
    owner.StartCoroutine(owner.Killer());
    // Started after the killer, so in the first frame the killer runs first and the victim is
    // stopped before it can log.
    owner.Victim = owner.StartCoroutine(owner.Every("victim", 3));
    EXPECT_EQ(Frame(), (Lines{"kill"}));
    // The old id must stay dead even if the newborn now occupies the same place, otherwise
    // stopping by an old id could hit the wrong routine.
    EXPECT_FALSE(world.GetScheduler().IsRunning(owner.Victim));
    EXPECT_EQ(Frame(), (Lines{"newborn"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

TEST_F(SchedulerOrderTest, WaitsThatNeverEndCostNothingAndStopWithTheirOwner) {
    world.Time().TimeScale = 0.0f; // scaled time stands still
    owner.StartCoroutine(owner.After("frozen", 0.1f));
    // A NaN wait must not count as over: it never becomes due, just like an infinite one, and does
    // not disturb the other waits.
    owner.StartCoroutine(owner.After("nan", std::numeric_limits<float>::quiet_NaN()));
    owner.StartCoroutine(owner.After("inf", std::numeric_limits<float>::infinity()));
    owner.StartCoroutine(owner.AfterUnscaled("unscaled", 0.1f));
    EXPECT_EQ(Frame(), (Lines{"unscaled"}));
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(Frame().empty());
    }
    // The frozen, NaN and infinite waits are still held. Letting time run again frees the first,
    // and hiding the owner removes the other two at once, without a step.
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
        // Each round leaves an hour-long wait that was stopped long before it was due. The count
        // of 0 at the end shows that none of the thousand is still held.
        owner.StopAllCoroutines();
    }
    owner.StartCoroutine(owner.After("soon", 0.05f));
    EXPECT_EQ(Frame(), (Lines{"soon"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

} // namespace

namespace {

// Logs a tag on each of its steps and ends after a number of them; it can hide its owner on the last.
class Steps : public Ticker {
public:
    Steps(Owner& owner, std::string tag, int count, bool hideOnLast = false)
        : owner(owner), tag(std::move(tag)), left(count), hideOnLast(hideOnLast) {}
    // Returning true asks for another step and false ends the ticker. A count of 3 goes to 2 and
    // 1, both returning true, and then to 0, which returns false.
    bool Step() override {
        owner.Log.push_back(tag);
        if (--left > 0) {
            return true;
        }
        if (hideOnLast) {
            // Hides the owner while this step is still running, so the scheduler must cope with
            // its sequences being stopped before the step returns.
            owner.Object().SetActive(false);
        }
        return false;
    }

private:
    Owner& owner;
    std::string tag;
    int left;
    bool hideOnLast;
};

TEST_F(SchedulerOrderTest, TickersStepAtOnceThenEachFrameInTheOrderStartedAmongCoroutines) {
    Steps first(owner, "first", 3);
    Steps second(owner, "second", 1);
    owner.StartCoroutine(owner.Every("older", 3));
    const std::uint64_t a = owner.StartTicker(first);
    owner.StartCoroutine(owner.Every("between", 3));
    const std::uint64_t b = owner.StartTicker(second);
    // Starting a ticker runs its first step at once, unlike Every, which waits a frame before
    // logging. So first has two steps left for the coming frames, and second, with a count of 1,
    // is already over.
    EXPECT_EQ(owner.Log, (Lines{"first", "second"}));
    EXPECT_TRUE(world.GetScheduler().IsRunning(a));
    EXPECT_FALSE(world.GetScheduler().IsRunning(b)); // ended on its first step
    EXPECT_EQ(Frame(), (Lines{"older", "first", "between"}));
    EXPECT_EQ(Frame(), (Lines{"older", "first", "between"}));
    EXPECT_FALSE(world.GetScheduler().IsRunning(a));
    EXPECT_EQ(Frame(), (Lines{"older", "between"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
}

TEST_F(SchedulerOrderTest, TickersStopLikeCoroutinesAndMayHideTheirOwnerOnTheirLastStep) {
    Steps stopped(owner, "stopped", 100);
    // The first of its two steps runs on starting, so the last one, which hides the owner, falls
    // in the first frame. The orphan comes after it and gets no step there.
    Steps hider(owner, "hider", 2, true);
    Steps orphan(owner, "orphan", 100);
    const std::uint64_t id = owner.StartTicker(stopped);
    owner.StartTicker(hider);
    owner.StartTicker(orphan);
    owner.StopCoroutine(id);
    // The hider's owner goes with its last step, and with it every sequence of the owner.
    EXPECT_EQ(Frame(), (Lines{"hider"}));
    EXPECT_EQ(world.GetScheduler().Count(), 0u);
    EXPECT_TRUE(Frame().empty());
    // A hidden owner starts nothing.
    EXPECT_EQ(owner.StartTicker(stopped), 0u);
}

} // namespace
