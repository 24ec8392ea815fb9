/*
 * Tests how TextLayout breaks runs of text into lines, aligns and truncates them and places the
 * caret, and which entry LruCache drops when full. The layout tests pass Measure in place of a
 * real font, so widths are multiples of ten, and take their parameters from Box. Lines reduces a
 * result to its text where positions and colours don't matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/LruCache.h"
#include "engine/sdl/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

// Every code point is 10 wide: easy to reason about.
float Measure(std::string_view s) {
    // Counts code points, not bytes: 日 takes three bytes in UTF-8 but is 10 wide like a Latin
    // letter.
    return 10.0f * static_cast<float>(Utf8::CodePointCount(s));
}

std::vector<std::string> Lines(const TextLayout::Result& r) {
    std::vector<std::string> out;
    for (const auto& line : r.Lines) {
        std::string s;
        for (const auto& seg : line.Segments) {
            s += seg.Text;
        }
        out.push_back(s);
    }
    return out;
}

// The default height has room for 50 lines of 20, so a vertical limit matters just where a test
// sets its own height.
TextLayout::Params Box(float w, float h = 1000.0f) {
    TextLayout::Params p;
    p.BoxWidth = w;
    p.BoxHeight = h;
    p.LineHeight = 20.0f;
    p.Alignment = TextAlignment::UpperLeft;
    return p;
}

TEST(TextLayoutTest, BreaksLinesWhereTheScriptAllows) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Text that fills the box exactly still fits: "Dig deeper" is 100 wide in 100. Spaces at a
    // break are dropped, a word wider than the box is cut, and empty text still gives one line. In
    // the 。 case う moves down as well, although three characters would have fitted.
    const Case cases[] = {
        {"Dig deeper now", 100, {"Dig deeper", "now"}},
        {"Dig deeper now", 1000, {"Dig deeper now"}},
        {"one\ntwo", 1000, {"one", "two"}},
        {"Supercalifragilistic", 80, {"Supercal", "ifragili", "stic"}},
        {"日本語のテキストです", 40, {"日本語の", "テキスト", "です"}},
        // A closing mark never starts a line.
        {"あいう。えお", 30, {"あい", "う。え", "お"}},
        {"한국어 텍스트 표시", 70, {"한국어 텍스트", "표시"}},
        {"a  b", 20, {"a", "b"}},
        {"", 100, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = TextLayout::Layout({TextRun{c.text, Color::White()}}, Box(c.width), Measure);
        EXPECT_EQ(Lines(r), c.lines);
    }
    TextLayout::Params overflow = Box(30);
    overflow.HorizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lines(TextLayout::Layout({TextRun{"long words stay", Color::White()}}, overflow, Measure)),
              (std::vector<std::string>{"long words stay"}));
}

TEST(TextLayoutTest, RunsKeepTheirColoursAcrossLinesAndLinesAreAligned) {
    const Color gold{1.0f, 0.84f, 0.0f, 1.0f};
    std::vector<TextRun> runs{{"Gold ", Color::White()}, {"+100 now", gold}};
    TextLayout::Params p = Box(100, 100);
    p.Alignment = TextAlignment::MiddleCenter;
    auto r = TextLayout::Layout(runs, p, Measure);
    ASSERT_EQ(r.Lines.size(), 2u);
    // The whole text is 130 wide in 100, so the break falls inside the gold run and splits it over
    // both lines.
    ASSERT_EQ(r.Lines[0].Segments.size(), 2u);
    EXPECT_EQ(r.Lines[0].Segments[1].Text, "+100");
    EXPECT_EQ(r.Lines[0].Segments[1].Color, gold);
    EXPECT_EQ(r.Lines[1].Segments[0].Text, "now");
    EXPECT_EQ(r.Lines[1].Segments[0].Color, gold);
    // "Gold +100" is 90 wide in a 100 box: 5 on each side; two lines of 20 in 100 start at 30.
    EXPECT_FLOAT_EQ(r.Lines[0].Segments[0].X, 5.0f);
    // The space after "Gold" counts towards the width: 5 + 50.
    EXPECT_FLOAT_EQ(r.Lines[0].Segments[1].X, 55.0f);
    EXPECT_FLOAT_EQ(r.Lines[0].Y, 30.0f);
    EXPECT_FLOAT_EQ(r.Lines[1].Segments[0].X, 35.0f);

    // Two pairs of letters need 50 and the box has 40, so each pair takes a line. Four lines would
    // be 80 high; 45 has room for two.
    TextLayout::Params truncated = Box(40, 45);
    truncated.VerticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(Lines(TextLayout::Layout({TextRun{"aa bb cc dd", Color::White()}}, truncated, Measure)).size(), 2u);
    truncated.BoxHeight = 5; // too short for one line: the first still shows
    EXPECT_EQ(Lines(TextLayout::Layout({TextRun{"aa bb", Color::White()}}, truncated, Measure)).size(), 1u);
}

TEST(TextLayoutTest, CaretPositions) {
    TextLayout::Params p = Box(40);
    auto r = TextLayout::Layout({TextRun{"ab cd", Color::White()}}, p, Measure);
    struct Case {
        std::size_t offset;
        std::size_t line;
        float x;
    };
    // The text breaks into "ab" and "cd", and offsets still count the space between them: 3 is the
    // start of "cd" and 5 its end, 20 along.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 10}, Case{3, 1, 0}, Case{5, 1, 20}}) {
        // Starting values that no case expects, so a call that returned true without setting them
        // would fail.
        std::size_t line = 99;
        float x = -1;
        ASSERT_TRUE(TextLayout::CaretPosition(r, c.offset, Measure, line, x));
        EXPECT_EQ(line, c.line) << c.offset;
        EXPECT_FLOAT_EQ(x, c.x) << c.offset;
    }
    p.Alignment = TextAlignment::MiddleCenter;
    auto empty = TextLayout::Layout({}, p, Measure);
    std::size_t line = 0;
    float x = 0;
    ASSERT_TRUE(TextLayout::CaretPosition(empty, 0, Measure, line, x));
    EXPECT_FLOAT_EQ(x, 20.0f); // the middle of an empty centred field
}

TEST(LruCacheTest, DropsTheLeastRecentlyUsedBeyondItsCapacity) {
    LruCache<std::string, int> cache(2);
    cache.Put("a", 1);
    cache.Put("b", 2);
    ASSERT_NE(cache.Get("a"), nullptr); // a is now the most recent
    // A third key exceeds the capacity of 2, and "b" has to go because reading "a" left it the
    // older one.
    cache.Put("c", 3);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_FALSE(cache.Contains("b"));
    EXPECT_EQ(*cache.Get("a"), 1);
    cache.Put("a", 10); // replacing does not grow it
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(*cache.Get("a"), 10);
    EXPECT_EQ(*cache.Get("c"), 3);
}

} // namespace
