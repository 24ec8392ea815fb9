/*
 * Runs the leaderboard panel in a simulated game world, with a scripted board answering the web
 * requests in place of the service. The fixture builds the hidden panel under a canvas; a test
 * then fills `board`, opens the panel and steps frames so that answers reach the screen. Data and
 * held paths have to be set before the opening that sends the requests. Checks cover the widgets,
 * the request counts and the shared Progress and Leaderboard state, because a name change has to
 * reach all of them.
 */
#include "online/LeaderboardUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "online/Leaderboard.h"
#include "online/LeaderboardPanelBuilder.h"
#include "online/LeaderboardUIItem.h"
#include "online/OnlineSettings.h"
#include "online/PanelLeaderboardName.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

// The platform and the player's own rows share this id, which ties those rows to the device; the
// other rows use ids such as d1 and d2.
const std::string Device = "my-device";

// The service as the client sees it: the top list, the player's own row with its place, and the writes it got.
// Requests whose path is held stay unanswered until the test answers them.
struct FakeBoard {
    std::vector<LeaderboardData> Top;
    // When empty, both reads about the player are answered with "none".
    std::optional<LeaderboardData> Player;
    std::vector<std::string> Writes;
    // These are matched as substrings of the whole URL, so a script name is enough to hold a
    // request.
    std::vector<std::string> HeldPaths;

    // Joins three fields and leaves the place out, as in my-device[delim]Me[delim]980. Callers
    // append a fourth field where the reply carries a place.
    static std::string Row(const LeaderboardData& row) {
        return row.DeviceID + "[delim]" + row.UserName + "[delim]" + std::to_string(row.Score);
    }

    // Returning nullopt leaves the request pending. Scripts are told apart by substring;
    // "miner_getvalue.php" does not occur in "miner_getvalues_50.php", so the order of the
    // branches does not matter.
    std::optional<engine::HttpResponse> Answer(const std::string& url) {
        // Holds are checked first, so a held write is not recorded in Writes.
        for (const std::string& held : HeldPaths) {
            if (url.find(held) != std::string::npos) {
                return std::nullopt;
            }
        }
        engine::HttpResponse response;
        response.Ok = true;
        response.Status = 200;
        if (url.find("miner_getvalues_50.php") != std::string::npos) {
            for (const LeaderboardData& row : Top) {
                // The separator follows the last row too, so the reader has to cope with an empty
                // piece at the end.
                response.Body += Row(row) + "[endl]";
            }
        } else if (url.find("miner_get_score_and_position.php") != std::string::npos) {
            response.Body = Player ? Row(*Player) + "[delim]" + std::to_string(Player->Place) : "none";
        } else if (url.find("miner_getvalue.php") != std::string::npos) {
            response.Body = Player ? Row(*Player) : "none";
        } else if (url.find("miner_setvalue.php") != std::string::npos) {
            Writes.push_back(url);
            response.Body = "OK";
        } else {
            response.Status = 404;
            response.Body = "not found";
        }
        return response;
    }
};

// Fifty other players best first, with the player standing at `place` (listed among them when in the top 50).
FakeBoard BoardWithPlayerAt(int place) {
    FakeBoard board;
    // `p` counts places while `other` numbers the other players, and the two drift apart after the
    // player's row. With the player at 20, place 20 scores 980 and place 21 is "Other 20".
    for (int p = 1, other = 1; p <= 50; ++p) {
        if (p == place) {
            // The -1 does not reach the client, because Row leaves the place out; the list conveys
            // places by its order alone.
            board.Top.push_back({Device, "Me", 1000 - p, -1});
        } else {
            board.Top.push_back({"d" + std::to_string(other), "Other " + std::to_string(other), 1000 - p, -1});
            ++other;
        }
    }
    // The score agrees with the player's list row inside the top 50. Further down it is 12, below
    // the 950 of place 50, so the list order still holds.
    board.Player = LeaderboardData{Device, "Me", place <= 50 ? 1000 - place : 12, place};
    return board;
}

