#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/platform/HeadlessPlatform.h"
#include "online/OnlineSettings.h"

// A World that talks to real peers over the real HTTP client, stepped frame by frame as the game loop would.
struct LiveWorld {
    engine::World World;
    engine::WorldScope Scope{World};
    engine::HeadlessPlatform* Platform = nullptr;

    explicit LiveWorld(const std::string& baseUrl, const std::string& deviceId = "me-device") {
        auto platform = std::make_unique<engine::HeadlessPlatform>();
        platform->SetLogSink({});
        platform->SetDeviceId(deviceId);
        Platform = platform.get();
        World.SetPlatform(std::move(platform));
        World.SetHttp(std::make_unique<engine::CurlHttpClient>());
        World.State<OnlineSettings>().LeaderboardBaseUrl = baseUrl;
    }

    const std::vector<std::string>& Log() const { return Platform->LogLines; }

    // Runs frames until the condition holds; the wall-clock limit only guards the test from hanging.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            World.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs frames until no request is outstanding, then one more so that finished requests are applied.
    bool Settle(std::chrono::seconds limit = std::chrono::seconds(30)) {
        const bool done = RunUntil([this] { return World.Http().PendingCount() == 0; }, limit);
        World.Step(1.0f / 60.0f);
        return done;
    }
};
