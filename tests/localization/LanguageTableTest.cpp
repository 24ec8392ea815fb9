#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "localization/Language.h"
#include "localization/LanguageData.h"
#include "localization/LanguageTable.h"

TEST(LanguageTableTest, ReadsKeysAndTextsAndReportsTheLinesItCannotRead) {
    const LanguageTable table = LanguageTable::Parse("\xEF\xBB\xBF"
                                                     "# a comment\n"
                                                     "a.one = One\r\n"
                                                     "\n"
                                                     "  a.two=Two = 2  \n"
                                                     "no equals sign\n"
                                                     " = no key\n"
                                                     "a.one = again\n"
                                                     "a.lines = first\\nsecond \\\\n\n"
                                                     "a.empty =");
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"a.one", "a.two", "a.lines", "a.empty"}));
    EXPECT_EQ(table.Find("a.one").value(), "One");
    EXPECT_EQ(table.Find("a.two").value(), "Two = 2");
    EXPECT_EQ(table.Find("a.lines").value(), "first\nsecond \\n");
    EXPECT_EQ(table.Find("a.empty").value(), "");
    EXPECT_FALSE(table.Find("a.three"));
    ASSERT_EQ(table.Problems().size(), 3u);
    EXPECT_EQ(table.Problems()[0].Line, 5);
    EXPECT_EQ(table.Problems()[1].Line, 6);
    EXPECT_EQ(table.Problems()[2].Line, 7);
}

TEST(LanguageTableTest, BinaryOrEmptyTextGivesNoKeysAndNoCrash) {
    EXPECT_TRUE(LanguageTable::Parse("").Keys().empty());
    const std::string junk("\0\xff\xfe=\n==\n\x80", 9);
    EXPECT_NO_THROW(LanguageTable::Parse(junk));
}

TEST(LanguageTableTest, AnyNameADeviceOrPlayerGivesReadsAsOneOfTheThreeLanguages) {
    struct Case {
        const char* Name;
        Language Expected;
    };
    for (const Case& c : {Case{"English", Language::English}, Case{"Japanese", Language::Japanese},
                          Case{"korean", Language::Korean}, Case{"ja", Language::Japanese},
                          Case{"ja_JP.UTF-8", Language::Japanese}, Case{"ko-KR", Language::Korean},
                          Case{"日本語", Language::Japanese}, Case{"한국어", Language::Korean},
                          Case{"French", Language::English}, Case{"NONE", Language::English},
                          Case{"", Language::English}, Case{"jap", Language::English}}) {
        EXPECT_EQ(LanguageNames::Parse(c.Name), c.Expected) << c.Name;
    }
}

namespace {

std::set<std::string> Placeholders(std::string_view text) {
    static const std::regex item(R"(\{[0-9]+(:[^}]*)?\})");
    std::set<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), item); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

} // namespace

// The shipped tables: every line reads, every translated key is an English key, and a translation keeps every
// placeholder of the English text.
TEST(LanguageTableTest, TheShippedTablesAgreeWithTheEnglishOne) {
    const LanguageTable english = LanguageTable::Parse(LanguageData::Text(Language::English));
    EXPECT_TRUE(english.Problems().empty());
    EXPECT_FALSE(english.Keys().empty());
    for (Language language : {Language::Japanese, Language::Korean}) {
        const LanguageTable table = LanguageTable::Parse(LanguageData::Text(language));
        EXPECT_TRUE(table.Problems().empty()) << LanguageNames::Name(language);
        for (const std::string& key : table.Keys()) {
            auto source = english.Find(key);
            ASSERT_TRUE(source) << LanguageNames::Name(language) << " has a key English lacks: " << key;
            EXPECT_EQ(Placeholders(*table.Find(key)), Placeholders(*source)) << LanguageNames::Name(language) << " "
                                                                             << key;
        }
    }
}
