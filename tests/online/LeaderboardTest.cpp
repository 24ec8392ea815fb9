/*
 * Drives the leaderboard over an HTTP client that records requests and leaves their outcome to the
 * test. A test calls an operation, looks at the recorded URLs, and then ends a request with Answer
 * or Fail by its number, counted from 0 in sending order. Frames lets the waiting sequence take up
 * the result, after which the test checks UsersData, PlayerData, the loaded nickname or the log.
 * Progress supplies the scores and statistics for the writes, and reachability decides whether a
 * request waits or goes out.
 */
#include "online/Leaderboard.h"

#include <gtest/gtest.h>

#include <functional>

#include "OnlineWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "online/OnlineSettings.h"
#include "progress/Progress.h"

namespace {

// URLs are compared whole, so this has to equal the base address the client is set up with.
const std::string Base = "http://127.0.0.1:8765/leaderboard/";

// Stands for a screen that runs requests as its own timed sequences.
class Screen : public engine::Component {};

class LeaderboardTest : public OnlineWorld {
protected:
    LeaderboardTest() {
        // Appears as key=word in the score-writing URLs.
        world.State<OnlineSettings>().LeaderboardWriteKey = "word";
        leaderboard = Leaderboard::Instance();
    }

    Screen& MakeScreen() { return world.Scenes().ActiveRoot().CreateChild("Screen").AddComponent<Screen>(); }

