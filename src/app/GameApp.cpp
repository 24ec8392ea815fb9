#include "app/GameApp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/net/CurlHttpClient.h"
#include "online/HttpAnalyticsSink.h"
#include "online/JsonLinesAnalyticsSink.h"
#include "online/OnlineSettings.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/random/Random.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/time/SystemClock.h"
#include "hud/MusicOutput.h"
#include "scenes/AutomationRunner.h"
#include "scenes/InitScene.h"
#include "scenes/LevelScene.h"

namespace {

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

GameApp::GameApp(AppOptions options, BuildSettings settings)
    : options(std::move(options)), settings(std::move(settings)), dataDir(DataDirectory(this->options.DataDir)) {}

std::string GameApp::DataDirectory(const std::string& option) {
    if (!option.empty()) {
        return option;
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/deepdig";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/deepdig";
    }
    return ".deepdig";
}

std::string GameApp::DeviceId() {
    // The leaderboard knows the player by this id, so it is kept beside the progress and outlives a reset.
    const std::filesystem::path file = std::filesystem::path(dataDir) / "device-id";
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && id.size() == 32 &&
        id.find_first_not_of("0123456789abcdef") == std::string::npos) {
        return id;
    }
    std::ostringstream made;
    made << std::hex;
    for (int i = 0; i < 4; ++i) {
        std::random_device device;
        made.width(8);
        made.fill('0');
        made << device();
    }
    id = made.str();
    std::ofstream(file) << id << "\n";
    return id;
}

std::unique_ptr<engine::World> GameApp::OpenWorld(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / "progress.db").string();
    std::string storeError;
    std::unique_ptr<engine::SqliteKeyValueStore> store = engine::SqliteKeyValueStore::Open(path, storeError);
    if (!store) {
        error = storeError.empty() ? path + " cannot be opened" : storeError;
        return nullptr;
    }
    auto world = std::make_unique<engine::World>();
    engine::WorldScope scope(*world);
    world->SetStore(std::move(store));
    world->SetHttp(std::make_unique<engine::CurlHttpClient>());
    settings.Install(*world);
    const std::string& analyticsUrl = world->State<OnlineSettings>().AnalyticsUrl;
    if (analyticsUrl.empty()) {
        world->SetAnalytics(std::make_unique<JsonLinesAnalyticsSink>(dataDir, *world));
    } else {
        world->SetAnalytics(std::make_unique<HttpAnalyticsSink>(analyticsUrl, *world));
    }
    return world;
}

int GameApp::RunScript() {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (options.ScriptPath != "-") {
        file.open(options.ScriptPath);
        if (!file) {
            std::cerr << "deepdig: the script " << options.ScriptPath << " cannot be read\n";
            return BadUsage;
        }
        script = &file;
    }
    const std::string deviceId = [&] {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        return DeviceId();
    }();
    AutomationRunner runner([this](std::string& error) { return OpenWorld(error); }, std::cout);
    runner.OnWorldCreated = [deviceId](engine::World& world) {
        // The runner's platform stands in for the device; it keeps this device's id.
        if (auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&world.GetPlatform())) {
            headless->SetDeviceId(deviceId);
        }
    };
    runner.LogSink = [](const std::string& line) { std::cerr << line << "\n"; };
    const int width = options.WindowWidth;
    const int height = options.WindowHeight;
    runner.Screenshot = [width, height](engine::World& world, const std::string& path, std::string& error) {
        // A window is needed only to draw; without a display the offscreen driver draws just the same.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        engine::SdlAppOptions sdl;
        sdl.Width = width;
        sdl.Height = height;
        sdl.SoftwareRenderer = true;
        sdl.Audio = false;
        engine::SdlApp app(world, sdl);
        if (!app.Ok()) {
            error = "cannot draw: " + app.Error();
            return false;
        }
        if (!app.Screenshot(path)) {
            error = "cannot write " + path + ": " + app.Error();
            return false;
        }
        return true;
    };
    if (options.Seed) {
        std::string ignored;
        runner.Execute("seed " + std::to_string(*options.Seed), ignored);
    }
    const AutomationRunner::Result result = runner.Run(*script);
    if (!result.Ok) {
        std::cerr << "deepdig: script line " << result.Line << " (" << result.Text << "): " << result.Message << "\n";
        return result.Message.find("in use") != std::string::npos ? CannotStart : ScriptFailed;
    }
    return Ok;
}

int GameApp::RunWindow() {
    std::string error;
    std::unique_ptr<engine::World> world = OpenWorld(error);
    if (!world) {
        std::cerr << "deepdig: " << error << "\n";
        return CannotStart;
    }
    engine::WorldScope scope(*world);
    world->SetClock(std::make_unique<engine::SystemClock>());
    world->SetRandom(std::make_unique<engine::Random>(options.Seed ? *options.Seed : FreshSeed()));
    world->SetPlatform(std::make_unique<engine::SdlPlatform>(DeviceId()));

    engine::SdlAppOptions sdl;
    sdl.Width = options.WindowWidth;
    sdl.Height = options.WindowHeight;
    engine::SdlApp app(*world, sdl);
    if (!app.Ok()) {
        std::cerr << "deepdig: the window cannot be opened: " << app.Error() << "\n"
                  << "Without a display, play headless: deepdig --headless --script FILE (see --help).\n";
        return CannotStart;
    }
    auto& music = world->State<MusicOutput>();
    music.Play = [&app](const std::vector<std::int16_t>& samples, int rate, bool loop) {
        app.Audio().PlayMusic(samples, rate, loop);
    };
    music.Stop = [&app] { app.Audio().StopMusic(); };

    LevelScene::RegisterScenes(*world);
    world->Scenes().LoadSceneNow(InitScene::Name);
    while (app.RunFrame()) {
    }
    world->Quit();
    // The music must stop before the front end that plays it goes away.
    music.Play = nullptr;
    music.Stop = nullptr;
    world->Scenes().DestroyAll();
    return Ok;
}
