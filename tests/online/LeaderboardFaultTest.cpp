/*
 * Runs the leaderboard client against local servers that refuse, hang, answer with garbage or send
 * too much, and checks what is logged and which state survives. RunEveryOperation puts known
 * values in place, starts three reads and two writes together and waits for them to settle. The
 * tests then compare the log and the fields with what should be left; the oversized-body test
 * starts a single read itself.
 */
#include <gtest/gtest.h>

#include "LiveWorld.h"
#include "engine/net/LocalHttpServer.h"
#include "online/Leaderboard.h"
#include "progress/Progress.h"

namespace {

// Each read of the leaderboard and each write, against a peer that misbehaves in one way.
void RunEveryOperation(LiveWorld& live) {
    auto& game = Progress::game();
    // 250 passes both write gates: a score is written only above 0, and statistics only from a
    // best level of 200.
    game.SetTopScoreValue(250);
    auto* leaderboard = Leaderboard::Instance();
    leaderboard->UsersData = {{"a", "Ann", 900, -1}};
    leaderboard->PlayerData = LeaderboardData{"me-device", "Me", 12, 40};
    leaderboard->GetTopScores();
    leaderboard->GetPlayerScoreAndPlace("me-device");
    leaderboard->LoadNickName(nullptr);
    leaderboard->SaveUserScore();
    leaderboard->SendDataInfo(10, 3);
    ASSERT_TRUE(live.Settle()) << "a request never finished";
}

// Cuts each line at its first colon, so "[Server] ERROR GetTopScores: HTTP status 503" becomes
// "[Server] ERROR GetTopScores"; a line without a colon stays whole.
std::vector<std::string> Prefixes(const std::vector<std::string>& log) {
    std::vector<std::string> heads;
    for (const auto& line : log) {
        heads.push_back(line.substr(0, line.find(':')));
    }
    return heads;
}

// In the order in which RunEveryOperation starts the reads. Comparing the whole list also shows
// that the two failed writes log nothing.
const std::vector<std::string> ReadFailures{"[Server] ERROR GetTopScores", "[Server] ERROR GetPlayerScoreAndPlace",
                                            "[Server] ERROR LoadNickName"};

TEST(LeaderboardFaults, ServiceDownFailsReadsWithTheFixedPrefixOnly) {
    LiveWorld live("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/leaderboard/");
    RunEveryOperation(live);
    EXPECT_EQ(Prefixes(live.Log()), ReadFailures);
    auto* leaderboard = Leaderboard::Instance();
    EXPECT_EQ(leaderboard->UsersData, (std::vector<LeaderboardData>{{"a", "Ann", 900, -1}}));
    EXPECT_EQ(leaderboard->PlayerData, (LeaderboardData{"me-device", "Me", 12, 40}));
    EXPECT_EQ(Leaderboard::LoadedNickName(), "{empty}");
}

TEST(LeaderboardFaults, HungServiceRunsIntoTheTimeoutAndTheGameGoesOn) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Hang; });
    LiveWorld live(server.Url("/leaderboard/"));
    live.World.State<OnlineSettings>().TotalTimeoutSeconds = 0.5;
    const auto framesBefore = live.World.Time().FrameCount;
    RunEveryOperation(live);
    EXPECT_EQ(Prefixes(live.Log()), ReadFailures);
    for (const auto& line : live.Log()) {
        // Matches both "Timeout" and "timeout".
        EXPECT_NE(line.find("imeout"), std::string::npos) << line;
    }
    // Frames kept coming while the requests hung.
    EXPECT_GT(live.World.Time().FrameCount - framesBefore, 10);
    EXPECT_EQ(server.Targets().size(), 5u) << "each request is sent once and not retried";
}

TEST(LeaderboardFaults, GarbageBodiesAreReadAsNoRowsAndNeverLogged) {
    // The length 8 is needed because the text starts with a zero byte, where a plain C string
    // would end. "[delim" has no closing bracket, so it separates nothing.
    const std::string garbage = std::string("\x00\xFF[delim", 8) + "<html>oops</html>[endl]\x01";
    LocalHttpServer server([&](const std::string&) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(garbage.size()) +
               "\r\nConnection: close\r\n\r\n" + garbage;
    });
    LiveWorld live(server.Url("/leaderboard/"));
    RunEveryOperation(live);
    EXPECT_TRUE(live.Log().empty());
    auto* leaderboard = Leaderboard::Instance();
    // "<html>…" before the "[endl]" is a piece with too few fields: the list reads as empty.
    EXPECT_TRUE(leaderboard->UsersData.empty());
    // A row read that finds no row keeps the held row, while a list read replaces the list even
    // with an empty one.
    EXPECT_EQ(leaderboard->PlayerData, (LeaderboardData{"me-device", "Me", 12, 40}));
    EXPECT_EQ(Leaderboard::LoadedNickName(), "{empty}");
}

TEST(LeaderboardFaults, OversizedBodyIsRefusedAsATransferFailure) {
    const std::string huge(5 * 1024 * 1024, 'x');
    LocalHttpServer server([&](const std::string&) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(huge.size()) + "\r\nConnection: close\r\n\r\n" +
               huge;
    });
    LiveWorld live(server.Url("/leaderboard/"));
    auto* leaderboard = Leaderboard::Instance();
    leaderboard->UsersData = {{"a", "Ann", 900, -1}};
    leaderboard->GetTopScores();
    ASSERT_TRUE(live.Settle());
    ASSERT_EQ(live.Log().size(), 1u);
    EXPECT_EQ(live.Log()[0].rfind("[Server] ERROR GetTopScores: the response body is larger than", 0), 0u)
        << live.Log()[0];
    EXPECT_EQ(leaderboard->UsersData.size(), 1u);
}

} // namespace
