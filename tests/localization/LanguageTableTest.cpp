/*
 * Checks how language text is read into tables, how free-form names become one of three languages,
 * and whether the shipped translations match the English table. The parsing tests feed
 * hand-written text to LanguageTable::Parse and look at the keys, texts and problem lines it
 * leaves. The shipped tables go through the same parser, after which two helpers reduce each text
 * to its placeholders and its tags, so that texts in different languages can be compared. The last
 * test tries those helpers on texts known to differ.
 */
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
    // Keys come out in the order they first appear, and the second a.one adds nothing. The leading
    // byte order mark has to be dropped, or the first line would not start with # and would not
    // count as a comment.
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"a.one", "a.two", "a.lines", "a.empty"}));
    EXPECT_EQ(table.Find("a.one").value(), "One");
    // The line splits at its first equals sign and both halves are trimmed, so a later equals sign
    // belongs to the text.
    EXPECT_EQ(table.Find("a.two").value(), "Two = 2");
    // Escapes are read from left to right: backslash-n becomes a line break, while a doubled
    // backslash becomes one backslash and leaves the n after it alone.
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
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and be empty.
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
        // Case does not matter, and a region suffix after the language code is ignored. A partial
        // name such as "jap" is not a match and falls back to English.
        EXPECT_EQ(LanguageNames::Parse(c.Name), c.Expected) << c.Name;
    }
}

namespace {

// A set ignores order and repeats, since a translation may move or reuse a placeholder. The format
// stays part of the entry, so {1:D2} and {1} differ.
std::set<std::string> Placeholders(std::string_view text) {
    static const std::regex item(R"(\{[0-9]+(:[^}]*)?\})");
    std::set<std::string> found;
    // The regex iterators point into this string, so it has to outlive the loop.
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), item); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Rich-text tags with how often each appears, so a dropped closing tag is seen.
std::multiset<std::string> Tags(std::string_view text) {
    static const std::regex item(R"(<[^<>]*>)");
    std::multiset<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), item); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

} // namespace

// The shipped tables: every line reads, each language has exactly the English keys (a key missing from a
// translation would show English on that screen), and a translation keeps every placeholder and colour tag.
TEST(LanguageTableTest, TheShippedTablesAgreeWithTheEnglishOne) {
    const LanguageTable english = LanguageTable::Parse(LanguageData::Text(Language::English));
    EXPECT_TRUE(english.Problems().empty());
    EXPECT_FALSE(english.Keys().empty());
    for (Language language : {Language::Japanese, Language::Korean}) {
        const std::string name(LanguageNames::Name(language));
        const LanguageTable table = LanguageTable::Parse(LanguageData::Text(language));
        EXPECT_TRUE(table.Problems().empty()) << name;
        for (const std::string& key : table.Keys()) {
            EXPECT_TRUE(english.Find(key)) << name << " has a key English lacks: " << key;
        }
        for (const std::string& key : english.Keys()) {
            const auto text = table.Find(key);
            if (!text) {
                ADD_FAILURE() << name << " lacks the key " << key;
                // A missing key has no text to compare, and reading the empty optional below would
                // be undefined.
                continue;
            }
            const std::string source(*english.Find(key));
            EXPECT_EQ(Placeholders(*text), Placeholders(source)) << name << " " << key;
            EXPECT_EQ(Tags(*text), Tags(source)) << name << " " << key;
            // An empty translation is accepted only where the English text is empty as well.
            EXPECT_FALSE(text->empty() && !source.empty()) << name << " leaves " << key << " empty";
        }
    }
}

TEST(LanguageTableTest, TheCheckSeesAMissingPlaceholderOrTag) {
    EXPECT_NE(Placeholders("{0} gold {1:D2}"), Placeholders("{0} ゴールド"));
    EXPECT_EQ(Placeholders("{1:D2} と {0}"), Placeholders("{0} and {1:D2}"));
    EXPECT_NE(Tags("<color=#FFE900>{0}</color>"), Tags("<color=#FFFFFF>{0}</color>"));
    // Both sides hold the same opening tag; they differ because one has two entries and the other
    // one.
    EXPECT_NE(Tags("<color=#FFE900>{0}</color>"), Tags("<color=#FFE900>{0}"));
}
