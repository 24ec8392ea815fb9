#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Reachability.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/time/DateTime.h"
#include "engine/time/ManualClock.h"
#include "support/FakeHttpClient.h"

// A fresh World for each test, current while the test runs: an in-memory store, a manual clock that follows
// the frames (starting 2026-12-23T12:00:00, zero offset), both random streams seeded with a fixed seed,
// a fake HTTP client, reachable network and a headless platform whose log lines are kept (and printed only
// when the test fails). A test that replaces a service goes through GetWorld() from then on.
class GameWorldFixture : public ::testing::Test {
public:
    static constexpr std::uint64_t Seed = 20261223;
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static engine::DateTime StartTime() { return engine::DateTime(2026, 12, 23, 12, 0, 0); }

protected:
    GameWorldFixture();
    ~GameWorldFixture() override;

    engine::World& GetWorld() { return world; }
    engine::MemoryKeyValueStore& Store() { return *store; }
    engine::ManualClock& GetClock() { return *clock; }
    engine::HeadlessPlatform& GetPlatform() { return *platform; }
    FakeHttpClient& Http() { return *http; }
    engine::FixedReachability& GetReachability() { return *reachability; }

    // Steps the World n frames of dt seconds of unscaled time each; the clock moves with them.
    void RunFrames(int n, float dt = FrameSeconds);
    // Runs whole frames until at least `seconds` of unscaled time have passed.
    void RunSeconds(double seconds, float dt = FrameSeconds);

    const std::vector<std::string>& LogLines() const { return platform->LogLines; }
    // Log lines that contain `part`.
    std::vector<std::string> LogLinesWith(std::string_view part) const;

private:
    engine::World world;
    engine::WorldScope scope{world};
    engine::MemoryKeyValueStore* store = nullptr;
    engine::ManualClock* clock = nullptr;
    engine::HeadlessPlatform* platform = nullptr;
    FakeHttpClient* http = nullptr;
    engine::FixedReachability* reachability = nullptr;
};
