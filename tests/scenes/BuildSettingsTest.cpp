/*
 * Checks how TOML text becomes a BuildSettings, and what happens to text that is wrong or not
 * understood. Most tests call Parse on a string with an invented file name, then look at the
 * settings, the error and the warnings it leaves behind. ApplyEnvironment is a separate step that
 * comes after reading, since it replaces the write key a file may have set. One test loads the
 * project's own file and compares it with the built-in defaults, so the two have to be changed
 * together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scenes/BuildSettings.h"

namespace {

TEST(BuildSettings, AFullFileSetsEveryValue) {
    const std::string text = "[links]\n"
                             "privacy_policy = \"https://a.example/privacy\"\n"
                             "store_page = \"https://a.example/store\"\n"
                             "community_invite = \"\"\n"
                             "[leaderboard]\n"
                             "base_url = \"http://10.0.0.1:9000/leaderboard\"\n"
                             "write_key = \"from-the-file\"\n"
                             "[analytics]\nurl = \"\"\n"
                             "[time]\nserver_url = \"https://time.example/\"\n"
                             "[network]\nconnect_timeout_seconds = 2.5\ntotal_timeout_seconds = 7\n"
                             "[events]\nnew_year = true\n";
    BuildSettings s;
    std::string error;
    std::string warnings;
    // The warnings argument is optional; the tests that look only for errors leave it out.
    ASSERT_TRUE(BuildSettings::Parse(text, "t.toml", s, error, &warnings)) << error;
    // The keys above are ones the reader knows, so a warning here means that it no longer
    // recognises one of them.
    EXPECT_TRUE(warnings.empty()) << warnings;
    EXPECT_EQ(s.Links.PrivacyPolicyUrl, "https://a.example/privacy");
    EXPECT_EQ(s.Links.StorePageUrl, "https://a.example/store");
    EXPECT_EQ(s.Links.CommunityInviteUrl, "");
    // Request paths are relative to the base, so it always ends with a slash.
    EXPECT_EQ(s.Online.LeaderboardBaseUrl, "http://10.0.0.1:9000/leaderboard/");
    EXPECT_EQ(s.Online.LeaderboardWriteKey, "from-the-file");
    EXPECT_EQ(s.Online.AnalyticsUrl, "");
    EXPECT_EQ(s.Online.TimeServerUrl, "https://time.example/");
    EXPECT_EQ(s.Online.ConnectTimeoutSeconds, 2.5);
    // A whole number is accepted for a time limit: 7 in the file reads as 7.0. Both limits are
    // exact in binary, so plain equality is enough.
    EXPECT_EQ(s.Online.TotalTimeoutSeconds, 7.0);
    EXPECT_TRUE(s.Seasonal.NewYearEnabled);
    // The New Year stays off unless a file turns it on.
    EXPECT_FALSE(BuildSettings{}.Seasonal.NewYearEnabled);
}

TEST(BuildSettings, BadFilesAreRefusedWithTheirPlaceAndChangeNothing) {
    struct Case {
        const char* Text;
        // Broken syntax is reported by file and line, as in "t.toml:1:", while a value of the
        // wrong kind is reported by its key.
        const char* Says;
    };
    const Case cases[] = {
        {"[links\n", "t.toml:1:"},
        {"[links]\nstore_page = 3\n", "[links] store_page must be a string"},
        {"[links]\nstore_page = \"javascript:alert(1)\"\n", "[links] store_page must be an http"},
        {"[leaderboard]\nbase_url = \"\"\n", "[leaderboard] base_url must be an http"},
        {"[network]\ntotal_timeout_seconds = -1\n", "total_timeout_seconds must be a number"},
        {"[network]\nconnect_timeout_seconds = \"soon\"\n", "connect_timeout_seconds must be a number"},
        {"[events]\nnew_year = \"yes\"\n", "[events] new_year must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        BuildSettings s;
        // Set beforehand to show that a refused text leaves the settings alone, even when
        // store_page is the very key that was refused.
        s.Links.StorePageUrl = "https://kept.example/";
        std::string error;
        EXPECT_FALSE(BuildSettings::Parse(c.Text, "t.toml", s, error));
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
        EXPECT_EQ(s.Links.StorePageUrl, "https://kept.example/");
    }
}

TEST(BuildSettings, UnknownKeysAreReportedAndTheEnvironmentKeyWins) {
    BuildSettings s;
    std::string error;
    std::string warnings;
    // Unknown sections and keys give warnings and no error, so a file with names this build does
    // not know still loads.
    ASSERT_TRUE(BuildSettings::Parse("[links]\nshop = \"x\"\n[sound]\nvolume = 3\n", "t.toml", s, error, &warnings));
    EXPECT_NE(warnings.find("unknown key shop in [links]"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("unknown section [sound]"), std::string::npos) << warnings;
    // The text does not mention this key, so it keeps the value a fresh OnlineSettings has.
    EXPECT_EQ(s.Online.LeaderboardBaseUrl, OnlineSettings{}.LeaderboardBaseUrl);

    s.Online.LeaderboardWriteKey = "from-the-file";
    // The last argument lets setenv replace a value that is already there. The variable is removed
    // right after its one use, so that later tests in this process do not pick it up.
    setenv(BuildSettings::WriteKeyVariable, "from-the-environment", 1);
    s.ApplyEnvironment();
    unsetenv(BuildSettings::WriteKeyVariable);
    EXPECT_EQ(s.Online.LeaderboardWriteKey, "from-the-environment");
}

TEST(BuildSettings, TheShippedFileReadsCleanly) {
    BuildSettings s;
    std::string error;
    std::string warnings;
    // The sources are compiled by absolute path, so the project folder is three levels up from this file.
    const auto file =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "config" / "deepdig.toml";
    ASSERT_TRUE(BuildSettings::Load(file.string(), s, error, &warnings)) << error;
    EXPECT_TRUE(warnings.empty()) << warnings;
    EXPECT_TRUE(s.Online.LeaderboardWriteKey.empty()) << "no secret ships in the file";
    EXPECT_FALSE(s.Links.PrivacyPolicyUrl.empty());

    // The file shows the values the game uses without it.
    const BuildSettings defaults;
    // Changing a default in the code without the file, or the file without the code, fails one of
    // these lines.
    EXPECT_EQ(s.Links.PrivacyPolicyUrl, defaults.Links.PrivacyPolicyUrl);
    EXPECT_EQ(s.Links.StorePageUrl, defaults.Links.StorePageUrl);
    EXPECT_EQ(s.Links.CommunityInviteUrl, defaults.Links.CommunityInviteUrl);
    EXPECT_EQ(s.Online.LeaderboardBaseUrl, defaults.Online.LeaderboardBaseUrl);
    EXPECT_EQ(s.Online.AnalyticsUrl, defaults.Online.AnalyticsUrl);
    EXPECT_EQ(s.Online.TimeServerUrl, defaults.Online.TimeServerUrl);
    EXPECT_EQ(s.Online.ConnectTimeoutSeconds, defaults.Online.ConnectTimeoutSeconds);
    EXPECT_EQ(s.Online.TotalTimeoutSeconds, defaults.Online.TotalTimeoutSeconds);
    EXPECT_EQ(s.FrameCap, defaults.FrameCap);
}

TEST(BuildSettings, TheFrameCapIsAWholeNumberOfFramesInRange) {
    struct Case {
        const char* Text;
        bool Ok;
        // The cap expected afterwards: the file's number when it is accepted, otherwise 60, the
        // default that a refused text must leave in place.
        int Cap;
    };
    // 240 is the top of the range and 9 lies just under the bottom. 30.5 and the quoted "30" are
    // not whole numbers, and the last value is far beyond what a 32-bit int can hold.
    const Case cases[] = {
        {"[display]\nframe_cap = 30\n", true, 30},
        {"[display]\nframe_cap = 240\n", true, 240},
        {"[display]\nframe_cap = 0\n", false, 60},
        {"[display]\nframe_cap = 9\n", false, 60},
        {"[display]\nframe_cap = 30.5\n", false, 60},
        {"[display]\nframe_cap = \"30\"\n", false, 60},
        {"[display]\nframe_cap = 100000000000\n", false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        BuildSettings s;
        std::string error;
        EXPECT_EQ(BuildSettings::Parse(c.Text, "t.toml", s, error), c.Ok) << error;
        EXPECT_EQ(s.FrameCap, c.Cap);
        if (!c.Ok) {
            // Wrong type, fraction and out of range share this one message.
            EXPECT_NE(error.find("[display] frame_cap must be a whole number from 10 to 240"), std::string::npos)
                << error;
        }
    }
}

} // namespace
