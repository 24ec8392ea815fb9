/*
 * Runs one automated game from text commands and records those that succeeded so the run can be
 * replayed. Command sends presses to a lookup that remembers objects by path, and hands everything
 * else to the runner. Frames are only counted, and the count becomes a script line when the next
 * command is recorded or Script is called, which keeps the order of play.
 */
#include "sim/SimSession.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/ui/UIInput.h"

SimSession::SimSession(std::uint64_t seed, bool keepScript)
    : runner(
          [](std::string&) {
              // Each world gets a new memory store, so no progress carries over from one world to
              // the next.
              auto world = std::make_unique<engine::World>();
              world->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
              return world;
          },
          out),
      keepScript(keepScript) {
    // The seed goes in before the launch so that the game starts with it. The results are not
    // checked here; a caller learns of a failed start from Runner().Running().
    Command("seed " + std::to_string(seed));
    // A simulated player knows the game: no lesson takes the screen over.
    Command("tutorial done");
    Command("launch");
}

SimSession::~SimSession() {
    runner.Shutdown();
}

// Find calls this on every lookup, so the early return keeps a world from collecting one load
// handler per search.
void SimSession::Watch(engine::World& world) {
    if (watched == &world) {
        return;
    }
    found.clear();
    watched = &world;
    world.Scenes().OnSceneLoaded([this](const std::string&) { found.clear(); });
}

engine::SceneObject* SimSession::Find(const std::string& path) {
    engine::World* world = runner.CurrentWorld();
    if (!world) {
        return nullptr;
    }
    Watch(*world);
    // A pointer kept from before an object was freed may be the freed one; search again then.
    if (world->ObjectsFreed() != freedWhenFound) {
        found.clear();
        freedWhenFound = world->ObjectsFreed();
    }
    // IsDestroyed may be read only after the count check above; it catches an object that is
    // destroyed but not yet freed.
    if (auto it = found.find(path); it != found.end() && !it->second->IsDestroyed()) {
        return it->second;
    }
    found.erase(path);
    const std::vector<engine::SceneObject*> all = world->Scenes().FindAll(path);
    // None or several matches are not remembered, so the next call searches the scene again.
    if (all.size() != 1) {
        return nullptr;
    }
    found.emplace(path, all.front());
    return all.front();
}

bool SimSession::Shown(const std::string& path) {
    engine::World* world = runner.CurrentWorld();
    if (!world) {
        return false;
    }
    engine::WorldScope scope(*world);
    engine::SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

bool SimSession::Press(const std::string& path) {
    engine::World* world = runner.CurrentWorld();
    if (!world || !runner.Running()) {
        return false;
    }
    engine::WorldScope scope(*world);
    engine::SceneObject* object = Find(path);
    return object && engine::UIInput::Of(*world).Press(*object);
}

bool SimSession::Command(const std::string& line) {
    constexpr std::string_view PressCommand = "press ";
    std::string error;
    // "press BottomBar/ButtonShop" is cut after its first six characters and the rest is the path
    // for Press.
    const bool ok = line.compare(0, PressCommand.size(), PressCommand) == 0 ? Press(line.substr(PressCommand.size()))
                                                                            : runner.Execute(line, error);
    if (!ok) {
        return false;
    }
    if (keepScript) {
        // Waiting frames must be written before the command they preceded: Frames(60) twice and
        // then a press give "frames 120" and the press line. A failed command returns earlier, so
        // the frames around it merge.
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

// Frames not yet followed by a command are added to the text only, without clearing the count, so
// this can be called in the middle of a run.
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