    // Tests that destroy the leaderboard must not use this pointer afterwards; they go through the
    // static functions.
    Leaderboard* leaderboard = nullptr;
};

TEST_F(LeaderboardTest, WaitsFrameByFrameForTheNetworkThenSendsOnceWithoutRetry) {
    GetReachability().Set(false);
    leaderboard->GetTopScores();
    Frames(120);
    EXPECT_TRUE((RequestCount() == 0));

    GetReachability().Set(true);
    // One frame with the network back is enough, since the waiting sequence looks at reachability
    // frame by frame.
    Frames(1);
    ASSERT_EQ(Urls(), std::vector<std::string>{Base + "miner_getvalues_50.php"});
    // A hung service must not hold the request for ever.
    EXPECT_EQ(http.Requests()[0].Options.ConnectTimeoutSeconds, 10.0);
    EXPECT_EQ(http.Requests()[0].Options.TotalTimeoutSeconds, 20.0);

    Fail(0, "Couldn't connect to server");
    // Many more frames than the single one that was enough to send above, so a retry would show.
    Frames(120);
    EXPECT_EQ(RequestCount(), 1u);
}

TEST_F(LeaderboardTest, ReadsSetTheirStateFromTheService) {
    leaderboard->GetTopScores();
    leaderboard->GetPlayerScoreAndPlace("me & you");
    ASSERT_EQ(Urls(), (std::vector<std::string>{Base + "miner_getvalues_50.php",
                                                Base + "miner_get_score_and_position.php?device=me%20%26%20you"}));
    // Started together, finishing in any order; each writes its own field.
    Answer(1, 200, "me & you[delim]Me[delim]17[delim]1234");
    Answer(0, 200, "a[delim]Ann[delim]900[endl]b[delim]Bob[delim]800[endl]");
    Frames(1);
    EXPECT_EQ(leaderboard->UsersData, (std::vector<LeaderboardData>{{"a", "Ann", 900, -1}, {"b", "Bob", 800, -1}}));
    EXPECT_EQ(leaderboard->PlayerData, (LeaderboardData{"me & you", "Me", 17, 1234}));

    // A read without a place fills the same PlayerData field, so the 1234 from before is replaced
    // by -1.
    leaderboard->GetPlayerScore("other");
    EXPECT_EQ(Urls().back(), Base + "miner_getvalue.php?device=other");
    Answer(2, 200, "other[delim]Oth[delim]5");
    Frames(1);
    EXPECT_EQ(leaderboard->PlayerData, (LeaderboardData{"other", "Oth", 5, -1}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(LeaderboardTest, LoadNickNameSetsTheNameEverywhereAndReportsIt) {
    EXPECT_EQ(Leaderboard::LoadedNickName(), "{empty}");
    std::vector<std::string> reported;
    leaderboard->LoadNickName([&](const std::string& name) { reported.push_back(name); });
    // The name is looked up under the player's own device id, here "device-1".
    ASSERT_EQ(Urls(), std::vector<std::string>{Base + "miner_getvalue.php?device=device-1"});

    Answer(0, 200, "device-1[delim]Digger Dan[delim]321");
    Frames(1);
    EXPECT_EQ(reported, std::vector<std::string>{"Digger Dan"});
    EXPECT_EQ(Leaderboard::LoadedNickName(), "Digger Dan");
    EXPECT_EQ(Progress::game().UserName, "Digger Dan");
    EXPECT_EQ(leaderboard->PlayerData, (LeaderboardData{"device-1", "Digger Dan", 321, -1}));

    // The name is World-wide: a new leaderboard after a scene change still knows it.
    leaderboard->Object().Destroy();
    Frames(1);
    EXPECT_EQ(Leaderboard::LoadedNickName(), "Digger Dan");
}

TEST_F(LeaderboardTest, NoRowLeavesEverythingAsItWas) {
    Progress::game().UserName = "Player123456";
    // Score 9 and place 4 differ from what the answers carry, so even a partial overwrite would
    // show.
    leaderboard->PlayerData = LeaderboardData{"device-1", "Old", 9, 4};
    bool called = false;
    leaderboard->LoadNickName([&](const std::string&) { called = true; });
    leaderboard->GetPlayerScoreAndPlace("device-1");
    Answer(0, 200, "none");
    Answer(1, 200, "device-1[delim]Short[delim]3"); // too few fields for a place read
    Frames(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(Leaderboard::LoadedNickName(), "{empty}");
    EXPECT_EQ(Progress::game().UserName, "Player123456");
    EXPECT_EQ(leaderboard->PlayerData, (LeaderboardData{"device-1", "Old", 9, 4}));
}

TEST_F(LeaderboardTest, FailedReadsLogTheFixedPrefixAndKeepStateFailedWritesSayNothing) {
    struct Case {
        const char* Operation;
        std::function<void(Leaderboard&)> Call;
        bool Transport; // a transport failure, or an error status from the service
        std::vector<std::string> ExpectedLog;
    };
    // 500 passes the gates of SaveUserScore and SendDataInfo; below them no request would go out
    // and the count check would fail.
    Progress::game().SetTopScoreValue(500);
    const Case cases[] = {
        {"GetTopScores",
         [](Leaderboard& l) { l.GetTopScores(); },
         true,
         {"[Server] ERROR GetTopScores: Couldn't connect to server"}},
        {"GetTopScores",
         [](Leaderboard& l) { l.GetTopScores(); },
         false,
         {"[Server] ERROR GetTopScores: HTTP status 503"}},
        {"GetPlayerScoreAndPlace",
         [](Leaderboard& l) { l.GetPlayerScoreAndPlace("d"); },
         true,
         {"[Server] ERROR GetPlayerScoreAndPlace: Couldn't connect to server"}},
        {"GetPlayerScore",
         [](Leaderboard& l) { l.GetPlayerScore("d"); },
         false,
         {"[Server] ERROR GetPlayerScore: HTTP status 503"}},
        {"LoadNickName",
         [](Leaderboard& l) { l.LoadNickName(nullptr); },
         true,
         {"[Server] ERROR LoadNickName: Couldn't connect to server"}},
        {"SaveUserScore", [](Leaderboard& l) { l.SaveUserScore(); }, true, {}},
        {"SaveScore", [](Leaderboard& l) { l.SaveScore("d", "n", 3); }, false, {}},
        {"SendDataInfo", [](Leaderboard& l) { l.SendDataInfo(1, 2); }, true, {}},
    };
    const std::vector<LeaderboardData> shown{{"a", "Ann", 900, -1}};
    // A held score of 12 rather than -1 leaves score writes allowed.
    const LeaderboardData own{"device-1", "Me", 12, 40};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Operation) + (c.Transport ? " transport" : " status"));
        GetPlatform().LogLines.clear();
        leaderboard->UsersData = shown;
        leaderboard->PlayerData = own;
        // Request numbers start at 0, so the count before the call is also the number of the new
        // request.
        const std::size_t before = RequestCount();
        c.Call(*leaderboard);
        ASSERT_EQ(RequestCount(), before + 1);
        if (c.Transport) {
            Fail(before, "Couldn't connect to server");
        } else {
            Answer(before, 503, "backend unavailable");
        }
        Frames(2);
        EXPECT_EQ(Log(), c.ExpectedLog);
        EXPECT_EQ(leaderboard->UsersData, shown);
        EXPECT_EQ(leaderboard->PlayerData, own);
        EXPECT_EQ(Leaderboard::LoadedNickName(), "{empty}");
    }
}

TEST_F(LeaderboardTest, SaveUserScoreWritesNameAndBestLevelUnlessTheHeldRowIsMarked) {
    auto& game = Progress::game();
    game.UserName = "Tom & Jerry";
    game.SetTopScoreValue(0);
    leaderboard->SaveUserScore();
    EXPECT_TRUE((RequestCount() == 0)) << "a best level of 0 is never written";

    game.SetTopScoreValue(57);
    leaderboard->SaveUserScore();
    ASSERT_EQ(Urls(), std::vector<std::string>{Base + "miner_setvalue.php?key=word&deviceid=device-1"
                                                      "&username=Tom%20%26%20Jerry&score=57"});

    // A row the service marked with -1 stops every score write ...
    leaderboard->GetPlayerScore("device-1");
    // Request 0 was the write, so this read is number 1. The row becomes the held PlayerData, and
    // its -1 is what stops SaveUserScore.
    Answer(1, 200, "device-1[delim]Tom & Jerry[delim]-1");
    Frames(1);
    leaderboard->SaveUserScore();
    leaderboard->SaveUserScore();
    EXPECT_EQ(RequestCount(), 2u);

    // ... until a different row is read.
    leaderboard->GetPlayerScore("device-1");
    Answer(2, 200, "device-1[delim]Tom & Jerry[delim]57");
    Frames(1);
    leaderboard->SaveUserScore();
    // Four in all: write, read, read, write; the two blocked calls sent nothing.
    EXPECT_EQ(RequestCount(), 4u);
    EXPECT_EQ(Urls().back(), Urls().front());

    // SaveScore has the same lower limit: 0 and below are not sent.
    leaderboard->SaveScore("device-1", "x", 0);
    leaderboard->SaveScore("device-1", "x", -3);
    EXPECT_EQ(RequestCount(), 4u);
}

TEST_F(LeaderboardTest, OfflineOnlyTheNewestScoreWriteWaitsAndIsSentOnceTheNetworkReturns) {
    GetReachability().Set(false);
    // The scheduler's count with no request waiting; the loop allows one more, whatever the number
    // of offline writes. If waiting writes piled up, level 2 would already exceed it.
    const std::size_t idle = world.GetScheduler().Count();
    for (int level = 1; level <= 500; ++level) {
        leaderboard->SaveScore("device-1", "Miner", level);
        Frames(2);
        ASSERT_LE(world.GetScheduler().Count(), idle + 1) << "at level " << level;
    }
    // Reads still wait each on their own: a screen may need every one of them.
    leaderboard->GetTopScores();
    Frames(10);
    EXPECT_EQ(RequestCount(), 0u);

    GetReachability().Set(true);
    Frames(2);
    ASSERT_EQ(RequestCount(), 2u);
    // Only level 500 is left of the 500 writes, and it goes out before the read that was started
    // later.
    EXPECT_EQ(Urls()[0], Base + "miner_setvalue.php?key=word&deviceid=device-1&username=Miner&score=500");
    EXPECT_EQ(Urls()[1], Base + "miner_getvalues_50.php");
}

TEST_F(LeaderboardTest, SendDataInfoStartsAtBestLevel200) {
    auto& game = Progress::game();
    game.PremiumMoneyEarned = 120;
    game.PremiumMoneyEarnedQuests = 30;
    game.PremiumMoneySpent = 45;
    game.SetPremiumMoneyValue(105.5);
    game.SetPrestigePointsValue(2500.0);
    game.SetPrestigePointsSpentValue(1e20);
    // The seconds played are the TimeSpent achievement's counter, wherever it stands in the list.
    for (auto& achievement : game.Achievements) {
        // The other counters get 99, so reading the wrong achievement would show as
        // timedetails=99.
        achievement.Value = achievement.Type == "TimeSpent" ? 3600 : 99;
    }

    game.SetTopScoreValue(199);
    leaderboard->SendDataInfo(105, 7);
    EXPECT_TRUE((RequestCount() == 0));

    game.SetTopScoreValue(200);
    leaderboard->SendDataInfo(105, 7);
    // Before escaping, the details read 120*30*0-45=105.5 and 2500_1E+20. The gems value 105 is
    // the argument, while 105.5 comes from the progress.
    EXPECT_EQ(Urls(), std::vector<std::string>{Base + "miner_setvalue_info_new.php?deviceid=device-1&gems=105&weapons=7"
                                                      "&gemsdetails=120%2A30%2A0-45%3D105.5&timedetails=3600"
                                                      "&prestigedetails=2500_1E%2B20"});
}

TEST_F(LeaderboardTest, RequestsOfAHiddenOrDestroyedRunnerAreDropped) {
    Screen& waiting = MakeScreen();
    GetReachability().Set(false);
    // The sequence runs on the component passed in, so hiding or destroying that component ends
    // the wait or the handling of the answer.
    leaderboard->GetTopScores(&waiting);
    waiting.Object().SetActive(false);
    GetReachability().Set(true);
    Frames(5);
    EXPECT_TRUE((RequestCount() == 0)) << "the screen closed while the request waited for the network";

    Screen& sent = MakeScreen();
    leaderboard->GetTopScores(&sent);
    ASSERT_EQ(RequestCount(), 1u);
    sent.Object().Destroy();
    Frames(1);
    // The first request was dropped unsent, so this one is number 0. Its answer holds a valid row,
    // and the list stays empty only because the runner is gone.
    Answer(0, 200, "a[delim]Ann[delim]1[endl]");
    Frames(2);
    EXPECT_TRUE(leaderboard->UsersData.empty());

    // A hidden runner does not start a request at all.
    leaderboard->GetTopScores(&waiting);
    Frames(2);
    EXPECT_EQ(RequestCount(), 1u);
}

TEST_F(LeaderboardTest, AnswerArrivingAfterTheLeaderboardIsGoneIsIgnored) {
    // Under the persistent root and apart from the leaderboard's own object, the screen outlives
    // the leaderboard, so its request is answered when there is no leaderboard to store the rows.
    Screen& screen = world.Scenes().PersistentRoot().CreateChild("Screen").AddComponent<Screen>();
    leaderboard->GetTopScores(&screen);
    leaderboard->GetTopScores(); // run by the leaderboard itself
    // Both requests are already sent, and the pointer is not used again from here on.
    leaderboard->Object().Destroy();
    Frames(1);
    Answer(0, 200, "a[delim]Ann[delim]1[endl]");
    Answer(1, 200, "a[delim]Ann[delim]1[endl]");
    Frames(2);
    EXPECT_TRUE(Log().empty());
    // A late answer must not bring a new leaderboard into being.
    EXPECT_FALSE(Leaderboard::HasInstance());
}

} // namespace
