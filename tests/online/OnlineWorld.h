#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingHttpClient.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Reachability.h"

// A fresh World for the online code: a recording HTTP client, a reachability switch and a headless platform
// whose log lines are kept for the test instead of printed.
class OnlineWorld : public testing::Test {
protected:
    OnlineWorld() : scope(world) {
        auto p = std::make_unique<engine::HeadlessPlatform>();
        p->SetLogSink({});
        p->SetDeviceId("device-1");
        platform = p.get();
        world.SetPlatform(std::move(p));
        auto h = std::make_unique<RecordingHttpClient>();
        http = h.get();
        world.SetHttp(std::move(h));
        auto r = std::make_unique<engine::FixedReachability>(true);
        reachability = r.get();
        world.SetReachability(std::move(r));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }

    const std::vector<std::string>& Log() const { return platform->LogLines; }

    engine::World world;
    engine::WorldScope scope;
    engine::HeadlessPlatform* platform = nullptr;
    RecordingHttpClient* http = nullptr;
    engine::FixedReachability* reachability = nullptr;
};
