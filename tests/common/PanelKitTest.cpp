/*
 * Builds panel parts on an empty canvas and drives them as a player would: show them, let a frame
 * pass, press, then read the texts and active flags. Press reports whether a button took the
 * press, so locked or unaffordable controls are checked by its false result as well as by the
 * absence of an effect. The countdown test moves the fixture's clock by running seconds.
 */
#include <gtest/gtest.h>

#include "common/kit/ConfirmDialog.h"
#include "common/kit/CountdownText.h"
#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "support/GameWorldFixture.h"

// The kit on a bare canvas of its own, without the game scene.
class PanelKitTest : public GameWorldFixture {
protected:
    PanelKitTest() {
        GetWorld().Scenes().RegisterScene("Kit", [](engine::SceneObject& root) {
            PanelKit::Fill(root, "Canvas");
        });
        GetWorld().Scenes().LoadSceneNow("Kit");
        RunFrames(1);
    }
    // Looks the canvas up by name on each call and dereferences the result, so the scene must be
    // loaded first; the constructor does that.
    engine::SceneObject& Canvas() { return *GetWorld().Scenes().Find("Canvas"); }
    bool Press(engine::SceneObject& o) { return engine::UIInput::Of(GetWorld()).Press(o); }
};

TEST_F(PanelKitTest, AFrameClosesThroughItsButtonUnlessTheCloseIsLocked) {
    PanelFrame& frame = PanelKit::FeatureFrame(Canvas(), "PanelTest", "settings.title");
    int closed = 0;
    // The token keeps the listener connected and has to stay in scope for as long as closings are
    // counted.
    auto token = frame.OnClosed.Connect([&] { ++closed; });
    EXPECT_FALSE(frame.Object().ActiveSelf());
    EXPECT_EQ(frame.Title->GetText(), "Settings");

    // A new frame starts hidden, so it is shown and given a frame before its button is pressed.
    frame.Object().SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(Press(frame.ButtonClose->Object()));
    EXPECT_FALSE(frame.Object().ActiveSelf());
    EXPECT_EQ(closed, 1);

    frame.Object().SetActive(true);
    frame.SetCloseLocked(true);
    RunFrames(1);
    EXPECT_FALSE(Press(frame.ButtonClose->Object()));
    EXPECT_TRUE(frame.Object().ActiveSelf());
    frame.SetCloseLocked(false);
    // Unlocking takes effect at once: this press works without a frame in between, and it raises
    // the count of closings to 2.
    EXPECT_TRUE(Press(frame.ButtonClose->Object()));
    EXPECT_EQ(closed, 2);
}

TEST_F(PanelKitTest, AListMakesOnlyTheRowsNearTheViewAndMoreAsItScrolls) {
    engine::SceneObject& view = PanelKit::At(Canvas(), "List", 0.0f, 0.0f, 1000.0f, 1000.0f);
    // While the view is hidden the list makes no rows, even after SetCount, so made stays 0 until
    // the view is shown.
    view.SetActive(false);
    LazyList& list = PanelKit::List(view, 100.0f, 0.0f);
    list.Lookahead = 0.0f;
    int made = 0;
    list.MakeRow = [&](int index, engine::SceneObject& row) {
        ++made;
        PanelKit::Number(row, std::to_string(index), 30);
    };
    list.SetCount(500);
    EXPECT_EQ(made, 0);
    view.SetActive(true);
    RunFrames(1);
    // A view of 1000 with rows of 100 holds ten rows. The upper bound of 12 leaves room for rows
    // that touch the edges.
    EXPECT_GE(made, 10);
    EXPECT_LE(made, 12);
    list.ScrollToRow(300);
    RunFrames(1);
    ASSERT_NE(list.Rows()[300], nullptr);
    EXPECT_EQ(list.Rows()[300]->GetComponent<engine::Text>()->GetText(), "300");
    // Jumping to row 300 skips the rows in between, so row 150 is never made and the total stays
    // under 40 out of 500.
    EXPECT_EQ(list.Rows()[150], nullptr);
    EXPECT_LT(made, 40);

    list.SetCount(5);
    // Shrinking the list hides the rows past the new end but keeps their objects, so entry 300 can
    // still be read. Row, in contrast, checks the new count: valid indexes are now 0 to 4 and 5
    // gives null.
    EXPECT_FALSE(list.Rows()[300]->ActiveSelf());
    EXPECT_EQ(list.Row(5), nullptr);
}

