/*
 * Turns the command line into an AppOptions and holds the help text. Parse walks the arguments
 * once, left to right, filling a local copy; options that take a value consume the next argument
 * through one shared lambda. A single value is checked as it is read, while checks between options
 * wait until the loop is over, so the order of the arguments does not matter to them. The first
 * problem found ends the parse with a message and false.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace {

// Splits at the first x and needs a plain number on each side, so 540x960 gives 540 and 960, while
// 540x960x2 fails because 960x2 is not used up. The outputs are written only on success.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    auto number = [](const std::string& s, int& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character that does not fit and still reports success, so
        // the end pointer must be checked too; a value too big for an int comes back as an error.
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    int w = 0;
    int h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
        return false;
    }
    // Below this nothing can be read; above it no screen is that large.
    if (w < 90 || h < 160 || w > 8192 || h > 8192) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace

// The default window size and the exit codes are written out here by hand; they have to follow
// WindowWidth, WindowHeight and GameApp::Exit when those change.
std::string AppOptions::Usage() {
    return "Usage: deepdig [options]\n"
           "\n"
           "An idle mining game. Without options it opens its window.\n"
           "\n"
           "Options:\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --data-dir DIR       keep the progress in DIR (default $XDG_DATA_HOME/deepdig,\n"
           "                       that is ~/.local/share/deepdig)\n"
           "  --config FILE        read the settings of the build from FILE (TOML; see config/deepdig.toml)\n"
           "  --window WxH         window size in pixels (default 540x960)\n"
           "  --headless           run without a window; needs --script\n"
           "  --script FILE|-      play the commands in FILE (or standard input) and exit\n"
           "  --seed N             seed the random streams with N\n"
           "  --export FILE        write the saved game to FILE (one text file with both documents)\n"
           "  --import FILE        check FILE and make it the saved game; the old one is kept as a backup\n"
           "  --list-backups       list the backups of the saved game, newest first\n"
           "  --restore N          make backup N the saved game; the current one is kept as a backup\n"
           "\n"
           "Script commands, one a line: seed N, now YYYY-MM-DDTHH:MM:SS, lang NAME, network on|off,\n"
           "tutorial done, launch, frames N, wait S, tap [X Y], press PATH, type PATH TEXT, print PATH,\n"
           "state [FIELD...], state settings, save, quit, skip S, screenshot FILE.png. `tutorial done` marks\n"
           "every lesson finished, as for a player who has done them, on the running record and on every\n"
           "record a later launch opens. Lines starting with # are skipped.\n"
           "A script plays on a device clock of its own, from 2026-01-01T12:00:00 unless `now` sets it, and\n"
           "a game still running when the script ends is quit as a player would (saved).\n"
           "\n"
           "Exit status: 0 when the script ends, 1 for a failing script line, 2 for bad options or\n"
           "settings, 3 when the game cannot start (for example, another copy has the progress open), 4 when\n"
           "the progress could not be written (a full disk) or an export, import or restore failed.\n";
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value, whatever it looks like, and moves i past it so the
        // loop does not read it as an option. After the last argument there is nothing to take,
        // and the parse fails.
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--version") {
            o.Version = true;
        } else if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--data-dir") {
            if (!value(o.DataDir)) {
                return false;
            }
            if (o.DataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--config") {
            if (!value(o.ConfigPath)) {
                return false;
            }
        } else if (a == "--script") {
            if (!value(o.ScriptPath)) {
                return false;
            }
        } else if (a == "--window") {
            std::string size;
            if (!value(size)) {
                return false;
            }
            if (!ParseSize(size, o.WindowWidth, o.WindowHeight)) {
                error = "--window takes WIDTHxHEIGHT in pixels, such as 540x960 (from 90x160 to 8192x8192)";
                return false;
            }
        } else if (a == "--seed") {
            std::string text;
            if (!value(text)) {
                return false;
            }
            std::uint64_t seed = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            // The type is unsigned, so from_chars refuses a minus sign; 12abc leaves characters
            // over, and a number beyond 64 bits is out of range. All of these end here.
            if (ec != std::errc() || p != text.data() + text.size() || text.empty()) {
                error = "--seed takes a whole number";
                return false;
            }
            // Kept as an optional so that --seed 0 is a real seed, distinct from no seed at all.
            o.Seed = seed;
        } else if (a == "--export" || a == "--import") {
            std::string& target = a == "--export" ? o.ExportPath : o.ImportPath;
            if (!value(target)) {
                return false;
            }
            if (target.empty()) {
                error = a + " needs a file name";
                return false;
            }
        } else if (a == "--list-backups") {
            o.ListBackups = true;
        } else if (a == "--restore") {
            std::string text;
            if (!value(text)) {
                return false;
            }
            std::int64_t id = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
            // Zero and negative numbers parse well as std::int64_t, so the range check has to turn
            // them away.
            if (ec != std::errc() || p != text.data() + text.size() || text.empty() || id < 1) {
                error = "--restore takes the number of a backup (see --list-backups)";
                return false;
            }
            o.RestoreId = id;
        } else {
            error = "unknown option " + a + " (see --help)";
            return false;
        }
    }
    // Each condition adds 0 or 1: --export with --list-backups counts 2 and is refused. Repeating
    // one option counts once, and its last value stands.
    const int actions = !o.ExportPath.empty() + !o.ImportPath.empty() + o.ListBackups + o.RestoreId.has_value();
    if (actions > 1 || (actions == 1 && (o.Headless || !o.ScriptPath.empty()))) {
        error = "--export, --import, --list-backups and --restore each run alone (with --data-dir or --config)";
        return false;
    }
    // --help and --version lift this demand, so --headless --help still parses.
    if (o.Headless && o.ScriptPath.empty() && !o.Help && !o.Version) {
        error = "--headless needs --script FILE (or - for standard input)";
        return false;
    }
    // out is assigned only here, so a failed parse leaves the caller's options as they were.
    out = o;
    return true;
}