class LeaderboardUITest : public GameWorldFixture {
protected:
    LeaderboardUITest() {
        GetPlatform().SetDeviceId(Device);
        // The key and the top score set here come back in the write URL, where the rename test
        // looks for key=word and score=321.
        GetWorld().State<OnlineSettings>().LeaderboardWriteKey = "word";
        Progress::game().UserName = "Player123456";
        Progress::game().SetTopScoreValue(321);
        // The lambda captures the fixture and reads `board` at the time of the call, so a test can
        // assign a whole new board without setting the responder again.
        Http().SetResponder([this](const std::string& url) { return board.Answer(url); });

        canvas = &GetWorld().Scenes().ActiveRoot().CreateChild("Canvas");
        panel = &LeaderboardPanelBuilder::Build(*canvas);
        screen = panel->Find("LeaderboardUI")->GetComponent<LeaderboardUI>();
        input = panel->Find("PanelLeaderboardName/InputUserName")->GetComponent<engine::InputField>();
    }

    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* obj = panel->Find(path);
        EXPECT_NE(obj, nullptr) << path;
        return *obj;
    }
    // Row numbers start at 1, in step with PlayerRows, which adds 1 to the index in Items.
    engine::SceneObject& Row(int number) {
        return Obj("LeaderboardUI/ObjLoaded/Scroll/Content/LeaderboardUIItem_" + std::to_string(number));
    }
    std::string RowText(int number, const std::string& child) {
        return Row(number).Find(child)->GetComponent<engine::Text>()->GetText();
    }
    // Takes the parents into account: an active part inside an inactive panel does not count as
    // shown.
    bool Shown(engine::SceneObject& obj) { return obj.ActiveInHierarchy(); }
    // Looks at the row's own flag, not at its parents. A count of 0 therefore means the rows
    // themselves are off, not merely covered by a hidden list view.
    int ShownRowCount() {
        int count = 0;
        for (LeaderboardUIItem* item : screen->Items) {
            count += item->Object().ActiveSelf() ? 1 : 0;
        }
        return count;
    }
    // Returns a list instead of a single number, so that a missing highlight and a second one both
    // fail the comparison.
    std::vector<int> PlayerRows() {
        std::vector<int> rows;
        for (std::size_t i = 0; i < screen->Items.size(); ++i) {
            if (screen->Items[i]->Object().ActiveSelf() && screen->Items[i]->ObjPlyer->ActiveSelf()) {
                rows.push_back(static_cast<int>(i) + 1);
            }
        }
        return rows;
    }
    // Whether the row lies wholly inside the list's visible rectangle.
    bool RowInView(int number) {
        const engine::Rect canvasRect = GetWorld().State<engine::ScreenInfo>().CanvasRect();
        const engine::Rect view = engine::RectTransform::WorldRect(screen->Scroll->Object(), canvasRect);
        const engine::Rect row = engine::RectTransform::WorldRect(Row(number), canvasRect);
        // Y grows downwards here: the row's top must not lie above the view's top, nor its bottom
        // below the view's bottom. The half unit absorbs rounding in the layout.
        return row.Top() >= view.Top() - 0.5f && row.Bottom() <= view.Bottom() + 0.5f;
    }
    // Counts requests since the start of the test, whether answered, held or dropped. The text may
    // include part of the query, as the name field test does.
    std::size_t RequestsTo(const std::string& path) {
        std::size_t count = 0;
        for (const auto& r : Http().Requests()) {
            count += r.Url.find(path) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    void Open() { ASSERT_TRUE(LeaderboardPanelBuilder::Open(*canvas)); }
    void OpenAndLoad() {
        Open();
        RunFrames(10);
    }
    // Clears the field without raising a change, so that the typed text is the whole name and the
    // clearing is not taken for an edit. The result tells whether the field accepted the typing,
    // not whether the name was kept.
    bool TypeName(const std::string& text) {
        input->SetTextWithoutNotify("");
        return engine::UIInput::Of(GetWorld()).Type(input->Object(), text);
    }

    FakeBoard board;
    // The scene owns the objects behind these pointers. Once a test destroys the panel, `panel`,
    // `screen` and `input` must not be used again.
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* panel = nullptr;
    LeaderboardUI* screen = nullptr;
    engine::InputField* input = nullptr;
};

TEST_F(LeaderboardUITest, BuildsAHiddenPanelWithTheNamedPartsAndPhoneSizes) {
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(panel->Path(), "Canvas/PanelLeaderboard");
    // Fifty rows serve the top list and one more serves a player who stands below it.
    ASSERT_GE(screen->Items.size(), 51u);
    for (const char* path : {"ButtonClose", "TextTitle", "LeaderboardUI/ObjLoaded", "LeaderboardUI/ObjNotLoaded",
                             "LeaderboardUI/ObjLoader", "PanelLeaderboardName/InputUserName"}) {
        EXPECT_NE(panel->Find(path), nullptr) << path;
    }
    for (const char* child : {"TextIndex", "TextName", "TextScore", "ObjPlyer", "ObjGold", "ObjSilver", "ObjBronze"}) {
        EXPECT_NE(Row(51).Find(child), nullptr) << child;
    }

    // Every text reads on a phone and the controls are big enough to tap.
    std::vector<engine::SceneObject*> stack{panel};
    while (!stack.empty()) {
        engine::SceneObject* obj = stack.back();
        stack.pop_back();
        if (auto* text = obj->GetComponent<engine::Text>()) {
            EXPECT_GE(text->FontSize(), engine::Text::MinFontSize) << obj->Path();
        }
        for (const auto& child : obj->Children()) {
            stack.push_back(child.get());
        }
    }
    const engine::Rect canvasRect = GetWorld().State<engine::ScreenInfo>().CanvasRect();
    EXPECT_GE(engine::RectTransform::WorldRect(Obj("ButtonClose"), canvasRect).Height, 96.0f);
    EXPECT_GE(engine::RectTransform::WorldRect(input->Object(), canvasRect).Height, 96.0f);

    Open();
    EXPECT_TRUE(Shown(*panel));
    // The last index means that no other child of the canvas comes after the open panel.
    EXPECT_EQ(panel->SiblingIndex(), static_cast<int>(canvas->Children().size()) - 1);
    ASSERT_TRUE(engine::UIInput::Of(GetWorld()).Press(Obj("ButtonClose")));
    EXPECT_FALSE(Shown(*panel));

    // Opening under a parent that has no built panel reports false instead of building one.
    engine::SceneObject& empty = GetWorld().Scenes().ActiveRoot().CreateChild("Empty");
    EXPECT_FALSE(LeaderboardPanelBuilder::Open(empty));
}

TEST_F(LeaderboardUITest, PlayerInTheTopFiftyIsHighlightedInPlaceAndScrolledTo) {
    board = BoardWithPlayerAt(20);
    OpenAndLoad();

    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoader")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjNotLoaded")));
    // The player is already among the fifty, so the extra row has to stay off or they would appear
    // twice.
    EXPECT_EQ(ShownRowCount(), 50);
    EXPECT_FALSE(Row(51).ActiveSelf());
    EXPECT_EQ(PlayerRows(), std::vector<int>{20});
    EXPECT_EQ(RowText(20, "TextIndex"), "20");
    EXPECT_EQ(RowText(20, "TextName"), "Me");
    EXPECT_EQ(RowText(20, "TextScore"), "980");
    EXPECT_EQ(RowText(21, "TextName"), "Other 20");

    // The position runs from 1 at the top to 0 at the bottom, and the expected value is 1 - (place
    // - 1) / 50. Place 20 gives 1 - 19 / 50 = 0.62.
    EXPECT_NEAR(screen->Scroll->VerticalNormalizedPosition(), 1.0f - 19.0f / 50.0f, 1e-4f);
    // A range above zero proves that the list is taller than its view; otherwise the row would be
    // visible without any scrolling.
    EXPECT_GT(screen->Scroll->ScrollRange(), 0.0f);
    EXPECT_TRUE(RowInView(20));
}

