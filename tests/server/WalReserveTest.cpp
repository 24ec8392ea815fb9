// Room set aside for the SQLite WAL must never change what the file holds, even when the service is killed.
#include "ServerProcess.h"
#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(WalReserveTest, KeepsEveryAcknowledgedWriteAcrossAKillWithTheRoomSetAside) {
    TempDir dir;
    const auto db = (dir / "board.db").string();
    const std::vector<std::string> arguments{"--db", db, "--wal-reserve-mb", "8"};
    {
        ServerProcess server(arguments, (dir / "stderr.log").string());
        EXPECT_GE(std::filesystem::file_size(db + "-wal"), 8u << 20);
        for (int i = 1; i <= 40; ++i) {
            auto result = server.Get("/leaderboard/miner_setvalue.php?key=pickaxe&deviceid=d" + std::to_string(i) +
                                     "&username=N&score=" + std::to_string(i));
            ASSERT_TRUE(result);
            ASSERT_EQ(result->status, 200);
        }
        server.Process().Signal(SIGKILL);
        server.Process().Wait(5s);
    }
    // Recovery reads the WAL up to its last valid frame; the zeros after it are not frames.
    ServerProcess again(arguments, (dir / "stderr.log").string());
    for (int i = 1; i <= 40; ++i) {
        auto result = again.Get("/leaderboard/miner_get_score_and_position.php?device=d" + std::to_string(i));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body,
                  "d" + std::to_string(i) + "[delim]N[delim]" + std::to_string(i) + "[delim]" + std::to_string(41 - i));
    }
    auto write = again.Get("/leaderboard/miner_setvalue.php?key=pickaxe&deviceid=d1&username=Top&score=99");
    ASSERT_TRUE(write);
    auto top = again.Get("/leaderboard/miner_getvalues_50.php");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->body.rfind("d1[delim]Top[delim]99[endl]d40[delim]N[delim]40[endl]", 0), 0u) << top->body;
}

} // namespace
