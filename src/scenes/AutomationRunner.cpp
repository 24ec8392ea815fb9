/*
 * Plays a text script against the game, one command a line, without a person at the screen. Run
 * reads the lines and hands each to Execute, which changes settings, drives the running World or
 * prints its state, and stops at the first failure. Seed, time, language, network and the tutorial
 * choice live in the runner, so they can be set before launch and carry over to a later one;
 * Launch builds a World from them and Shutdown ends it. The clock, platform and reachability
 * pointers are valid only while that World exists. Game time advances in fixed steps through Step,
 * or in one jump through skip.
 */
#include "scenes/AutomationRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Reachability.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/ManualClock.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "progress/Progress.h"
#include "scenes/InitScene.h"
#include "scenes/LevelScene.h"
#include "scenes/RecordPrinter.h"
#include "tutorial/TutorialProgress.h"

namespace {

// Cuts blanks and line ends, including the \r left by Windows line endings. The length is last
// minus first plus one: for "  ab " that is 3 - 2 + 1 = 2 characters.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The first word and the rest of the line after it.
std::pair<std::string, std::string> Split(const std::string& s) {
    const auto space = s.find_first_of(" \t");
    if (space == std::string::npos) {
        return {s, {}};
    }
    return {s.substr(0, space), Trim(s.substr(space + 1))};
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// Accepts the text only if the whole of it is a number that fits: "12x" stops before the end, and
// an empty text, a minus sign or a value past 64 bits fails.
bool ParseUnsigned(const std::string& text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty();
}

// from_chars also reads "inf" and "nan", so the finite test is needed before the value goes into a
// time span or a frame count.
bool ParseSeconds(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty() && std::isfinite(value) && value >= 0.0;
}

// Negative values are fine here. The value comes back even on failure, so callers must look at ok,
// which an empty text also leaves false.
float ParseCoordinate(const std::string& text, bool& ok) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    ok = ec == std::errc() && p == end && std::isfinite(value);
    return value;
}

// Tries the known languages, then longer names, then codes and cultures. The outputs are written
// only once the name is accepted: the lang command passes the runner's own fields, and a bad name
// must leave them as they were.
bool ParseLanguage(const std::string& name, engine::SystemLanguage& language, std::string& culture) {
    struct Known {
        const char* Name;
        const char* Code;
        engine::SystemLanguage Language;
        const char* Culture;
    };
    static constexpr Known known[] = {{"English", "en", engine::SystemLanguage::English, "en-US"},
                                      {"Japanese", "ja", engine::SystemLanguage::Japanese, "ja-JP"},
                                      {"Korean", "ko", engine::SystemLanguage::Korean, "ko-KR"}};
    for (const Known& k : known) {
        if (name == k.Name || name == k.Code) {
            language = k.Language;
            culture = k.Culture;
            return true;
        }
    }
    auto letters = [](const std::string& s) {
        for (char c : s) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                return false;
            }
        }
        return true;
    };
    // Any other language by the name a device reports ("French"), with its usual culture where we know it.
    if (name.size() > 3 && letters(name)) {
        static constexpr std::pair<const char*, const char*> cultures[] = {
            {"French", "fr-FR"}, {"German", "de-DE"},     {"Spanish", "es-ES"}, {"Italian", "it-IT"},
            {"Russian", "ru-RU"}, {"Portuguese", "pt-BR"}, {"Chinese", "zh-CN"}, {"Dutch", "nl-NL"}};
        language = engine::SystemLanguage::Other;
        culture = "en-US";
        for (const auto& [languageName, cultureName] : cultures) {
            if (name == languageName) {
                culture = cultureName;
            }
        }
        return true;
    }
    // Any other language code ("de") or culture name ("de-DE", "ja-JP").
    const auto dash = name.find('-');
    // Without a dash find gives npos, and substr then takes the whole name as the code. "de-DE"
    // splits into "de" and "DE".
    const std::string code = name.substr(0, dash);
    const std::string region = dash == std::string::npos ? std::string{} : name.substr(dash + 1);
    if (code.size() < 2 || code.size() > 3 || !letters(code) ||
        (dash != std::string::npos && (region.size() != 2 || !letters(region)))) {
        return false;
    }
    language = engine::SystemLanguage::Other;
    // A known code keeps its language even with a region: "ja-JP" is Japanese, while "de-DE" stays
    // Other.
    for (const Known& k : known) {
        if (code == k.Code) {
            language = k.Language;
        }
    }
    // The culture is the text as given: "de" stays "de" and "de-DE" stays "de-DE".
    culture = region.empty() ? code : name;
    return true;
}

} // namespace