TEST_F(LeaderboardUITest, PlayerFarDownIsAFiftyFirstRowWithTheirPlaceAtTheBottom) {
    board = BoardWithPlayerAt(1234);
    OpenAndLoad();

    EXPECT_EQ(ShownRowCount(), 51);
    EXPECT_EQ(PlayerRows(), std::vector<int>{51});
    // The number shown is the place from the service, 1234, and not the row's own position, 51.
    EXPECT_EQ(RowText(51, "TextIndex"), "1234");
    EXPECT_TRUE(Row(51).Find("TextIndex")->ActiveSelf());
    EXPECT_EQ(RowText(51, "TextName"), "Me");
    EXPECT_EQ(RowText(51, "TextScore"), "12");
    EXPECT_EQ(RowText(50, "TextIndex"), "50");

    EXPECT_FLOAT_EQ(screen->Scroll->VerticalNormalizedPosition(), 0.0f);
    // The offset equals the full range, which confirms that position 0 is the very end of the
    // list.
    EXPECT_FLOAT_EQ(screen->Scroll->ScrollOffset(), screen->Scroll->ScrollRange());
    EXPECT_TRUE(RowInView(51));
}

TEST_F(LeaderboardUITest, TheFirstThreePlacesShowMedalsAndTheFourthItsNumber) {
    board = BoardWithPlayerAt(2);
    OpenAndLoad();

    struct Case {
        int Row;
        bool Index, Gold, Silver, Bronze;
    };
    // The flags follow the order index, gold, silver, bronze. Exactly one is set per row, so a
    // medal replaces the number instead of standing beside it.
    for (const Case& c : {Case{1, false, true, false, false}, Case{2, false, false, true, false},
                          Case{3, false, false, false, true}, Case{4, true, false, false, false}}) {
        SCOPED_TRACE(c.Row);
        EXPECT_EQ(Row(c.Row).Find("TextIndex")->ActiveSelf(), c.Index);
        EXPECT_EQ(Row(c.Row).Find("ObjGold")->ActiveSelf(), c.Gold);
        EXPECT_EQ(Row(c.Row).Find("ObjSilver")->ActiveSelf(), c.Silver);
        EXPECT_EQ(Row(c.Row).Find("ObjBronze")->ActiveSelf(), c.Bronze);
    }
    EXPECT_EQ(RowText(4, "TextIndex"), "4");
    EXPECT_EQ(PlayerRows(), std::vector<int>{2});
    // Place 2 gives 1 - 1 / 50 = 0.98, one row's step down from the top.
    EXPECT_NEAR(screen->Scroll->VerticalNormalizedPosition(), 1.0f - 1.0f / 50.0f, 1e-4f);

    // A reused row drops the medal and the highlight of what it showed before.
    LeaderboardUIItem& item = *screen->Items[0];
    // This row held first place with a gold medal until now, so place 4 has to switch the medal
    // off and the number on.
    item.Setup(4, "<color=#ff0000>Red</color>", 7, false);
    EXPECT_FALSE(item.ObjGold->ActiveSelf());
    EXPECT_TRUE(item.TextIndex->Object().ActiveSelf());
    // Another player's tag is shown as typed.
    EXPECT_EQ(item.TextName->PlainText(), "<color=#ff0000>Red</color>");
}

