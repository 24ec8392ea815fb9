/*
 * Checks three text helpers through tables of inputs and expected results: culture lookup by name,
 * percent encoding in both directions, and HTML colour parsing. Each table loop streams the input
 * into its assertions, so a failure names the entry that caused it. Refused input shows up as an
 * empty optional in the decoder and the colour parser, while an unknown culture name falls back to
 * a culture with an empty name and a point.
 */
#include <gtest/gtest.h>

#include "engine/text/Culture.h"
#include "engine/text/HtmlColor.h"
#include "engine/text/PercentEncoding.h"

using namespace engine;

TEST(Culture, DecimalSeparatorFromTheName) {
    struct Case {
        const char* Name;
        char Separator;
        const char* CultureName;
    };
    // Case does not matter in the lookup, yet the name comes back as spelled ("RU-ru"), less any
    // encoding suffix. A region can override its language: "de" takes a comma, "de-CH" a point.
    const Case cases[] = {
        {"de-DE", ',', "de-DE"}, {"de", ',', "de"},       {"fr_FR.UTF-8", ',', "fr_FR"},
        {"pt-BR", ',', "pt-BR"}, {"RU-ru", ',', "RU-ru"}, {"tr-TR", ',', "tr-TR"},
        {"en-US", '.', "en-US"}, {"ja-JP", '.', "ja-JP"}, {"ko-KR", '.', "ko-KR"},
        {"es-MX", '.', "es-MX"}, {"de-CH", '.', "de-CH"}, {"", '.', ""},
        {"C", '.', ""},          {"xx-YY", '.', ""},      {"d", '.', ""},
    };
    for (const Case& c : cases) {
        Culture culture = Culture::FromName(c.Name);
        EXPECT_EQ(culture.DecimalSeparator, c.Separator) << c.Name;
        EXPECT_EQ(culture.Name, c.CultureName) << c.Name;
    }
    EXPECT_EQ(Culture::Invariant().DecimalSeparator, '.');
    EXPECT_EQ(Culture::Invariant().GroupSeparator, ",");
    EXPECT_EQ(Culture::FromName("de-DE").GroupSeparator, ".");
}

TEST(PercentEncoding, EncodesAllButUnreservedAndDecodesBack) {
    const std::string text = "a b&c=d/\xC3\xA9~_-.+%";
    const std::string encoded = PercentEncode(text);
    EXPECT_EQ(encoded, "a%20b%26c%3Dd%2F%C3%A9~_-.%2B%25");
    EXPECT_EQ(PercentDecode(encoded), text);
    EXPECT_EQ(PercentDecode("%2f%2F+x"), "//+x");
    // The explicit length is needed, since a zero byte would otherwise end the string before the
    // first character.
    EXPECT_EQ(PercentEncode(std::string("\0\xFF", 2)), "%00%FF");
    for (const char* bad : {"%", "%2", "abc%", "%G0", "%0G", "%%41"}) {
        EXPECT_FALSE(PercentDecode(bad).has_value()) << bad;
    }
}

TEST(HtmlColor, ParsesCodesAndNames) {
    struct Case {
        const char* Text;
        Color32 Value;
    };
    // A short code doubles each digit, so the 8 in "#f80" becomes 0x88, which is 136.
    const Case cases[] = {
        {"#FFF", {255, 255, 255, 255}},  {"#f80", {255, 136, 0, 255}},    {"#1234", {0x11, 0x22, 0x33, 0x44}},
        {"#ff8000", {255, 128, 0, 255}}, {"#FfAa00", {255, 170, 0, 255}}, {"#11223344", {0x11, 0x22, 0x33, 0x44}},
        {"red", {255, 0, 0, 255}},       {"Yellow", {255, 255, 0, 255}},  {"WHITE", {255, 255, 255, 255}},
        {"black", {0, 0, 0, 255}},       {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        std::optional<Color32> color = ParseHtmlColor(c.Text);
        ASSERT_TRUE(color.has_value()) << c.Text;
        EXPECT_EQ(*color, c.Value) << c.Text;
    }
    for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#GGGGGG", "FFFFFF", "redd", " #FFF", "#FFF "}) {
        EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
    }
}
