#include "sim/SimSession.h"

#include "engine/core/World.h"
#include "engine/store/MemoryKeyValueStore.h"

SimSession::SimSession(std::uint64_t seed, bool keepScript)
    : runner(
          [](std::string&) {
              auto world = std::make_unique<engine::World>();
              world->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
              return world;
          },
          out),
      keepScript(keepScript) {
    Command("seed " + std::to_string(seed));
    // A simulated player knows the game: no lesson takes the screen over.
    Command("tutorial done");
    Command("launch");
}

SimSession::~SimSession() {
    runner.Shutdown();
}

bool SimSession::Command(const std::string& line) {
    std::string error;
    if (!runner.Execute(line, error)) {
        return false;
    }
    if (keepScript) {
        if (pendingFrames > 0) {
            script.push_back("frames " + std::to_string(pendingFrames));
            pendingFrames = 0;
        }
        script.push_back(line);
    }
    return true;
}

void SimSession::Frames(int count) {
    std::string error;
    runner.Execute("frames " + std::to_string(count), error);
    if (keepScript) {
        pendingFrames += count;
    }
}

std::string SimSession::Script() const {
    std::string text;
    for (const auto& line : script) {
        text += line + "\n";
    }
    if (pendingFrames > 0) {
        text += "frames " + std::to_string(pendingFrames) + "\n";
    }
    return text;
}
