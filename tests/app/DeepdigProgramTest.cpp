/*
 * Runs the built program as a separate process and judges it by its exit status, its output and
 * the files it leaves. Each test gets a temporary folder, and the data folder inside it outlives
 * single runs, so a later run can show what an earlier one saved. Run builds the shell command and
 * collects the result; Play adds the headless options and feeds a script through standard input.
 * The full-disk test starts the program itself, because it has to send its script in two parts.
 * The expected statuses are 0 for success, 1 for a failing script line, 2 for bad options or
 * settings, 3 for progress held elsewhere and 4 for a failed save, import or restore.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/store/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// The built program beside this test's build folder; the tests skip when the program was not built.
fs::path Program() {
    std::error_code ec;
    // The link names the running test binary, so the result does not depend on the current
    // directory.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Two folders up from the binary is the build folder: build/tests/name leads to
    // build/src/app/deepdig.
    return self.parent_path().parent_path() / "src" / "app" / "deepdig";
}

class DeepdigProgramTest : public ::testing::Test {
protected:
    // Skipping comes before the folder is made. TearDown still runs after a skip and then finds
    // the path empty.
    void SetUp() override {
        if (!fs::exists(Program())) {
            GTEST_SKIP() << "the deepdig program is not built here";
        }
        // mkdtemp replaces the X's in place, so it needs a writable string. The member is set only
        // after it succeeds, which keeps TearDown from removing a path that was never created.
        std::string pattern = (fs::temp_directory_path() / "deepdig-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // With an error code, a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        if (!folder.empty()) {
            fs::remove_all(folder, ec);
        }
    }

    // Result of one run. Status stays -1 when the command did not end with a normal exit, which
    // keeps that case apart from the real exit codes.
    struct Outcome {
        int Status = -1;
        std::string Out;
        std::string Err;
    };

    // Runs the program with the arguments (each quoted) and, when given, a script on its standard input.
    Outcome Run(const std::string& arguments, const std::string& script = {}) {
        const fs::path in = folder / "stdin.txt";
        const fs::path outFile = folder / "stdout.txt";
        const fs::path errFile = folder / "stderr.txt";
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the program starts. An empty script also clears the one from the run before.
        std::ofstream(in) << script;
        // The environment text comes first and must end with a space. Arguments go into the shell
        // line as they are, so callers put quotes around their own paths. The offscreen and dummy
        // drivers let SDL run without a display or a sound device.
        const std::string command = environment + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    Program().string() + "' " + arguments + " < '" + in.string() + "' > '" +
                                    outFile.string() + "' 2> '" + errFile.string() + "'";
        // system() returns a wait status and not the exit code: on Linux, an exit with 2 arrives
        // as 512. The macros below take it apart.
        const int raw = std::system(command.c_str());
        Outcome o;
        o.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.Out = Read(outFile);
        o.Err = Read(errFile);
        return o;
    }
    // Uses the same data folder on each call, so successive calls within a test continue one game.
    Outcome Play(const std::string& script) {
        return Run("--headless --data-dir '" + (folder / "data").string() + "' --script -", script);
    }
    // A missing file reads as an empty string, so a check for expected text then fails instead of
    // crashing.
    static std::string Read(const fs::path& p) {
        std::ifstream f(p);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Turns lines such as "LevelValue=51" into a map, cutting at the first equals sign. Lines
    // without one are skipped, and a name that comes twice keeps its last value.
    static std::map<std::string, std::string> Fields(const std::string& text) {
        std::map<std::string, std::string> fields;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (const auto eq = line.find('='); eq != std::string::npos) {
                fields[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        return fields;
    }

    // Empty until SetUp has made the directory; TearDown relies on that.
    fs::path folder;
    // Put in front of the command, for the runs that need it.
    std::string environment;
};

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers the game runs many times slower; ten minutes of play cover the same path.
constexpr const char* PlayedSeconds = "600";
constexpr int LevelReached = 20;
#else
constexpr const char* PlayedSeconds = "3600";
// The level must end above this number, not merely reach it.
constexpr int LevelReached = 50;
#endif

TEST_F(DeepdigProgramTest, AnHourOfPlaySurvivesQuittingAndStartingAgain) {
    // The first part is wrapped in std::string because PlayedSeconds is a plain pointer, and two
    // pointers cannot be added.
    const Outcome first = Play(std::string("seed 3\n"
                                           "tutorial done\n"
                                           "launch\n"
                                           "wait 20\n"
                                           "press ButtonUpgrades\n"
                                           "press Apgreid_2/ButtonUpgrade\n"
                                           "wait ") +
                               PlayedSeconds +
                               "\n"
                               "state LevelValue TopScoreValue MoneyValue Upgrades\n"
                               "quit\n");
    ASSERT_EQ(first.Status, 0) << first.Err;
    const auto played = Fields(first.Out);
    // One field for each name asked for, so the at() call below finds its key.
    ASSERT_EQ(played.size(), 4u) << first.Out;
    EXPECT_GT(std::stoi(played.at("LevelValue")), LevelReached);

    // A new process on the same folder finds the record as it was left.
    const Outcome second = Play("launch\nstate LevelValue TopScoreValue MoneyValue Upgrades\nquit\n");
    ASSERT_EQ(second.Status, 0) << second.Err;
    // The second run plays no time of its own, so all four values must match as text, character
    // for character.
    EXPECT_EQ(Fields(second.Out), played);
    EXPECT_TRUE(fs::exists(folder / "data" / "progress.db"));
}

TEST_F(DeepdigProgramTest, AFailingLineIsNamedAndEndsTheRunWithStatusOne) {
    // The fourth line fails. The fifth would print the level, so its absence from the output shows
    // that the script stopped there.
    const Outcome o = Play("tutorial done\nlaunch\nwait 1\npress Canvas/NoSuchPanel\nprint HUD/TextLevel\n");
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("script line 4"), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("no object at Canvas/NoSuchPanel"), std::string::npos) << o.Err;
    EXPECT_EQ(o.Out.find("HUD/TextLevel"), std::string::npos);
}

TEST_F(DeepdigProgramTest, ASecondCopyOnTheSameProgressIsRefused) {
    fs::create_directories(folder / "data");
    std::string error;
    // The test holds the store open itself, in the role of a first running copy. The handle has to
    // live until Play returns, or the program would find the store free.
    auto held = engine::SqliteKeyValueStore::Open((folder / "data" / "progress.db").string(), error);
    ASSERT_TRUE(held) << error;
    const Outcome o = Play("launch\n");
    EXPECT_EQ(o.Status, 3) << o.Err;
    EXPECT_NE(o.Err.find("script line 1"), std::string::npos) << o.Err;
}

TEST_F(DeepdigProgramTest, OptionsAndSettingsAreCheckedBeforeAnythingStarts) {
    struct Case {
        std::string Arguments;
        int Status;
        const char* Says;
    };
    const fs::path badConfig = folder / "bad.toml";
    std::ofstream(badConfig) << "[leaderboard]\nbase_url = \"ftp://example\"\n";
    const fs::path brokenConfig = folder / "broken.toml";
    std::ofstream(brokenConfig) << "[links\n";
    const fs::path goodConfig = folder / "good.toml";
    std::ofstream(goodConfig) << "[links]\nstore_page = \"https://example.org/game\"\n[extra]\nx = 1\n";
    // Bad options and bad settings both end with status 2. An unknown section is milder: good.toml
    // is reported on but still runs to status 0.
    const Case cases[] = {
        {"--help", 0, "Usage: deepdig"},
        {"--version", 0, "deepdig 0."},
        {"--frobnicate", 2, "unknown option --frobnicate"},
        {"--window 12", 2, "--window takes"},
        {"--seed ten --headless --script -", 2, "--seed takes"},
        {"--headless", 2, "--headless needs --script"},
        {"--restore 0", 2, "--restore takes the number of a backup"},
        {"--export a --import b", 2, "each run alone"},
        {"--list-backups --headless --script -", 2, "each run alone"},
        {"--config '" + badConfig.string() + "' --headless --script -", 2, "base_url must be an http"},
        {"--config '" + brokenConfig.string() + "' --headless --script -", 2, "broken.toml:1:"},
        {"--config '" + (folder / "missing.toml").string() + "' --headless --script -", 2, "cannot be read"},
        {"--config '" + goodConfig.string() + "' --headless --data-dir '" + (folder / "d").string() + "' --script -", 0,
         "unknown section [extra]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        // No script is given, so a run with "--script -" reads an empty input and has nothing to
        // play.
        const Outcome o = Run(c.Arguments);
        EXPECT_EQ(o.Status, c.Status) << o.Err;
        // Both streams are searched together, so the table need not say which one carries the
        // message.
        EXPECT_NE((o.Out + o.Err).find(c.Says), std::string::npos) << o.Out << o.Err;
    }
}

TEST_F(DeepdigProgramTest, AScriptCanTakeAScreenshot) {
    // In a sanitizer build: what SDL and its drivers keep until the end is theirs (see the SDL tests).
    environment = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
    const fs::path shot = folder / "shot.png";
    const Outcome o = Play("tutorial done\nlaunch\nwait 1\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(o.Status, 0) << o.Err;
    std::ifstream png(shot, std::ios::binary);
    // Zeroed so that a missing or short file fails the comparison below instead of reading unset
    // bytes.
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of one.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(DeepdigProgramTest, ExportImportAndRestoreMoveTheGameAndKeepWhatTheyReplace) {
    const std::string data = "--data-dir '" + (folder / "data").string() + "'";
    const fs::path saved = folder / "my-game.deepdig";
    ASSERT_EQ(Play("seed 1\nlaunch\nwait 30\nquit\n").Status, 0);
    // The level at the time of export. The test later moves from this state to a later one, back
    // by import, and forward again by restore, comparing the printed text each time.
    const std::string atExport = Play("launch\nstate LevelValue\nquit\n").Out;

    Outcome o = Run(data + " --export '" + saved.string() + "'");
    ASSERT_EQ(o.Status, 0) << o.Err;
    EXPECT_NE(Read(saved).find("<DeepdigSave"), std::string::npos);

    ASSERT_EQ(Play("launch\nwait 600\nquit\n").Status, 0);
    const std::string later = Play("launch\nstate LevelValue\nquit\n").Out;
    // If ten more minutes did not change the level, the comparisons below could not tell the two
    // games apart.
    ASSERT_NE(later, atExport);

    // A damaged file and a foreign one are refused, and the game stays as it was.
    std::string damaged = Read(saved);
    // Keeps the start of the save and loses its end: 900 bytes would become 600.
    damaged.resize(damaged.size() * 2 / 3);
    std::ofstream(folder / "damaged.deepdig") << damaged;
    // Well-formed XML, but with another root element than the exported save has.
    std::ofstream(folder / "foreign.deepdig") << "<?xml version=\"1.0\"?><Game><UserName>x</UserName></Game>";
    for (const char* name : {"damaged.deepdig", "foreign.deepdig", "missing.deepdig"}) {
        SCOPED_TRACE(name);
        o = Run(data + " --import '" + (folder / name).string() + "'");
        EXPECT_EQ(o.Status, 4);
        EXPECT_NE(o.Err.find("nothing was changed"), std::string::npos) << o.Err;
    }
    EXPECT_EQ(Play("launch\nstate LevelValue\nquit\n").Out, later);

    o = Run(data + " --import '" + saved.string() + "'");
    ASSERT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(Play("launch\nstate LevelValue\nquit\n").Out, atExport);

    // The game the import replaced is listed, and restoring it brings the later game back.
    o = Run(data + " --list-backups");
    ASSERT_EQ(o.Status, 0) << o.Err;
    std::string aside;
    std::istringstream lines(o.Out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("before-import") != std::string::npos) {
            // The backup's number is the text before the first tab. The loop runs on, so the last
            // matching line wins.
            aside = line.substr(0, line.find('\t'));
        }
    }
    ASSERT_FALSE(aside.empty()) << o.Out;
    o = Run(data + " --restore " + aside);
    ASSERT_EQ(o.Status, 0) << o.Err;
    EXPECT_EQ(Play("launch\nstate LevelValue\nquit\n").Out, later);
    // Restoring also sets aside the game it replaces, so it can be undone like an import.
    EXPECT_NE(Run(data + " --list-backups").Out.find("before-restore"), std::string::npos);
    EXPECT_EQ(Run(data + " --restore 9999").Status, 4);
}

// A disk that fills during play: the game is told at every save and the final one fails the run.
TEST_F(DeepdigProgramTest, AFinalSaveOnAFullDiskEndsTheRunWithStatusFour) {
    const fs::path small = folder / "small";
    fs::create_directories(small);
    // Mounting usually needs special rights, so the test skips where it is refused.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=512k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    // The destructor also runs when an ASSERT leaves the test early, and before TearDown removes
    // the folder. MNT_DETACH takes the mount away even if something still uses it.
    struct Unmount {
        fs::path Point;
        ~Unmount() { umount2(Point.c_str(), MNT_DETACH); }
    } unmount{small};
    // The output files lie outside the small mount, so the program can still report its errors
    // once that is full.
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + Program().string() +
                                "' --headless --data-dir '" + (small / "data").string() + "' --script - > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    // A pipe keeps the script open, so the disk can be filled between two parts of it.
    FILE* script = popen(command.c_str(), "w");
    ASSERT_NE(script, nullptr);
    std::fputs("launch\nwait 5\nprint HUD/TextLevel\n", script);
    // Without the flush the lines would stay in this process's buffer, and the loop below would
    // wait for output that cannot come.
    std::fflush(script);
    // Waits up to 15 seconds, 300 times 50 ms. The printed level shows that the launch and the
    // first wait were done while there was still room.
    for (int i = 0; i < 300 && Read(out).find("HUD/TextLevel") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(Read(out).find("HUD/TextLevel"), std::string::npos) << Read(err);
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Writes until the stream fails, which happens after at most 128 blocks of 4096 bytes on a
        // 512k mount.
        while (filler.write(block.data(), block.size())) {
        }
    }
    std::fputs("wait 40\nquit\n", script);
    // Closes the script's input and waits for the program to end, so the error file is complete
    // when it is read next.
    const int raw = pclose(script);
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string said = Read(err);
    EXPECT_EQ(status, 4) << said;
    EXPECT_NE(said.find("could not be saved as it ended"), std::string::npos) << said;
    EXPECT_NE(said.find("the disk is full"), std::string::npos) << said;
    // A full disk must not be reported as a damaged file.
    EXPECT_EQ(said.find("not a readable"), std::string::npos) << said;
}

} // namespace

namespace {

// Gems from a gift code, spent on an automatic-tap pack and a damage multiplier, the shop's free gems, and the
// same code a second time: the gem economy as a script plays it, on the real program and store.
TEST_F(DeepdigProgramTest, AScriptSpendsGemsAndTakesTheShopsFreeOnes) {
    const fs::path config = folder / "promo.toml";
    // The code set here must be the same text that the script types in below.
    std::ofstream(config) << "[promo]\ngems_5000 = \"deep_miners_gift_box\"\n";
    std::string script = "tutorial done\nlaunch\nwait 1\npress HUD/ButtonSettings\n";
    for (int i = 0; i < 10; ++i) {
        script += "press ButtonShowPromoCode\n";
    }
    // The code is typed once and submitted twice: the first submission pays out and the second
    // must be refused.
    script += "type PanelPromoCode/Input deep_miners_gift_box\npress ButtonSubmitCode\n"
              "print ObjFailedPromoCode/TextFailedPromoCode\npress ButtonSubmitCode\n"
              "print ObjFailedPromoCode/TextFailedPromoCode\npress PanelPromoCode/ButtonClose\n"
              "press PanelSettings/ButtonClose\nstate PremiumMoneyValue\n"
              "press BottomBar/ButtonGemsUsage\nwait 0.1\nprint ObjAutoTap/TextDescription\n"
              "press ObjAutoTap/ButtonBuy\npress ObjDamageMultiplier/ButtonBuy\nwait 0.6\n"
              "print ObjAutoTap/TextDescription\nprint ObjDamageMultiplier/TextDescription\n"
              "press PanelGemsUsage/ButtonClose\npress BottomBar/ButtonShop\npress ObjVideoAd/ButtonVideoAd\nwait 0.5\n"
              "print ObjVideoAd/ButtonVideoAd/ObjVideoAdUnavailable/TextVideoAdTimer\nstate AutoTapsBought DamageMultiplierBought "
              "PremiumMoneyValue PremiumMoneySpent\nquit\n";
    const Outcome o = Run("--config '" + config.string() + "' --headless --data-dir '" + (folder / "data").string() +
                              "' --script -",
                          script);
    ASSERT_EQ(o.Status, 0) << o.Err;
    // The final balance follows from the steps: 5000 from the gift less 1500 spent leaves 3500,
    // and the shop's free gems bring it to 3525.
    for (const char* line :
         {"ObjFailedPromoCode/TextFailedPromoCode = Gift activated (+5000 gems)",
          "ObjFailedPromoCode/TextFailedPromoCode = CODE ALREADY USED", "PremiumMoneyValue=5000",
          "ObjAutoTap/TextDescription = Auto taps:\n0/sec", "ObjAutoTap/TextDescription = Auto taps:\n5/sec",
          "ObjDamageMultiplier/TextDescription = Multiplier:\nx2", "TextVideoAdTimer = new in:\n09:59",
          "AutoTapsBought=1", "DamageMultiplierBought=1", "PremiumMoneyValue=3525", "PremiumMoneySpent=1500"}) {
        EXPECT_NE(o.Out.find(line), std::string::npos) << line << "\n" << o.Out;
    }
}

} // namespace
