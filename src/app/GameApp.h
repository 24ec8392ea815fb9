#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "scenes/BuildSettings.h"

namespace engine {
class World;
}

// The program around the game: where the progress lives, the World with its real services, the window
// loop and the scripted runs.
class GameApp {
public:
    enum Exit { Ok = 0, ScriptFailed = 1, BadUsage = 2, CannotStart = 3, SaveFailed = 4 };

    GameApp(AppOptions options, BuildSettings settings);

    // The folder of the progress: --data-dir, else $XDG_DATA_HOME/deepdig, else ~/.local/share/deepdig.
    static std::string DataDirectory(const std::string& option);

    int RunWindow();
    int RunScript();
    // --export, --import, --list-backups or --restore, on the store alone.
    int RunStoreAction();

private:
    // A World on the store in the data folder; null with `error` when the store cannot be opened.
    std::unique_ptr<engine::World> OpenWorld(std::string& error);
    std::string DeviceId();

    AppOptions options;
    BuildSettings settings;
    std::string dataDir;
};
