/*
 * Checks the promises of the shared test fixture that other tests lean on: its world is the
 * current one, time moves only as frames are run, random numbers follow a known seed, and HTTP
 * answers are handed over on a frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "engine/time/TimeSpan.h"
#include "support/GameWorldFixture.h"

namespace {

class GameWorldFixtureTest : public GameWorldFixture {};

TEST_F(GameWorldFixtureTest, TheClockFollowsTheFramesAndTheWorldIsCurrent) {
    EXPECT_EQ(&engine::World::Current(), &GetWorld());
    EXPECT_EQ(GetWorld().GetClock().Now(), StartTime());
    EXPECT_EQ(GetWorld().GetClock().LocalOffset(), engine::TimeSpan::Zero());
    // Two seconds make 120 frames, so a frame is a sixtieth of a second; the elapsed time is a sum
    // of such steps and is compared with a tolerance.
    RunSeconds(2);
    EXPECT_EQ(GetWorld().Time().FrameCount, 120);
    EXPECT_NEAR((GetClock().Now() - StartTime()).TotalSeconds(), 2.0, 1e-3);

    // Equal first draws show that nothing has used the gameplay generator before the test.
    engine::Random same(Seed);
    EXPECT_EQ(GetWorld().GetRandom().Gameplay.Range(0, 1000000), same.Gameplay.Range(0, 1000000));

    GetWorld().Log("[Test] hello");
    EXPECT_EQ(LogLinesWith("[Test]"), std::vector<std::string>{"[Test] hello"});
}

TEST_F(GameWorldFixtureTest, HttpAnswersArriveAtTheNextFrame) {
    std::vector<engine::HttpResponse> got;
    auto record = [&](const engine::HttpResponse& r) { got.push_back(r); };
    const auto a = GetWorld().Http().Get("http://127.0.0.1/time", {}, record);
    const auto b = GetWorld().Http().Get("http://127.0.0.1/board?x=1", {}, record);
    ASSERT_EQ(Http().Requests().size(), 2u);
    EXPECT_EQ(Http().FindUnanswered("board"), b);

    EXPECT_TRUE(Http().Respond(a, 200, "ok", {{"Date", "Wed, 23 Dec 2026 12:00:00 GMT"}}));
    EXPECT_TRUE(Http().Fail(b));
    EXPECT_FALSE(Http().Respond(a, 200, "twice")) << "a request is answered once";
    EXPECT_TRUE(got.empty()) << "answers wait for the frame";
    // An answered request stays pending until its callback has run.
    EXPECT_EQ(Http().PendingCount(), 2u);

    RunFrames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].Ok);
    EXPECT_EQ(got[0].Status, 200);
    EXPECT_EQ(got[0].Body, "ok");
    // The header was given as "Date" but is found under a lower-case name.
    EXPECT_EQ(got[0].Headers.at("date"), "Wed, 23 Dec 2026 12:00:00 GMT");
    EXPECT_FALSE(got[1].Ok);
    EXPECT_EQ(got[1].Status, 0);
    EXPECT_FALSE(got[1].Error.empty());
    EXPECT_EQ(Http().PendingCount(), 0u);

    // Returning nullopt leaves a request unanswered, so "other" stays open while "time" gets its
    // 204.
    Http().SetResponder([](const std::string& url) -> std::optional<engine::HttpResponse> {
        if (url.find("time") == std::string::npos) {
            return std::nullopt;
        }
        engine::HttpResponse r;
        r.Ok = true;
        r.Status = 204;
        return r;
    });
    GetWorld().Http().Get("http://127.0.0.1/time", {}, record);
    GetWorld().Http().Get("http://127.0.0.1/other", {}, record);
    RunFrames(1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].Status, 204);
    EXPECT_EQ(Http().Unanswered().size(), 1u);
}

} // namespace
