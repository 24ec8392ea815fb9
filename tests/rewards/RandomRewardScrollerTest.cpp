/*
 * Checks a row of eight reward cells in a dialog: a light that wanders while idle, and a spin that
 * stops on a wanted cell and keeps the dialog's close button locked meanwhile. The fixture wires
 * the scroller to the frame and records what its reveal and end callbacks see. The tests then
 * advance time and compare the lit cell, the lock and the callback counts.
 */
#include <gtest/gtest.h>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "rewards/RandomRewardItem.h"
#include "rewards/RandomRewardScroller.h"
#include "rewards/RandomRewardScrollerBuilder.h"
#include "support/GameWorldFixture.h"

namespace {

class RandomRewardScrollerTest : public GameWorldFixture {
protected:
    RandomRewardScrollerTest() {
        frame = &PanelKit::Frame(GetWorld().Scenes().ActiveRoot(), "PanelHire", "gift.title", {0.0f, 0.0f},
                                 {0.0f, 0.0f}, {0.0f, 0.0f}, {1000.0f, 1000.0f});
        scroller = &RandomRewardScrollerBuilder::Build(*frame->Body, "Roulette", 8, 0.0f, 0.0f, 900.0f);
        scroller->LockFrame = frame;
        scroller->OnRevealAct = [this] { ++reveals; };
        scroller->OnEndAct = [this] {
            ++ends;
            // Read inside the callback, to show that the lock is already released when the end is
            // reported and not some time later.
            lockedAtEnd = frame->CloseLocked();
            endedOn = scroller->CurrentActiveItem;
        };
        // Shown only after the frame and the callbacks are connected, so nothing runs without
        // them.
        frame->Object().SetActive(true);
        RunFrames(1);
    }
    // Returns -1 when no cell is lit, and reports a failure if more than one is.
    int Lit() const {
        int lit = -1;
        for (std::size_t i = 0; i < scroller->Items.size(); ++i) {
            if (scroller->Items[i]->ObjSelected->ActiveSelf()) {
                EXPECT_EQ(lit, -1) << "two cells lit";
                lit = static_cast<int>(i);
            }
        }
        return lit;
    }

    PanelFrame* frame = nullptr;
    RandomRewardScroller* scroller = nullptr;
    int reveals = 0;
    int ends = 0;
    // Starts as true, so the later check for false can pass only if the end callback has run.
    bool lockedAtEnd = true;
    int endedOn = -1;
};

TEST_F(RandomRewardScrollerTest, IdleTheLightMovesOnceASecondSkippingClaimedCells) {
    EXPECT_EQ(scroller->CurrentActiveItem, 0);
    RunSeconds(1.05);
    EXPECT_EQ(Lit(), 1);
    scroller->Items[2]->SetClaimed(true);
    scroller->Items[3]->Object().SetActive(false);
    // From cell 1 the next step would be 2, which is claimed, then 3, which is hidden, so the
    // light lands on 4.
    RunSeconds(1.05);
    EXPECT_EQ(Lit(), 4);
    // With every cell claimed the light stays put rather than looking for ever.
    for (auto* item : scroller->Items) {
        item->SetClaimed(true);
    }
    RunSeconds(1.05);
    EXPECT_EQ(scroller->CurrentActiveItem, 4);
}

TEST_F(RandomRewardScrollerTest, ASpinStopsOnTheWantedCellWithTheCloseLockedUntilItSettles) {
    for (int start : {0, 3, 7}) {
        // The pairs include starting on the wanted cell itself, as from 0 to 0 and from 7 to 7,
        // and wanted cells before the start.
        for (int need : {0, 5, 7}) {
            SCOPED_TRACE(testing::Message() << "from " << start << " to " << need);
            scroller->CurrentActiveItem = start;
            reveals = ends = 0;
            scroller->Spin(need);
            EXPECT_TRUE(scroller->isAnim);
            EXPECT_TRUE(frame->CloseLocked());
            EXPECT_FALSE(frame->ButtonClose->IsInteractable());
            // A second spin asked meanwhile changes nothing.
            scroller->Spin((need + 1) % 8);
            // The spin is still running after 5 s and must be over after 15 s.
            RunSeconds(5.0);
            EXPECT_TRUE(scroller->isAnim);
            RunSeconds(10.0);
            EXPECT_FALSE(scroller->isAnim);
            EXPECT_EQ(endedOn, need);
            EXPECT_EQ(reveals, 1);
            EXPECT_EQ(ends, 1);
            EXPECT_FALSE(lockedAtEnd);
            EXPECT_TRUE(frame->ButtonClose->IsInteractable());
            EXPECT_EQ(scroller->Items[static_cast<std::size_t>(need)]->Object().GetTransform().LocalScale.X, 1.0f);
            EXPECT_FALSE(scroller->ObjParticleWin->ActiveSelf());
        }
    }
}

TEST_F(RandomRewardScrollerTest, HidingTheDialogMidSpinStopsTheSpinAndUnlocksIt) {
    scroller->Spin(4);
    RunSeconds(2.0);
    frame->Object().SetActive(false);
    // Longer than a full spin takes, so one that had merely been left running would have reported
    // its end by now.
    RunSeconds(20.0);
    EXPECT_EQ(reveals, 0);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(frame->CloseLocked());
    frame->Object().SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(scroller->isAnim);
    EXPECT_EQ(Lit(), -1);
    // A fresh spin runs to its end.
    scroller->Spin(2);
    RunSeconds(15.0);
    EXPECT_EQ(endedOn, 2);
    // The count was still 0 after the interrupted spin, so this one end belongs to the new spin.
    EXPECT_EQ(ends, 1);
}

} // namespace