// A stream cannot be copied, so the runner refers to the caller's, which must outlive it.
AutomationRunner::AutomationRunner(WorldFactory factory, std::ostream& out) : factory(std::move(factory)), out(out) {}

// Ends a game that is still running. A destructor has nobody to report to, so a failed save is
// dropped here; Run calls Shutdown itself to catch it.
AutomationRunner::~AutomationRunner() {
    Shutdown();
}

AutomationRunner::Result AutomationRunner::Run(std::istream& script) {
    Result result;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the reported number matches the script as an
        // editor shows it.
        ++number;
        const std::string command = Trim(line);
        if (command.empty() || command[0] == '#') {
            continue;
        }
        std::string error;
        if (!Execute(command, error)) {
            result.Ok = false;
            result.Line = number;
            result.Text = command;
            result.Message = error;
            // Set by the quit command when its final flush fails, which lets the caller tell lost
            // progress from a mistake in the script.
            result.SaveFailed = failedSave;
            break;
        }
    }
    std::string error;
    // The game is ended after a failed command as well, but the shutdown error is reported only if
    // the script had gone well, so the first failure stays in the result.
    if (!Shutdown(error) && result.Ok) {
        result.Ok = false;
        result.Line = number;
        result.Text = "(end of script)";
        result.Message = error;
        result.SaveFailed = true;
    }
    return result;
}

bool AutomationRunner::NeedWorld(std::string& error) const {
    if (!world) {
        error = "the game is not running (use launch first)";
        return false;
    }
    return true;
}

// Needs a running world; the commands check that first and Launch has just made one. Each step has
// the same length whatever the real time, so a script does not depend on the speed of the machine.
void AutomationRunner::Step(int count) {
    for (int i = 0; i < count; ++i) {
        world->Step(FrameSeconds);
        simulatedSeconds += FrameSeconds;
        ++frames;
    }
}

bool AutomationRunner::Launch(std::string& error) {
    if (world) {
        error = "the game is already running";
        return false;
    }
    // A runner without a factory ends up in the same failure branch as a factory that returns
    // nothing; the factory's own message wins over the general one.
    std::unique_ptr<engine::World> made = factory ? factory(error) : nullptr;
    if (!made) {
        if (error.empty()) {
            error = "the game could not be started";
        }
        return false;
    }
    world = std::move(made);
    // Execute opened no scope for this command, as there was no world yet, so Launch needs its
    // own.
    engine::WorldScope scope(*world);

    // The clock starts at the scripted time with a zero offset, so the local time given to now is
    // also UTC.
    auto ownClock = std::make_unique<engine::ManualClock>(now);
    ownClock->SetLocalOffset(engine::TimeSpan::Zero());
    ownClock->SetFollowFrames(true);
    // The World takes ownership on the next line. The raw pointer is kept so that later commands
    // can move the clock, and the same is done with the platform and reachability below.
    clock = ownClock.get();
    world->SetClock(std::move(ownClock));
    world->SetRandom(std::make_unique<engine::Random>(seed));
    auto ownPlatform = std::make_unique<engine::HeadlessPlatform>();
    ownPlatform->SetSystemLanguage(language);
    ownPlatform->SetCultureName(culture);
    ownPlatform->SetPlatformKind(engine::PlatformKind::Headless);
    ownPlatform->SetLogSink(LogSink);
    platform = ownPlatform.get();
    world->SetPlatform(std::move(ownPlatform));
    auto ownReachability = std::make_unique<engine::FixedReachability>(network);
    reachability = ownReachability.get();
    world->SetReachability(std::move(ownReachability));
    // The hook sees the scripted clock, random source, platform and reachability already in place,
    // and no scene loaded by this launch yet, so it can still replace any of them.
    if (OnWorldCreated) {
        OnWorldCreated(*world);
    }
    // Done before the first scene loads, so the scenes start with the lessons already finished.
    if (lessonsDone) {
        TutorialProgress::FinishAll();
    }

    LevelScene::RegisterScenes(*world);
    world->Scenes().LoadSceneNow(InitScene::Name);
    // The init scene is given a limited number of frames to reach the game scene, so a start that
    // hangs fails the command instead of blocking the script.
    for (int i = 0; i < LaunchFrameLimit && world->Scenes().ActiveSceneName() != LevelScene::Name; ++i) {
        Step(1);
    }
    if (world->Scenes().ActiveSceneName() != LevelScene::Name) {
        error = "the game scene did not come up";
        return false;
    }
    // The first frame of the game scene starts its components.
    Step(1);
    return true;
}

