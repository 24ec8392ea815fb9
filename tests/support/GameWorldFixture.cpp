/*
 * Builds a World from controllable services for each test and steps it frame by frame. The World
 * owns the services; where a test has to reach one, the constructor keeps a plain pointer taken
 * before ownership moves. RunSeconds turns a time into whole frames and leaves the stepping to
 * RunFrames.
 */
#include "support/GameWorldFixture.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/random/Random.h"
#include "engine/time/TimeSpan.h"

namespace {

// The returned pointer stays valid after `holder` is moved into the World, since moving a
// unique_ptr leaves the object where it is.
template <class T, class... Args> T* Install(std::unique_ptr<T>& holder, Args&&... args) {
    holder = std::make_unique<T>(std::forward<Args>(args)...);
    return holder.get();
}

} // namespace

GameWorldFixture::GameWorldFixture() {
    std::unique_ptr<engine::MemoryKeyValueStore> ownStore;
    store = Install(ownStore);
    world.SetStore(std::move(ownStore));

    std::unique_ptr<engine::ManualClock> ownClock;
    clock = Install(ownClock, StartTime());
    clock->SetLocalOffset(engine::TimeSpan::Zero());
    clock->SetFollowFrames(true);
    world.SetClock(std::move(ownClock));

    world.SetRandom(std::make_unique<engine::Random>(Seed));

    std::unique_ptr<FakeHttpClient> ownHttp;
    http = Install(ownHttp);
    world.SetHttp(std::move(ownHttp));

    std::unique_ptr<engine::FixedReachability> ownReachability;
    reachability = Install(ownReachability, true);
    world.SetReachability(std::move(ownReachability));

    std::unique_ptr<engine::HeadlessPlatform> ownPlatform;
    platform = Install(ownPlatform);
    platform->SetLogSink({});
    world.SetPlatform(std::move(ownPlatform));
}

GameWorldFixture::~GameWorldFixture() {
    // A failing test is easier to read with what the game logged.
    if (HasFailure() && !platform->LogLines.empty()) {
        std::string joined;
        for (const std::string& line : platform->LogLines) {
            joined += line + "\n";
        }
        std::fprintf(stderr, "log of the failing test:\n%s", joined.c_str());
    }
}

void GameWorldFixture::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        world.Step(dt);
    }
}

void GameWorldFixture::RunSeconds(double seconds, float dt) {
    // Subtracting 1e-6 absorbs float error before rounding up. For 0.7 s in steps of 0.7f the
    // quotient is slightly above 1, because 0.7f lies just below 0.7; without the subtraction that
    // would run 2 frames instead of 1.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    RunFrames(frames, dt);
}

std::vector<std::string> GameWorldFixture::LogLinesWith(std::string_view part) const {
    std::vector<std::string> out;
    for (const std::string& line : platform->LogLines) {
        if (line.find(part) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}
