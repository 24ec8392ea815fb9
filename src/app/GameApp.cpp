/*
 * Builds a World on the saved progress and drives it in one of three ways: a window loop, a
 * script, or a single store action. OpenWorld does the shared part: folder, store with its backup
 * policy, HTTP, settings and analytics. It sets no clock, so the window and store runs install the
 * system clock themselves, while a script's worlds are opened on demand by the AutomationRunner.
 * Each run reports trouble on standard error and returns an Exit code. SdlApp borrows the World,
 * so it is created after it and destroyed before it.
 */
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
#include "engine/platform/HeadlessPlatform.h"
#include "engine/random/Random.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/ScreenInfo.h"
#include "hud/MusicOutput.h"
#include "hud/SoundOutput.h"
#include "online/HttpAnalyticsSink.h"
#include "online/JsonLinesAnalyticsSink.h"
#include "online/OnlineSettings.h"
#include "progress/SaveTransfer.h"
#include "scenes/AutomationRunner.h"
#include "scenes/InitScene.h"
#include "scenes/LevelScene.h"

namespace {

// Joins two random_device draws into 64 bits, one shifted into the upper half and one in the
// lower.
std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// .NET ticks (100 ns since 0001-01-01) of 1970-01-01T00:00:00.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t TicksPerSecond = 10'000'000;

// Moves Unix seconds onto the tick scale, then adds the zone offset in force at that moment rather
// than today's, so a winter backup lists in winter time even in summer. One second after the epoch
// is 621355968000000000 + 10000000 ticks.
std::string LocalTimeOf(engine::World& world, std::int64_t unixSeconds) {
    const engine::DateTime utc = engine::DateTime::FromTicks(UnixEpochTicks + unixSeconds * TicksPerSecond);
    engine::Clock& clock = world.GetClock();
    return utc.Add(clock.OffsetAtUtc(utc)).ToIso8601(clock.OffsetAtUtc(utc));
}

// The backup that an import or a restore has just made of the record it replaced.
std::int64_t NewestOfKind(engine::World& world, const std::string& kind) {
    // The first match counts as the newest, which relies on ListBackups giving the newest first.
    for (const engine::StoreBackup& backup : SaveTransfer::ListBackups(world)) {
        if (backup.Kind == kind) {
            return backup.Id;
        }
    }
    return 0;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    // Checked before anything is read, so a huge file is not pulled into memory.
    if (size > SaveTransfer::MaxTextBytes) {
        error = path + " is not a Deepdig save: it is far too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    text = bytes.str();
    return true;
}

// Written beside the target and renamed over it, so that a failed export never leaves half a file in place.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    // Same folder as the target, so the rename stays within one file system, where it replaces the
    // old file in one step.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // The text may still sit in the stream's buffer; flushing first makes a failed write show
        // in the check below. The enclosing block then closes the file before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + path;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace

// dataDir reads this->options because the parameter of the same name has been moved from by then.
// That works because options is declared before dataDir, and members are initialised in
// declaration order.
GameApp::GameApp(AppOptions options, BuildSettings settings)
    : options(std::move(options)), settings(std::move(settings)), dataDir(DataDirectory(this->options.DataDir)) {}

std::string GameApp::DataDirectory(const std::string& option) {
    if (!option.empty()) {
        return option;
    }
    // A value that does not start with a slash is passed over, and HOME is tried next. With
    // neither, the progress goes in .deepdig under the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/deepdig";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/deepdig";
    }
    return ".deepdig";
}

// Reuses the stored id only if its first line is exactly 32 lowercase hex digits; a missing, short
// or altered one is replaced by a new id. The data folder must exist before this runs, or the new
// id cannot be written.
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
        // width lasts for one output only, so it is set on each pass. Padding a draw such as 1a2b
        // to 00001a2b makes four draws add up to the 32 digits that the check above expects.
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
    // ec is left unread: if the folder cannot be made, opening the store in it fails and supplies
    // the message.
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
    // Backups are stamped by the game's clock, so a script's manual clock stamps them too.
    engine::SqliteKeyValueStore::BackupPolicy backups;
    backups.Rolling = true;
    // Asks for the clock at each backup instead of keeping one, since RunWindow and RunStoreAction
    // install theirs after this returns. The raw World pointer lasts as long as it is needed,
    // because the World owns the store.
    backups.Now = [w = world.get()] { return (w->GetClock().UtcNow().Ticks() - UnixEpochTicks) / TicksPerSecond; };
    store->SetBackupPolicy(std::move(backups));
    world->SetStore(std::move(store));
    world->SetHttp(std::make_unique<engine::CurlHttpClient>());
    // Installed before the line below reads AnalyticsUrl, so the choice of sink sees the build's
    // settings.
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
    // DeviceId runs before this method has opened a World, so the folder is created first.
    const std::string deviceId = [&] {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        return DeviceId();
    }();
    // OpenWorld is passed as a factory, so each World the runner asks for is opened afresh on the
    // same data folder.
    AutomationRunner runner([this](std::string& error) { return OpenWorld(error); }, std::cout);
    const int screenWidth = options.WindowWidth;
    const int screenHeight = options.WindowHeight;
    runner.OnWorldCreated = [deviceId, screenWidth, screenHeight](engine::World& world) {
        // The runner's platform stands in for the device; it keeps this device's id.
        if (auto* headless = dynamic_cast<engine::HeadlessPlatform*>(&world.GetPlatform())) {
            headless->SetDeviceId(deviceId);
        }
        // The scenes are built for the screen the screenshots will show, from the first frame on.
        world.State<engine::ScreenInfo>().SetWindowSize(screenWidth, screenHeight);
    };
    runner.LogSink = [](const std::string& line) { std::cerr << line << "\n"; };
    runner.Screenshot = [width = screenWidth, height = screenHeight](engine::World& world, const std::string& path,
                                                                     std::string& error) {
        // A window is needed only to draw; without a display the offscreen driver draws just the same.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            // The last argument, 0, keeps a driver already chosen in the environment.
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
        // Run as a script command ahead of the first line, so a seed line in the script can still
        // replace it.
        runner.Execute("seed " + std::to_string(*options.Seed), ignored);
    }
    const AutomationRunner::Result result = runner.Run(*script);
    if (!result.Ok) {
        std::cerr << "deepdig: script line " << result.Line << " (" << result.Text << "): " << result.Message << "\n";
        if (result.SaveFailed) {
            return SaveFailed;
        }
        // Matched on the message text: progress held open by another copy is told apart only by
        // the words "in use", so rewording that message would change the exit status from 3 to 1.
        return result.Message.find("in use") != std::string::npos ? CannotStart : ScriptFailed;
    }
    return Ok;
}

