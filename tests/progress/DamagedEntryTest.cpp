/*
 * Feeds damaged, odd and oversized texts to the loading of the progress record and checks three
 * promises: readable parts survive, the original text is copied to a key of its own, and a
 * migration does not run on a guess. A test first puts a text in the world's store and then
 * touches Progress, whose first access in a world reads the store and runs the set-up. The
 * expected values are therefore those after the set-up, not the raw result of parsing. Copies and
 * log lines are then looked up in the same world.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/xml/Xml.h"
#include "progress/DamagedEntry.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

using Game = Progress::Game;

const std::string GameKey = "Progress+Game+_game";
const std::string SettingsKey = "Progress+Settings+_settings";
constexpr std::size_t FiftyMegabytes = 50u * 1024 * 1024;

// A whole Game document: the name near the top, the level in the obscured field and its accessor, the language
// near the end.
std::string WholeDocument() {
    // The values differ from the defaults that the cases expect ("no_name_player", 1 and
    // "English"), so a kept value can be told from a lost one.
    Game g;
    g.UserName = "Kept";
    g.SetLevelValue(40);
    g.CurrentLanguage = "Korean";
    g.Achievements.resize(17);
    g.Achievements[4].Value = 999;
    return engine::xml::Serialize(g, {});
}

// Cuts the text the given number of characters after the first occurrence of the marker, which
// must be present. The marker "<UserName>Ke" with 0 extra ends the document in the middle of
// "Kept".
std::string CutAfter(const std::string& text, const std::string& marker, std::size_t extra) {
    return text.substr(0, text.find(marker) + marker.size() + extra);
}

struct DamageCase {
    const char* Name;
    std::string Text;
    bool Damaged;
    // What the load must keep; the rest is at its defaults.
    std::string UserName;
    int Level;
    std::string Language; // after the set-up

    // GoogleTest finds this function through the argument's type and prints the short name instead
    // of the raw bytes of the case.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.Name; }
};

std::vector<DamageCase> Cases() {
    const std::string whole = WholeDocument();
    std::string binary;
    // Because 167 is odd, i * 167 modulo 256 runs through all 256 byte values before repeating,
    // zero included, so the 4096 bytes hold each value 16 times.
    for (int i = 0; i < 4096; ++i) {
        binary.push_back(static_cast<char>((i * 167) & 0xFF));
    }
    // The name is never closed, so all fifty megabytes belong to an unfinished value and must be
    // dropped in favour of the default name.
    std::string bigName = "<Game><UserName>" + std::string(FiftyMegabytes, 'x');
    std::string bigValid = whole;
    // Here the large element is closed and merely unknown, so the document is whole and has to
    // load without being reported as damaged.
    bigValid.insert(bigValid.find("<UserName>"), "<Padding>" + std::string(FiftyMegabytes, 'p') + "</Padding>");
    // A value that is cut off or has the wrong type falls back to its default, while its
    // neighbours are kept. With the cut inside the name the level is still 40, as it stands
    // earlier in the text. Unknown or missing elements alone do not count as damage, but a wrong
    // root element does.
    return {
        {"TruncatedInsideAList", CutAfter(whole, "<Achievements>", 40), true, "Kept", 40, "English"},
        {"TruncatedRightAfterAnElement", CutAfter(whole, "</UserName>", 0), true, "Kept", 40, "English"},
        {"TruncatedInsideAValue", CutAfter(whole, "<UserName>Ke", 0), true, "no_name_player", 40, "English"},
        {"NotXml", "this is not a saved game", true, "no_name_player", 1, "English"},
        {"Binary", binary, true, "no_name_player", 1, "English"},
        {"Empty", "", true, "no_name_player", 1, "English"},
        {"WrongTypedValues",
         "<Game><UserName>Kept</UserName><SecureLevel><Key>x</Key></SecureLevel><LevelValue>forty</LevelValue>"
         "<Upgrades><int>1</int><int>many</int><int>3</int></Upgrades><CurrentLanguage>Korean</CurrentLanguage>"
         "<DonePrestige>maybe</DonePrestige></Game>",
         true, "Kept", 1, "Korean"},
        {"WrongRootElement", "<Settings><IsSound>false</IsSound></Settings>", true, "no_name_player", 1, "English"},
        {"FiftyMegabyteCutOffValue", bigName, true, "no_name_player", 1, "English"},
        {"FiftyMegabyteUnknownElement", bigValid, false, "Kept", 40, "Korean"},
        {"UnknownAndMissingElements",
         "<Game><Gone>1</Gone><UserName>Kept</UserName><LevelValue>40</LevelValue><Later><A/></Later></Game>", false,
         "Kept", 40, "English"},
    };
}

class DamagedEntryTest : public GameWorldFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    std::vector<std::string> BackupKeys() {
        std::vector<std::string> out;
        for (const std::string& key : Store().Keys()) {
            // Calling rfind with position 0 tests for a prefix without searching the rest of the
            // key.
            if (key.rfind(DamagedEntry::BackupPrefix(GameKey), 0) == 0) {
                out.push_back(key);
            }
        }
        return out;
    }
};

TEST_P(DamagedEntryTest, KeepsWhatCanBeReadAndTheOriginalText) {
    const DamageCase& c = GetParam();
    // The text has to be stored before Progress is first touched, since that access is what loads
    // it.
    Store().SetString(GameKey, c.Text);
    ASSERT_TRUE(Store().Flush());

    const Game& g = Progress::game();
    EXPECT_EQ(g.UserName, c.UserName);
    EXPECT_EQ(g.LevelValue(), c.Level);
    EXPECT_EQ(g.CurrentLanguage, c.Language);
    // The set-up ran all the same.
    EXPECT_EQ(g.Achievements.size(), 17u);
    EXPECT_EQ(g.Weapons.size(), 14u);
    EXPECT_EQ(g.Upgrades.size(), 51u);
    EXPECT_TRUE(Progress::settings().IsSetup);

    const std::vector<std::string> backups = BackupKeys();
    const std::vector<std::string> errors = LogLinesWith("[Progress] ERROR ");
    if (!c.Damaged) {
        EXPECT_TRUE(backups.empty());
        EXPECT_TRUE(errors.empty());
        return;
    }
    // Exactly one copy is expected, and its name can be predicted because the fixture's clock
    // starts at a known time and no frame has run.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0], GameKey + ".damaged-20261223T120000");
    // Committed before any save could replace the original.
    auto committed = Store().Committed().find(backups[0]);
    ASSERT_NE(committed, Store().Committed().end());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which can be fifty
    // megabytes long.
    EXPECT_TRUE(committed->second == c.Text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[Progress] ERROR " + GameKey, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(backups[0]), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 2000u) << "the log names the damage, it does not repeat the text";

    // After this save the game key holds the repaired record, so the copy is the one place where
    // the damaged text remains.
    Progress::Save();
    ASSERT_TRUE(Store().Flush());
    EXPECT_FALSE(Store().GetString(GameKey) == c.Text);
    EXPECT_TRUE(Store().GetString(backups[0]) == c.Text) << "the save leaves the copy alone";
}

INSTANTIATE_TEST_SUITE_P(StoredText, DamagedEntryTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.Name; });

class DamagedSettingsTest : public GameWorldFixture {};

TEST_F(DamagedSettingsTest, DamagedSettingsAreCopiedAsideToo) {
    // The text ends right after the 0 of IsVibration. That unfinished value is not applied, so the
    // setting stays at its default of true, while the completed IsSound is read as false.
    Store().SetString(SettingsKey, "<Settings><IsSound>false</IsSound><IsVibration>0");
    Progress::Instance();
    EXPECT_FALSE(Progress::settings().IsSound);
    EXPECT_TRUE(Progress::settings().IsVibration);
    EXPECT_TRUE(Progress::settings().IsSetup);
    EXPECT_TRUE(Store().HasKey(SettingsKey + ".damaged-20261223T120000"));
}

TEST_F(DamagedSettingsTest, CopiesNeverOverwriteEachOther) {
    const std::string first = GameKey + ".damaged-20261223T120000";
    // Takes the name that the next copy would get. No frame runs in this test, so the time stamp
    // stays the same and later copies need a numbered suffix, starting at -2.
    Store().SetString(first, "an older copy");
    engine::xml::ReadReport report;
    report.Error = "test";

    EXPECT_EQ(DamagedEntry::Keep(GetWorld(), GameKey, "damaged text", report), first + "-2");
    EXPECT_EQ(DamagedEntry::Keep(GetWorld(), GameKey, "other damage", report), first + "-3");
    EXPECT_EQ(Store().GetString(first), "an older copy");
    // The same text met again is not copied a second time.
    EXPECT_EQ(DamagedEntry::Keep(GetWorld(), GameKey, "damaged text", report), first + "-2");
    // The three keys are the older copy, -2 and -3; the repeated text added none, and the game key
    // itself was not stored.
    EXPECT_EQ(Store().Keys().size(), 3u);
    // Copies of one key are not taken for copies of another.
    EXPECT_EQ(DamagedEntry::Keep(GetWorld(), SettingsKey, "damaged text", report),
              SettingsKey + ".damaged-20261223T120000");
}

// The rebalance zeroes heroes beyond the 28th and caps gold; it must never run because a flag went unread.
class RebalanceOnDamageTest : public GameWorldFixture {};

TEST_F(RebalanceOnDamageTest, OnlyAWholeRecordThatLacksTheFlagIsMigrated) {
    // Money above the cap of 1e70 and non-zero levels in every slot make each effect of the
    // migration visible.
    Game old;
    old.SetMoneyValue(1e80);
    old.Upgrades.assign(51, 7);
    old.HeroSkillsBought.assign(50, 3);
    old.IsNewBalance = false;
    const std::string whole = engine::xml::Serialize(old, {});
    const std::string flag = "<IsNewBalance>false</IsNewBalance>";
    ASSERT_NE(whole.find(flag), std::string::npos);
    std::string withoutFlag = whole;
    // A flag missing from a whole document marks an old record, which must be migrated. A flag
    // missing because the text was cut says nothing, so that record must be left as it is.
    withoutFlag.erase(withoutFlag.find(flag), flag.size());
    std::string unreadableFlag = whole;
    unreadableFlag.replace(unreadableFlag.find(flag), flag.size(), "<IsNewBalance>maybe</IsNewBalance>");

    struct Case {
        const char* Name;
        std::string Text;
        bool Migrated;
    };
    const Case cases[] = {
        {"CutAfterTheHeroLevels", CutAfter(whole, "</Upgrades>", 0), false},
        {"FlagUnreadable", unreadableFlag, false},
        {"WholeWithoutTheFlag", withoutFlag, true},
        {"WholeWithTheFlagFalse", whole, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new world for each case makes Progress load again; within one world the record of the
        // previous case would still be in use.
        engine::World world;
        engine::WorldScope scope(world);
        world.Store().SetString(GameKey, c.Text);
        const Game& g = Progress::game();
        EXPECT_TRUE(g.IsNewBalance);
        ASSERT_EQ(g.Upgrades.size(), 51u);
        ASSERT_EQ(g.HeroSkillsBought.size(), 50u);
        EXPECT_EQ(g.Upgrades[40], c.Migrated ? 0 : 7);
        // Index 28 is the last hero level that the migration keeps, so it is 7 in every case.
        EXPECT_EQ(g.Upgrades[28], 7);
        EXPECT_EQ(g.HeroSkillsBought[30], c.Migrated ? 0 : 3);
        EXPECT_EQ(g.MoneyValue(), c.Migrated ? 1e70 : 1e80);
        // Saved with the flag set, so the next start does not migrate the copy either.
        Progress::Save();
        const std::string saved = world.Store().GetString(GameKey).value_or("");
        EXPECT_NE(saved.find("<IsNewBalance>true</IsNewBalance>"), std::string::npos);
    }
}

} // namespace
