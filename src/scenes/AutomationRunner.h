#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/time/DateTime.h"

namespace engine {
class FixedReachability;
class HeadlessPlatform;
class ManualClock;
class World;
} // namespace engine

// Plays the game from a script, one command a line, without a window: the scenes the player sees, frames of
// 1/60 s on a manual clock, presses by object path, and the record printed by field. Lines that are empty or
// start with '#' are skipped. The first failing line stops the run.
//
// The device (clock, random seed, language, network) belongs to the runner and outlives the game: `launch`
// makes a fresh World through the factory (which opens the real store), `quit` ends it as a player would, and a
// later `launch` starts the game again on the same store. `tutorial done` is a fact about the player, so it holds
// from that line to the end of the script: it marks the running record at once and every record a later launch
// opens, before the first scene reads it.
class AutomationRunner {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    // A launch gives up when the game scene has not come up after this many frames.
    static constexpr int LaunchFrameLimit = 600;

    // Makes the World the game runs in, with its store; null with `error` when it cannot (the store is in use).
    using WorldFactory = std::function<std::unique_ptr<engine::World>(std::string& error)>;
    // Renders the World's current frame to a PNG file; set by the front end that can draw.
    using ScreenshotWriter = std::function<bool(engine::World& world, const std::string& path, std::string& error)>;

    struct Result {
        bool Ok = true;
        int Line = 0;            // the failing line, counted from 1
        std::string Text;        // that line
        std::string Message;     // what went wrong
        bool SaveFailed = false; // the game could not be saved as it ended
    };

    AutomationRunner(WorldFactory factory, std::ostream& out);
    ~AutomationRunner();
    AutomationRunner(const AutomationRunner&) = delete;
    AutomationRunner& operator=(const AutomationRunner&) = delete;

    ScreenshotWriter Screenshot;
    // Runs on every World the runner makes, after its devices are in place and before the first scene loads.
    std::function<void(engine::World& world)> OnWorldCreated;
    // Where the game's log lines go (nowhere when empty).
    std::function<void(const std::string& line)> LogSink;

    // Runs a whole script and then ends a game still running as `quit` would.
    Result Run(std::istream& script);
    // One command; false with `error` when it fails.
    bool Execute(const std::string& line, std::string& error);
    // Ends a running game as `quit` does; false with `error` when its final save could not be written.
    bool Shutdown(std::string& error);
    void Shutdown();

    bool Running() const { return world != nullptr; }
    engine::World* CurrentWorld() { return world.get(); }
    // Game time played through frames so far, in seconds.
    double SimulatedSeconds() const { return simulatedSeconds; }
    std::int64_t Frames() const { return frames; }

private:
    bool Launch(std::string& error);
    void Step(int count);
    bool NeedWorld(std::string& error) const;

    WorldFactory factory;
    std::ostream& out;
    std::unique_ptr<engine::World> world;
    bool failedSave = false; // the last quit could not write the game
    engine::ManualClock* clock = nullptr;
    engine::HeadlessPlatform* platform = nullptr;
    engine::FixedReachability* reachability = nullptr;

    engine::DateTime now{2026, 1, 1, 12, 0, 0};
    std::uint64_t seed = 1;
    engine::SystemLanguage language = engine::SystemLanguage::English;
    std::string culture = "en-US";
    bool network = true;
    // `tutorial done` holds for the rest of the script: every later launch finds every lesson finished.
    bool lessonsDone = false;
    double simulatedSeconds = 0.0;
    std::int64_t frames = 0;
};