void AutomationRunner::Shutdown() {
    std::string ignored;
    Shutdown(ignored);
}

// Having no world counts as success, so a second call, such as the destructor's after quit, does
// nothing. False means only that the last flush failed; the world is gone either way.
bool AutomationRunner::Shutdown(std::string& error) {
    if (!world) {
        return true;
    }
    bool saved = true;
    {
        engine::WorldScope scope(*world);
        world->Quit();
        // The quit's own flush logs a failure; a store still holding changes afterwards did not take them.
        if (!world->Store().Flush()) {
            saved = false;
            error = "the game could not be saved as it ended, and play since the last save is lost: " +
                    world->Store().LastError();
        }
        // Read before the reset, because the World owns the clock. The next launch then carries on
        // from the moment this game ended.
        now = clock->Now();
        // Destroyed inside the scope, so whatever runs during the teardown still has its world as
        // the current one.
        world.reset();
    }
    // The commands test these pointers to see whether there is a running game to change, so they
    // must not outlive the World.
    clock = nullptr;
    platform = nullptr;
    reachability = nullptr;
    return saved;
}

// Runs one command and returns false with error filled in when it fails. Setting commands come
// first because they work without a game; the rest pass the NeedWorld check further down.
bool AutomationRunner::Execute(const std::string& line, std::string& error) {
    const auto [command, rest] = Split(Trim(line));
    const std::vector<std::string> args = Words(rest);
    // Held by pointer because the scope is needed only when a game is running, yet must last for
    // the whole command.
    std::unique_ptr<engine::WorldScope> scope;
    if (world) {
        scope = std::make_unique<engine::WorldScope>(*world);
    }

    if (command == "seed") {
        std::uint64_t value = 0;
        if (args.size() != 1 || !ParseUnsigned(args[0], value)) {
            error = "seed takes one whole number";
            return false;
        }
        // Kept for the next launch, and a running game is reseeded at once. now, lang and network
        // below follow the same pattern.
        seed = value;
        if (world) {
            world->GetRandom().Seed(seed);
        }
        return true;
    }
    if (command == "now") {
        std::optional<engine::DateTime> parsed;
        // Exactly 19 characters, as in 2030-01-05T08:30:00, which leaves no room for an offset or
        // fractions of a second.
        if (args.size() == 1 && args[0].size() == 19) {
            parsed = engine::DateTime::ParseIso8601(args[0], engine::TimeSpan::Zero());
        }
        if (!parsed) {
            error = "now takes a local time as YYYY-MM-DDTHH:MM:SS";
            return false;
        }
        now = *parsed;
        if (clock) {
            clock->SetNow(now);
        }
        return true;
    }
    if (command == "lang") {
        if (args.size() != 1 || !ParseLanguage(args[0], language, culture)) {
            error = "lang takes a language name (English, Japanese, French, ...) or a code such as de or de-DE";
            return false;
        }
        if (platform) {
            platform->SetSystemLanguage(language);
            platform->SetCultureName(culture);
        }
        return true;
    }
    if (command == "network") {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            error = "network takes on or off";
            return false;
        }
        network = args[0] == "on";
        if (reachability) {
            reachability->Set(network);
        }
        return true;
    }
    if (command == "tutorial") {
        if (args.size() != 1 || args[0] != "done") {
            error = "tutorial takes done";
            return false;
        }
        // Remembered, so each later launch finishes the lessons too.
        lessonsDone = true;
        if (world) {
            TutorialProgress::FinishAll();
        }
        return true;
    }
    if (command == "launch") {
        if (!args.empty()) {
            error = "launch takes nothing";
            return false;
        }
        return Launch(error);
    }
    if (command == "skip") {
        double seconds = 0.0;
        if (args.size() != 1 || !ParseSeconds(args[0], seconds)) {
            error = "skip takes a number of seconds";
            return false;
        }
        const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
        if (world) {
            // The game is away while the clock moves, as when the phone puts it in the background.
            world->Pause(true);
            clock->Advance(span);
            world->Pause(false);
        } else {
            // Without a game the skip moves the starting time of the next launch.
            now += span;
        }
        return true;
    }

    // Everything below needs the game.
    const bool known = command == "frames" || command == "wait" || command == "tap" || command == "press" ||
                       command == "type" || command == "print" || command == "state" || command == "save" ||
                       command == "quit" || command == "screenshot";
    // Checked before the world, so a misspelt command is reported as unknown even when no game is
    // running.
    if (!known) {
        error = "unknown command " + command;
        return false;
    }
    if (!NeedWorld(error)) {
        return false;
    }

    if (command == "frames") {
        std::uint64_t n = 0;
        // The upper limit also keeps the count within int for the cast below.
        if (args.size() != 1 || !ParseUnsigned(args[0], n) || n > 100'000'000) {
            error = "frames takes a whole number of frames (at most 100000000)";
            return false;
        }
        Step(static_cast<int>(n));
        return true;
    }
    if (command == "wait") {
        double seconds = 0.0;
        if (args.size() != 1 || !ParseSeconds(args[0], seconds) || seconds > 1e6) {
            error = "wait takes a number of seconds (at most 1000000)";
            return false;
        }
        // Part of a frame counts as a whole one, while the small allowance absorbs rounding in the
        // division. With frames of 0.02 seconds, a wait of 0.05 gives 2.5 and runs 3 frames, but
        // 2.0000000001 runs 2. A wait of 0 runs none.
        Step(static_cast<int>(std::ceil(seconds / FrameSeconds - 1e-6)));
        return true;
    }
    if (command == "tap") {
        engine::Vector2 point;
        // A bare tap aims at the centre of the mining area, so the script need not know the
        // layout.
        if (args.empty()) {
            engine::SceneObject* mine = world->Scenes().Find("Canvas/Mine");
            if (!mine || !mine->ActiveInHierarchy()) {
                error = "there is no mining area to tap";
                return false;
            }
            point = engine::RectTransform::WorldRect(*mine).Center();
        } else if (args.size() == 2) {
            bool okX = false;
            bool okY = false;
            point = engine::Vector2{ParseCoordinate(args[0], okX), ParseCoordinate(args[1], okY)};
            if (!okX || !okY) {
                error = "tap takes nothing or two reference coordinates X Y";
                return false;
            }
        } else {
            error = "tap takes nothing or two reference coordinates X Y";
            return false;
        }
        auto& input = engine::UIInput::Of(*world);
        // Press and release come at the same point with no frame between them, which leaves no
        // time for a drag or a hold.
        input.PointerDown(point);
        input.PointerUp(point);
        return true;
    }
    if (command == "press" || command == "type" || command == "print") {
        // The path ends at the first blank and the text is the rest of the line, so typed text may
        // hold spaces: "type Canvas/Name Big Rock" types "Big Rock".
        const auto [path, text] = Split(rest);
        if (path.empty() || (command != "type" && !text.empty())) {
            error = command + " takes an object path" + (command == "type" ? " and the text" : "");
            return false;
        }
        const std::vector<engine::SceneObject*> found = world->Scenes().FindAll(path);
        // Exactly one match is required; picking the first of several could act on the wrong
        // object without a word.
        if (found.size() != 1) {
            error = found.empty() ? "no object at " + path
                                  : std::to_string(found.size()) + " objects match " + path + "; give more of the path";
            return false;
        }
        engine::SceneObject& object = *found.front();
        auto& input = engine::UIInput::Of(*world);
        if (command == "press") {
            if (!input.Press(object)) {
                error = path + " is hidden or cannot be pressed now";
                return false;
            }
            return true;
        }
        if (command == "type") {
            if (!input.Type(object, text)) {
                error = path + " is hidden or cannot be typed into";
                return false;
            }
            return true;
        }
        // Text wins over the other forms, so a label prints its words even while it is hidden.
        // Other objects print whether they are shown and, for a button, whether it can be pressed.
        if (auto* t = object.GetComponent<engine::Text>()) {
            out << path << " = " << t->GetText() << "\n";
            return true;
        }
        out << path << " = " << (object.ActiveInHierarchy() ? "shown" : "hidden");
        if (auto* button = object.GetComponent<engine::Button>()) {
            out << " " << (button->IsInteractable() ? "interactable" : "disabled");
        }
        out << "\n";
        return true;
    }
    if (command == "state") {
        const engine::TimeSpan offset = world->GetClock().LocalOffset();
        // Only a lone "settings" selects the settings record. Next to other words it is looked up
        // as a field of the game record.
        const bool settings = args.size() == 1 && args[0] == "settings";
        RecordPrinter::Fields fields = settings ? RecordPrinter::Print(Progress::settings(), offset)
                                                : RecordPrinter::Print(Progress::game(), offset);
        if (settings || args.empty()) {
            for (const auto& [name, value] : fields) {
                out << name << "=" << value << "\n";
            }
            return true;
        }
        // Collected first and written at the end, so one unknown field fails the command without
        // printing half an answer. The fields come out in the order asked for.
        std::string lines;
        for (const std::string& wanted : args) {
            bool found = false;
            for (const auto& [name, value] : fields) {
                if (name == wanted) {
                    lines += name + "=" + value + "\n";
                    found = true;
                    break;
                }
            }
            if (!found) {
                error = "the record has no field " + wanted;
                return false;
            }
        }
        out << lines;
        return true;
    }
    if (command == "save") {
        // Takes the game through a pause and back, as when a phone puts it in the background, then
        // flushes so that a failed write fails the command.
        world->Pause(true);
        world->Pause(false);
        if (!world->Store().Flush()) {
            error = "the store could not be written: " + world->Store().LastError();
            return false;
        }
        return true;
    }
    if (command == "quit") {
        // Shutdown clears the world but keeps the settings and the time, so a script can launch
        // again after quit. The flag is what Run copies into its result.
        failedSave = !Shutdown(error);
        return !failedSave;
    }
    // screenshot
    if (args.size() != 1) {
        error = "screenshot takes one file name";
        return false;
    }
    // The hook is optional: without a front end to set it, the command fails with a message
    // instead of calling an empty function.
    if (!Screenshot) {
        error = "screenshots need the window front end, which this build does not have";
        return false;
    }
    // The hook's result is the command's result, and it receives error to explain a failure. The
    // file name is a single word, as the arguments are split at blanks.
    return Screenshot(*world, args[0], error);
}
