#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "scenes/AutomationRunner.h"

namespace engine {
class SceneObject;
class World;
} // namespace engine

// The game a simulation plays: the automation runner on an in-memory store, with the real scenes at frames of
// 1/60 s. Everything the simulation does goes through the runner's commands, and the commands can be kept, so
// that a run can be replayed line for line by `deepdig --headless --script`.
class SimSession {
public:
    SimSession(std::uint64_t seed, bool keepScript);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Runs one runner command; false when it fails (a hidden or disabled button, for one).
    bool Command(const std::string& line);
    // The one object at a path, as the runner's commands find it; nullptr when none or several match.
    engine::SceneObject* Find(const std::string& path);
    // Whether the object at a path is shown.
    bool Shown(const std::string& path);
    // Plays the given number of frames.
    void Frames(int count);
    double SimulatedSeconds() const { return runner.SimulatedSeconds(); }
    AutomationRunner& Runner() { return runner; }
    // What the runner's commands printed (`state`, `print`).
    std::string Printed() const { return out.str(); }
    // The commands that succeeded, one a line, frames merged.
    std::string Script() const;

private:
    // A press as the runner's `press` does it, on the object found once: a search of the whole scene for each of
    // the thousands of presses an hour would cost more than the game itself.
    bool Press(const std::string& path);
    void Watch(engine::World& world);

    std::ostringstream out;
    AutomationRunner runner;
    bool keepScript;
    std::vector<std::string> script;
    std::int64_t pendingFrames = 0;
    // Objects by path, forgotten whenever a scene loads and its objects go.
    std::unordered_map<std::string, engine::SceneObject*> found;
    std::uint64_t freedWhenFound = 0; // the World's count of freed objects when `found` was last valid
    engine::World* watched = nullptr;
};