TEST_F(LeaderboardUITest, WithoutNetworkTheScreenShowsTheNotLoadedViewUntilOpenedAgain) {
    board = BoardWithPlayerAt(7);
    GetReachability().Set(false);
    OpenAndLoad();

    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjNotLoaded")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoader")));
    // Zero requests shows that the view comes from the reachability check and not from a request
    // that failed.
    EXPECT_EQ(RequestsTo("miner_getvalues_50.php"), 0u);

    // The network coming back does not reload an open screen; opening it again does.
    GetReachability().Set(true);
    RunFrames(30);
    EXPECT_EQ(RequestsTo("miner_getvalues_50.php"), 0u);
    // The panel has to be closed first, because the load is tied to an opening and not to the
    // network's state.
    panel->SetActive(false);
    OpenAndLoad();
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjNotLoaded")));
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_EQ(PlayerRows(), std::vector<int>{7});
}

TEST_F(LeaderboardUITest, TheLoaderStaysUpUntilBothReadsArriveAndClosingDropsThem) {
    board = BoardWithPlayerAt(5);
    // The list is left free to arrive while the place and the name are held, which puts the screen
    // in a half-loaded state.
    board.HeldPaths = {"miner_get_score_and_position.php", "miner_getvalue.php"};
    Open();
    RunSeconds(5.0);
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoader")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_EQ(ShownRowCount(), 0);
    // The list has already been stored at this point, so the loader is waiting for the player's
    // data alone.
    EXPECT_EQ(Leaderboard::Instance()->UsersData.size(), 50u);

    // Closing drops the read still waiting; its late answer changes nothing.
    panel->SetActive(false);
    // The fake client still knows the request after the close, which lets the test deliver an
    // answer that comes too late.
    const auto placeRead = Http().FindUnanswered("miner_get_score_and_position.php");
    ASSERT_TRUE(placeRead.has_value());
    Http().Respond(*placeRead, 200, FakeBoard::Row(*board.Player) + "[delim]5");
    RunFrames(5);
    EXPECT_FALSE(Leaderboard::Instance()->PlayerData.has_value());

    // Opened again, the list is read afresh and shown once both answers are in.
    board.HeldPaths.clear();
    OpenAndLoad();
    EXPECT_EQ(RequestsTo("miner_getvalues_50.php"), 2u);
    // Two reads, one for each opening: the late answer was not kept for reuse.
    EXPECT_EQ(RequestsTo("miner_get_score_and_position.php"), 2u);
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoader")));
    EXPECT_EQ(PlayerRows(), std::vector<int>{5});
}

