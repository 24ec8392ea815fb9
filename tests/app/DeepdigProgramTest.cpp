#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "src" / "app" / "deepdig";
}

class DeepdigProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Program())) {
            GTEST_SKIP() << "the deepdig program is not built here";
        }
        std::string pattern = (fs::temp_directory_path() / "deepdig-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!folder.empty()) {
            fs::remove_all(folder, ec);
        }
    }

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
        std::ofstream(in) << script;
        const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + Program().string() + "' " +
                                    arguments + " < '" + in.string() + "' > '" + outFile.string() + "' 2> '" +
                                    errFile.string() + "'";
        const int raw = std::system(command.c_str());
        Outcome o;
        o.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.Out = Read(outFile);
        o.Err = Read(errFile);
        return o;
    }
    Outcome Play(const std::string& script) {
        return Run("--headless --data-dir '" + (folder / "data").string() + "' --script -", script);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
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

    fs::path folder;
};

TEST_F(DeepdigProgramTest, AnHourOfPlaySurvivesQuittingAndStartingAgain) {
    const Outcome first = Play("seed 3\n"
                               "tutorial done\n"
                               "launch\n"
                               "wait 20\n"
                               "press ButtonUpgrades\n"
                               "press Apgreid_2/ButtonUpgrade\n"
                               "wait 3600\n"
                               "state LevelValue TopScoreValue MoneyValue Upgrades\n"
                               "quit\n");
    ASSERT_EQ(first.Status, 0) << first.Err;
    const auto played = Fields(first.Out);
    ASSERT_EQ(played.size(), 4u) << first.Out;
    EXPECT_GT(std::stoi(played.at("LevelValue")), 50);

    // A new process on the same folder finds the record as it was left.
    const Outcome second = Play("launch\nstate LevelValue TopScoreValue MoneyValue Upgrades\nquit\n");
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(Fields(second.Out), played);
    EXPECT_TRUE(fs::exists(folder / "data" / "progress.db"));
}

TEST_F(DeepdigProgramTest, AFailingLineIsNamedAndEndsTheRunWithStatusOne) {
    const Outcome o = Play("tutorial done\nlaunch\nwait 1\npress Canvas/NoSuchPanel\nprint HUD/TextLevel\n");
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("script line 4"), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("no object at Canvas/NoSuchPanel"), std::string::npos) << o.Err;
    EXPECT_EQ(o.Out.find("HUD/TextLevel"), std::string::npos);
}

TEST_F(DeepdigProgramTest, ASecondCopyOnTheSameProgressIsRefused) {
    fs::create_directories(folder / "data");
    std::string error;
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
    const Case cases[] = {
        {"--help", 0, "Usage: deepdig"},
        {"--version", 0, "deepdig 0."},
        {"--frobnicate", 2, "unknown option --frobnicate"},
        {"--window 12", 2, "--window takes"},
        {"--seed ten --headless --script -", 2, "--seed takes"},
        {"--headless", 2, "--headless needs --script"},
        {"--config '" + badConfig.string() + "' --headless --script -", 2, "base_url must be an http"},
        {"--config '" + brokenConfig.string() + "' --headless --script -", 2, "broken.toml:1:"},
        {"--config '" + (folder / "missing.toml").string() + "' --headless --script -", 2, "cannot be read"},
        {"--config '" + goodConfig.string() + "' --headless --data-dir '" + (folder / "d").string() + "' --script -", 0,
         "unknown section [extra]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const Outcome o = Run(c.Arguments);
        EXPECT_EQ(o.Status, c.Status) << o.Err;
        EXPECT_NE((o.Out + o.Err).find(c.Says), std::string::npos) << o.Out << o.Err;
    }
}

TEST_F(DeepdigProgramTest, AScriptCanTakeAScreenshot) {
    const fs::path shot = folder / "shot.png";
    const Outcome o = Play("tutorial done\nlaunch\nwait 1\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(o.Status, 0) << o.Err;
    std::ifstream png(shot, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

} // namespace
