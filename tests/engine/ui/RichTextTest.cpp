#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

using Span = RichText::Span;
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Gold{255, 215, 0, 255};
constexpr Color32 HalfBlue{0, 0, 255, 128};

TEST(RichTextTest, ColourTagsBecomeSpans) {
    struct Case {
        const char* text;
        std::vector<Span> expected;
    };
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"", {}},
        {"Gold <color=#FFD700>+100</color>!", {{"Gold ", std::nullopt}, {"+100", Gold}, {"!", std::nullopt}}},
        {"<COLOR=#ff0000>r</Color>", {{"r", Red}}},
        {"<color=\"#FF0000\">q</color>", {{"q", Red}}},
        {"<color=#0000FF80>a</color>", {{"a", HalfBlue}}},
        // Nested tags restore the outer colour when the inner one closes.
        {"<color=#FF0000>a<color=#FFD700>b</color>c</color>d",
         {{"a", Red}, {"b", Gold}, {"c", Red}, {"d", std::nullopt}}},
        // Left open: the colour runs to the end.
        {"x<color=#FF0000>open", {{"x", std::nullopt}, {"open", Red}}},
        // Unreadable colours and stray closers stay as text.
        {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", std::nullopt}}},
        {"<color=>e</color>", {{"<color=>e</color>", std::nullopt}}},
        {"a</color>b", {{"a</color>b", std::nullopt}}},
        {"<color=#FF0000", {{"<color=#FF0000", std::nullopt}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", std::nullopt}}},
        // Empty tagged parts leave nothing behind and neighbours of one colour merge.
        {"a<color=#FF0000></color>b", {{"ab", std::nullopt}}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", Red}}},
        {"日本<color=#FF0000>語</color>", {{"日本", std::nullopt}, {"語", Red}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RichText::Parse(c.text), c.expected);
    }
}

TEST(RichTextTest, StripAndResolve) {
    EXPECT_EQ(RichText::Strip("Level <color=#FFD700>25</color>"), "Level 25");
    auto runs = RichText::Resolve(RichText::Parse("a<color=#0000FF80>b</color>"), Color{1.0f, 1.0f, 1.0f, 0.5f});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Color, (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    EXPECT_FLOAT_EQ(runs[1].Color.B, 1.0f);
    EXPECT_FLOAT_EQ(runs[1].Color.R, 0.0f);
    EXPECT_FLOAT_EQ(runs[1].Color.A, 128.0f / 255.0f * 0.5f); // the tag's alpha times the graphic's
}

TEST(Utf8Test, SanitizeKeepsWellFormedTextOfOneLine) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"Hello", "Hello"},
        {"한국어 日本語", "한국어 日本語"},
        {"a\nb\tc\r", "abc"},
        {std::string("x\xFFy"), "xy"},       // a stray byte
        {std::string("\xE6\x97"), ""},       // a truncated sequence
        {std::string("\xC0\xAF"), ""},       // an overlong "/"
        {std::string("\xED\xA0\x80z"), "z"}, // a surrogate
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},    // a real replacement character stays
        {std::string("a\0b", 3), "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::SanitizeLine(c.in), c.out);
    }
    EXPECT_EQ(Utf8::CodePointCount("한국어"), 3u);
    EXPECT_EQ(Utf8::Truncate("日本語です", 2), "日本");
    EXPECT_EQ(Utf8::ByteOffset("aé日", 2), 3u);
}

} // namespace