TEST_F(LeaderboardUITest, TheNameReadLandingLastDoesNotCostThePlayerTheirPlace) {
    board = BoardWithPlayerAt(1234);
    board.HeldPaths = {"miner_get_score_and_position.php", "miner_getvalue.php"};
    Open();
    RunFrames(2);
    // Both answers reach the client in one frame, the name read's row (which has no place) last.
    Http().Respond(*Http().FindUnanswered("miner_get_score_and_position.php"), 200,
                   FakeBoard::Row(*board.Player) + "[delim]1234");
    Http().Respond(*Http().FindUnanswered("miner_getvalue.php"), 200, FakeBoard::Row(*board.Player));
    // The hold is lifted before the frames run, so a repeated place read is answered straight
    // away.
    board.HeldPaths.clear();
    RunFrames(10);

    // A count of two means the place was asked for once more after the name read's row, which
    // carries none, had landed. Without that second read the 51st row would have no place to show.
    EXPECT_EQ(RequestsTo("miner_get_score_and_position.php"), 2u);
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_EQ(PlayerRows(), std::vector<int>{51});
    EXPECT_EQ(RowText(51, "TextIndex"), "1234");
}

TEST_F(LeaderboardUITest, TheNameFieldShowsTheRecordNameThenTheLoadedOne) {
    board = BoardWithPlayerAt(3);
    board.Player->UserName = "Digger Dan";
    board.HeldPaths = {"miner_getvalue.php"};
    Open();
    // No frame has run since the opening, so this name comes from the local record and not from
    // the service.
    EXPECT_EQ(input->GetText(), "Player123456");
    EXPECT_EQ(RequestsTo("miner_getvalue.php?device=my-device"), 1u);

    board.HeldPaths.clear();
    Http().Respond(*Http().FindUnanswered("miner_getvalue.php"), 200, FakeBoard::Row(*board.Player));
    RunFrames(2);
    EXPECT_EQ(input->GetText(), "Digger Dan");
    // The loaded name replaces the one in the local record too, not just the text in the field.
    EXPECT_EQ(Progress::game().UserName, "Digger Dan");
    EXPECT_TRUE(input->IsInteractable());

    // The name is asked for once, not at every opening.
    panel->SetActive(false);
    OpenAndLoad();
    EXPECT_EQ(RequestsTo("miner_getvalue.php"), 1u);
    EXPECT_EQ(input->GetText(), "Digger Dan");
}