TEST_F(PanelKitTest, APriceThePlayerCannotPayShowsRedAndTheButtonDoesNothing) {
    engine::SceneObject& o = PanelKit::At(Canvas(), "Buy", 0.0f, 0.0f, 300.0f, 120.0f);
    PriceButton& price = PanelKit::AddPriceButton(o);
    int clicks = 0;
    price.Button->AddOnClick([&] { ++clicks; });
    RunFrames(1);

    // The last argument says whether the player can pay. With false the price turns to the short
    // colour and the press is refused, while the amount and the currency icon are still shown.
    price.Set("1.50K", CurrencyType::Premium, false);
    EXPECT_FALSE(Press(o));
    EXPECT_EQ(price.Price->GetText(), "1.50K");
    EXPECT_EQ(price.Price->Color, KitStyle::PriceShortColor);
    EXPECT_EQ(price.Icon->SpriteName, "icon_gem");

    price.Set("1.50K", CurrencyType::Normal, true);
    EXPECT_TRUE(Press(o));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(price.Icon->SpriteName, "icon_gold");

    price.SetUnavailable("Sold out");
    EXPECT_FALSE(Press(o));
    EXPECT_FALSE(price.Icon->Object().ActiveSelf());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PanelKitTest, ACountdownTicksOnTheDeviceClockAndFinishesOnce) {
    engine::SceneObject& o = PanelKit::At(Canvas(), "Timer", 0.0f, 0.0f, 600.0f, 60.0f);
    CountdownText& countdown = PanelKit::Countdown(o, "", 30);
    int finished = 0;
    auto token = countdown.OnFinished.Connect([&] { ++finished; });
    // The remaining time is rounded up to whole seconds: a little over 3661 seconds shows as
    // 1:01:02, not 1:01:01. After 3600 more seconds a little over 61 remain, which gives 01:02
    // without an hour part.
    countdown.SetTarget(GetClock().Now().AddSeconds(3661.5));
    RunFrames(1);
    EXPECT_EQ(countdown.Text->GetText(), "1:01:02");
    RunSeconds(3600);
    EXPECT_EQ(countdown.Text->GetText(), "01:02");
    RunSeconds(70);
    // The target has now passed, so the text is emptied and the finish signal has fired a single
    // time, although many frames ran after the end.
    EXPECT_EQ(countdown.Text->GetText(), "");
    EXPECT_EQ(finished, 1);

    struct Case {
        engine::TimeSpan Left;
        const char* Text;
    };
    // The cases cover padding to two digits, a day part in front of the hours, and a negative
    // time, which is shown as zero.
    for (const Case& c : {Case{engine::TimeSpan(0, 0, 5), "00:05"}, Case{engine::TimeSpan(2, 3, 4, 5), "2d 03:04:05"},
                          Case{engine::TimeSpan(-100), "00:00"}}) {
        EXPECT_EQ(CountdownText::FormatLeft(c.Left), c.Text);
    }
}

TEST_F(PanelKitTest, TheConfirmDialogRunsTheChosenActionOnceAfterItHides) {
    ConfirmDialog& dialog = PanelKit::BuildConfirmDialog(Canvas());
    EXPECT_EQ(PanelKit::FindConfirmDialog(), &dialog);
    int yes = 0;
    int no = 0;
    bool hiddenWhenRun = false;
    dialog.Show("Sure?", [&] {
        ++yes;
        // Reads the active flag from inside the action, because a check after the press could not
        // tell which came first. Hiding first lets an action open the same dialog again.
        hiddenWhenRun = !dialog.Object().ActiveSelf();
    }, [&] { ++no; });
    RunFrames(1);
    EXPECT_EQ(dialog.Message->GetText(), "Sure?");
    EXPECT_EQ(dialog.ButtonYes->Object().Find("Text")->GetComponent<engine::Text>()->GetText(), "Yes");
    EXPECT_TRUE(Press(dialog.ButtonYes->Object()));
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(hiddenWhenRun);

    dialog.Show("Again?", [&] { ++yes; }, [&] { ++no; });
    RunFrames(1);
    EXPECT_TRUE(Press(dialog.ButtonNo->Object()));
    // The second Show replaced both actions, so pressing no leaves the yes count at 1 from the
    // first round.
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
}