int GameApp::RunStoreAction() {
    std::string error;
    std::unique_ptr<engine::World> world = OpenWorld(error);
    if (!world) {
        std::cerr << "deepdig: " << error << "\n";
        return CannotStart;
    }
    engine::WorldScope scope(*world);
    // Installed before the actions run, because import and restore make backups and those are
    // stamped by this clock.
    world->SetClock(std::make_unique<engine::SystemClock>());
    bool done = false;
    if (!options.ExportPath.empty()) {
        std::string text;
        // The file is written only after the text has been made in full, so a failed export leaves
        // an old file alone.
        done = SaveTransfer::ExportText(*world, text, error) && WriteWholeFile(options.ExportPath, text, error);
        if (done) {
            std::cout << "Exported the saved game to " << options.ExportPath << "\n";
        }
    } else if (!options.ImportPath.empty()) {
        std::string text;
        done = ReadWholeFile(options.ImportPath, text, error) && SaveTransfer::ImportText(*world, text, error);
        if (done) {
            std::cout << "Imported " << options.ImportPath << "; the replaced game is kept as backup "
                      << NewestOfKind(*world, "before-import") << "\n";
        } else {
            error = options.ImportPath + ": " + error + "; nothing was changed";
        }
    } else if (options.ListBackups) {
        const auto backups = SaveTransfer::ListBackups(*world);
        if (backups.empty()) {
            std::cout << "No backups yet.\n";
        }
        for (const engine::StoreBackup& backup : backups) {
            std::cout << backup.Id << "\t" << LocalTimeOf(*world, backup.MadeAt) << "\t" << backup.Kind << "\n";
        }
        done = true;
    } else if (options.RestoreId) {
        done = SaveTransfer::Restore(*world, *options.RestoreId, error);
        if (done) {
            std::cout << "Restored backup " << *options.RestoreId << "; the replaced game is kept as backup "
                      << NewestOfKind(*world, "before-restore") << "\n";
        }
    }
    if (!done) {
        std::cerr << "deepdig: " << error << "\n";
        return SaveFailed;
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
    sdl.FrameCap = settings.FrameCap;
    engine::SdlApp app(*world, sdl);
    if (!app.Ok()) {
        std::cerr << "deepdig: the window cannot be opened: " << app.Error() << "\n"
                  << "Without a display, play headless: deepdig --headless --script FILE (see --help).\n";
        return CannotStart;
    }
    auto& music = world->State<MusicOutput>();
    // These hooks hold app by reference. The World outlives app, so they have to be cleared before
    // this function returns.
    music.Play = [&app](const std::vector<std::int16_t>& samples, int rate, bool loop) {
        app.Audio().PlayMusic(samples, rate, loop);
    };
    music.Stop = [&app] { app.Audio().StopMusic(); };
    auto& sounds = world->State<SoundOutput>();
    sounds.Play = [&app](SoundEffect effect, const std::vector<std::int16_t>& samples, int rate) {
        app.Audio().PlayEffect(static_cast<int>(effect), samples, rate);
    };

    LevelScene::RegisterScenes(*world);
    world->Scenes().LoadSceneNow(InitScene::Name);
    while (app.RunFrame()) {
    }
    world->Quit();
    // The music must stop before the front end that plays it goes away.
    music.Play = nullptr;
    music.Stop = nullptr;
    sounds.Play = nullptr;
    // The quit's own flush logs a failure; a store still holding changes afterwards did not take them.
    const bool saved = world->Store().Flush();
    if (!saved) {
        std::cerr << "deepdig: the game could not be saved as it ended, and play since the last save is lost: "
                  << world->Store().LastError() << "\n";
    }
    // Scenes are taken down while app and the World both still exist; the World's own destructor
    // runs after app has gone.
    world->Scenes().DestroyAll();
    return saved ? Ok : SaveFailed;
}