TEST_F(LeaderboardUITest, ANameArrivingAfterThePanelIsGoneChangesOnlyTheRecord) {
    board = BoardWithPlayerAt(3);
    board.Player->UserName = "Digger Dan";
    board.HeldPaths = {"miner_getvalue.php"};
    Open();
    // From here on the checks go to Progress and Leaderboard, which outlive the panel. The answer
    // must be handled without touching the destroyed field.
    panel->Destroy();
    RunFrames(1);

    Http().Respond(*Http().FindUnanswered("miner_getvalue.php"), 200, FakeBoard::Row(*board.Player));
    RunFrames(2);
    EXPECT_EQ(Progress::game().UserName, "Digger Dan");
    EXPECT_EQ(Leaderboard::LoadedNickName(), "Digger Dan");
}

TEST_F(LeaderboardUITest, TypingANewNameWritesItAndReloadsTheListASecondLater) {
    board = BoardWithPlayerAt(9);
    OpenAndLoad();
    ASSERT_EQ(RequestsTo("miner_getvalues_50.php"), 1u);
    // The count is taken as a baseline instead of assumed, since a single opening can read the
    // place more than once.
    const std::size_t placeReads = RequestsTo("miner_get_score_and_position.php");

    ASSERT_TRUE(TypeName("Rock & Roll"));
    // The record and the loaded name change at once, before any frame runs; the write is checked a
    // frame later.
    EXPECT_EQ(Progress::game().UserName, "Rock & Roll");
    EXPECT_EQ(Leaderboard::LoadedNickName(), "Rock & Roll");
    RunFrames(1);
    ASSERT_EQ(board.Writes.size(), 1u);
    // The name has to be percent-encoded, with a space as %20 and & as %26. A bare & would end the
    // username parameter after "Rock ".
    EXPECT_NE(
        board.Writes[0].find("miner_setvalue.php?key=word&deviceid=my-device&username=Rock%20%26%20Roll&score=321"),
        std::string::npos)
        << board.Writes[0];

    // The two waits bracket the delay: after about 0.9 seconds there is no reload yet, and after
    // about 1.1 seconds there is exactly one more.
    RunSeconds(0.9);
    EXPECT_EQ(RequestsTo("miner_getvalues_50.php"), 1u);
    RunSeconds(0.2);
    EXPECT_EQ(RequestsTo("miner_getvalues_50.php"), 2u);
    EXPECT_EQ(RequestsTo("miner_get_score_and_position.php"), placeReads + 1);
    RunFrames(10);
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_EQ(PlayerRows(), std::vector<int>{9});
}

