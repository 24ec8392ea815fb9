/*
 * Passes events to the World's analytics sink and keeps failures away from the game. The logging
 * calls end in Send, which logs the name and then calls the sink. Exceptions are turned into log
 * lines, since one escaping a noexcept function would end the program. Without a current World an
 * event is dropped silently.
 */
#include "online/Analytics.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/core/World.h"
#include "engine/platform/AnalyticsSink.h"
#include "progress/Progress.h"

namespace {

void LogFailure(engine::World& world, const char* message) noexcept {
    try {
        world.Log(std::string(Analytics::ErrorPrefix) + message);
    } catch (...) {
        // The log itself failed; there is nowhere left to report to.
    }
}

} // namespace

void Analytics::LogEvent(const std::string& name) noexcept {
    Send(name, {}, {});
}

void Analytics::LogFunnel(const std::string& step) noexcept {
    try {
        // Send is noexcept, so only building the prefixed name can lead to the handler below.
        Send(FunnelPrefix + step, {}, {});
    } catch (...) {
        if (auto* world = engine::World::CurrentOrNull()) {
            LogFailure(*world, "out of memory");
        }
    }
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) noexcept {
    Send(name, parameterName, parameterValue);
}

bool Analytics::IsFunnelLevel(std::int32_t level, bool donePrestige, std::int32_t topScore) {
    // A best level of exactly 300 still uses the denser early steps.
    if (donePrestige || topScore > 300) {
        return level % 100 == 0;
    }
    // Only steps that 25 does not divide are listed: level 75 passes by the remainder, level 80 by
    // the list, and level 85 by neither.
    static constexpr std::array<std::int32_t, 11> Early{10, 15, 20, 30, 35, 40, 45, 60, 70, 80, 90};
    return level % 25 == 0 || std::find(Early.begin(), Early.end(), level) != Early.end();
}

void Analytics::LogLevelFunnel(std::int32_t level) noexcept {
    auto* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return;
    }
    try {
        auto& game = Progress::game();
        if (IsFunnelLevel(level, game.DonePrestige, game.TopScoreValue())) {
            LogFunnel("Level_" + std::to_string(level));
        }
    } catch (const std::exception& error) {
        LogFailure(*world, error.what());
    } catch (...) {
        LogFailure(*world, "unknown failure");
    }
}

void Analytics::Send(const std::string& name, const std::string& parameterName,
                     const std::string& parameterValue) noexcept {
    auto* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return;
    }
    try {
        world->Log("[ANALYTICS] " + name);
        world->Analytics().Send(name, parameterName, parameterValue);
    } catch (const std::exception& error) {
        LogFailure(*world, error.what());
    } catch (...) {
        LogFailure(*world, "unknown failure");
    }
}
