#include "online/AnalyticsManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/Reachability.h"
#include "online/Analytics.h"
#include "online/AnalyticsPrerequisites.h"
#include "progress/Progress.h"

AnalyticsManager& AnalyticsManager::Create() {
    return *Instance();
}

void AnalyticsManager::Start() {
    StartCoroutine(CheckAndStart());
}

engine::Task AnalyticsManager::CheckAndStart() {
    // The check is the sink's own business and may take a moment; the scene goes on meanwhile.
    co_await engine::NextFrame();
    engine::World& world = GetWorld();
    std::optional<std::string> problem;
    try {
        if (auto* checkable = dynamic_cast<AnalyticsPrerequisites*>(&world.Analytics())) {
            problem = checkable->CheckPrerequisites();
        }
    } catch (const std::exception& error) {
        problem = error.what();
    } catch (...) {
        problem = "unknown failure";
    }
    checked = true;
    if (problem) {
        world.Log(std::string(Analytics::ErrorPrefix) + "analytics prerequisites not met: " + *problem);
        co_return;
    }
    met = true;
    world.Log("START ANALYTICS");
    auto& game = Progress::game();
    if (!game.IsAnalyticsInit) {
        // Set even without network, so that "Init" is reported at most once per record.
        game.IsAnalyticsInit = true;
        if (world.GetReachability().IsReachable()) {
            Analytics::LogFunnel("Init");
        }
    }
}