TEST_F(LeaderboardUITest, ANameThatCannotBeUsedIsRefusedAndTheOldNameGoesBack) {
    board = BoardWithPlayerAt(9);
    board.Player->UserName = "Digger Dan";
    OpenAndLoad();
    ASSERT_EQ(input->GetText(), "Digger Dan");
    // A blank made of wide spaces has to be refused like one made of ordinary spaces, so the check
    // cannot look at ASCII alone.
    const std::string ideographicSpace = "\u3000";
    // The first three are blank and the fourth carries the tamper mark. The last two contain the
    // separators of the reply format: "a[delim]b" would read as two fields and push the score out
    // of its position.
    for (const std::string& typed : {std::string(""), std::string("   "), ideographicSpace + " " + ideographicSpace,
                                     std::string("[cheater]me"), std::string("a[delim]b"), std::string("a[endl]")}) {
        SCOPED_TRACE(typed);
        // Typing itself succeeds even for a refused name; the refusal shows in the old name being
        // put back.
        ASSERT_TRUE(TypeName(typed));
        EXPECT_EQ(input->GetText(), "Digger Dan");
        EXPECT_EQ(Progress::game().UserName, "Digger Dan");
        EXPECT_EQ(Leaderboard::LoadedNickName(), "Digger Dan");
    }
    // Two seconds is longer than the one-second reload delay, so a reload wrongly scheduled by a
    // refused name would show up here.
    RunSeconds(2.0);
    EXPECT_TRUE(board.Writes.empty());
    EXPECT_EQ(RequestsTo("miner_getvalues_50.php"), 1u);

    // The limit is inclusive: 64 letters pass and 65 do not. Spaces around a name do not make it
    // unusable.
    EXPECT_FALSE(PanelLeaderboardName::IsAcceptableName(std::string(65, 'a')));
    EXPECT_TRUE(PanelLeaderboardName::IsAcceptableName(std::string(64, 'a')));
    EXPECT_TRUE(PanelLeaderboardName::IsAcceptableName(" Dan "));
}

TEST_F(LeaderboardUITest, ATamperMarkInTheLoadedNameLocksTheField) {
    board = BoardWithPlayerAt(9);
    board.Player->UserName = "[cheater]Dan";
    OpenAndLoad();
    EXPECT_EQ(input->GetText(), "[cheater]Dan");
    EXPECT_FALSE(input->IsInteractable());
    // Typing is refused by the field itself this time, unlike a bad name, which is typed and then
    // undone.
    EXPECT_FALSE(engine::UIInput::Of(GetWorld()).Type(input->Object(), "Clean"));
    EXPECT_EQ(Progress::game().UserName, "[cheater]Dan");
    EXPECT_TRUE(board.Writes.empty());
}

TEST_F(LeaderboardUITest, ANameBeingTypedWhenThePanelClosesIsTaken) {
    board = BoardWithPlayerAt(9);
    OpenAndLoad();
    input->SetTextWithoutNotify("");
    // The field is focused and filled by hand because TypeName would complete the edit, while this
    // test needs it still open at the close.
    input->ActivateInputField();
    ASSERT_TRUE(input->IsFocused());
    input->InsertText("Half typed");
    // Closing the panel ends the open edit, and the record has to hold the new name before the
    // next frame.
    panel->SetActive(false);
    EXPECT_EQ(Progress::game().UserName, "Half typed");
    RunFrames(2);
    EXPECT_EQ(board.Writes.size(), 1u);
}

} // namespace

TEST_F(LeaderboardUITest, AFailedLoadSaysSoAndARetryThatWorksShowsTheList) {
    board = BoardWithPlayerAt(20);
    board.HeldPaths = {"miner_getvalues_50.php"};
    Open();
    RunFrames(3);
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoader")));
    // The service is down: the held request fails.
    ASSERT_EQ(Http().FailAll(), 1u);
    RunFrames(3);
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoader")));
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoadFailed")));
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_EQ(Obj("LeaderboardUI/ObjLoadFailed/TextLoadFailed").GetComponent<engine::Text>()->GetText(),
              "The leaderboard could not be loaded.\nCheck your connection and try again.");

    board.HeldPaths.clear();
    // The retry happens inside the open panel, so unlike the offline case it needs no closing and
    // reopening.
    ASSERT_TRUE(engine::UIInput::Of(GetWorld()).Press(Obj("LeaderboardUI/ObjLoadFailed/ButtonRetry")));
    RunFrames(10);
    EXPECT_FALSE(Shown(Obj("LeaderboardUI/ObjLoadFailed")));
    EXPECT_TRUE(Shown(Obj("LeaderboardUI/ObjLoaded")));
    EXPECT_EQ(ShownRowCount(), 50);
    EXPECT_EQ(PlayerRows(), std::vector<int>{20});
}
