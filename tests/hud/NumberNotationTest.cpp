/*
 * Pins down how numbers become short text: the suffix table, the two notations, the decimal
 * separator and where the choice of notation is kept. The formatters are static, yet they depend
 * on the current world, which supplies both the culture (through its platform) and the notation. A
 * test therefore opens a WorldScope before it formats, and changing that world's platform or state
 * changes the text of later calls.
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "common/NotationState.h"
#include "hud/UI.h"

namespace {

class NumberNotation : public ::testing::Test {
protected:
    // Replaces the world's whole platform. It may be called again within a test, since the next
    // format call follows the new culture.
    void UseCulture(const char* name) {
        auto platform = std::make_unique<engine::HeadlessPlatform>();
        platform->SetCultureName(name);
        world.SetPlatform(std::move(platform));
    }

    engine::World world;
    // Declared after the world so that it is destroyed first: the scope must not outlive the world
    // it refers to.
    engine::WorldScope scope{world};
};

struct Case {
    double Value;
    const char* Text;
};

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Max = std::numeric_limits<double>::max();

} // namespace

TEST(Multipliers, TableOfSuffixes) {
    const std::vector<std::string>& m = UI::Multipliers();
    // An empty suffix, K, M, B and T make 5, then aa to hz add 8 x 26 = 208, 213 in all. A letter
    // pair sits at 5 + 26 x first + second, counting from a = 0: "dt" is 5 + 78 + 19 = 102.
    ASSERT_EQ(m.size(), 213u);
    struct Row {
        std::size_t Index;
        const char* Suffix;
    };
    const Row rows[] = {{0, ""},    {1, "K"},   {2, "M"},   {3, "B"},   {4, "T"},    {5, "aa"},   {6, "ab"},
                        {30, "az"}, {31, "ba"}, {56, "bz"}, {57, "ca"}, {102, "dt"}, {187, "ha"}, {212, "hz"}};
    for (const Row& row : rows) {
        EXPECT_EQ(m[row.Index], row.Suffix) << row.Index;
    }
    // The same address both times: callers share one table, so the reference may be held.
    EXPECT_EQ(&m, &UI::Multipliers());
}

TEST_F(NumberNotation, LetterNotation) {
    // The suffix index is the power of 1000: 1e306 is 1000^102, hence "dt", and the largest
    // double, about 1.7977e308, is 179.77 of those. Below 1000 the fraction is cut off, not
    // rounded.
    const Case cases[] = {
        {0, "0"},
        {0.99, "0"},
        {999.99, "999"},
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1125, "1.13K"}, // 1.125 exactly: half away from zero, where printf would give 1.12
        {2675, "2.67K"}, // 2.675 is really 2.67499999…
        {123456, "123.46K"},
        {999999, "1000.00K"}, // the mantissa is rounded after the suffix is chosen
        {1e6, "1.00M"},
        {1234567, "1.23M"},
        {1e9, "1.00B"},
        {1e12, "1.00T"},
        {1e15, "1.00aa"},
        {4.56e17, "456.00aa"},
        {1e90, "1.00az"},
        {1e93, "1.00ba"},
        {1e306, "1.00dt"},
        {Max, "179.77dt"},
        {-5.7, "-5"}, // below 1000: the integer part
        {-0.5, "0"},
        {Inf, "\xE2\x88\x9E"},
        {-Inf, "-\xE2\x88\x9E"},
        {NaN, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::FormatNumberSimple(c.Value), c.Text) << c.Value;
    }
    // Negative numbers get no suffix however large: a minus sign and 301 digits. The 5 appears
    // because the double nearest to 1e300 is not exactly 1e300.
    std::string hugeNegative = UI::FormatNumberSimple(-1e300);
    EXPECT_EQ(hugeNegative.size(), 302u);
    EXPECT_EQ(hugeNegative.substr(0, 19), "-100000000000000005");
}

TEST_F(NumberNotation, ScientificNotation) {
    // Thousands keep their K; the exponent takes over from 1e6. It need not be a multiple of
    // three, as 1.80e308 shows.
    const Case cases[] = {
        {0, "0"},
        {999.99, "999"},
        {1000, "1.00K"},
        {123456, "123.46K"},
        {999999, "1000.00K"},
        {1e6, "1.00e6"},
        {1234567, "1.23e6"},
        {9999999, "10.00e6"}, // rounded after the exponent is chosen
        {4.56e15, "4.56e15"},
        {1e93, "1.00e93"},
        {Max, "1.80e308"},
        {-12.9, "-12"},
        {Inf, "\xE2\x88\x9E"},
        {-Inf, "-\xE2\x88\x9E"},
        {NaN, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::FormatNumberScientific(c.Value), c.Text) << c.Value;
    }
}

TEST_F(NumberNotation, CommaCultureWritesADecimalComma) {
    UseCulture("de-DE");
    EXPECT_EQ(UI::FormatNumberSimple(1234), "1,23K");
    EXPECT_EQ(UI::FormatNumberScientific(1234567), "1,23e6");
    EXPECT_EQ(UI::FormatNumberSimple(999.99), "999");
    UseCulture("en-US");
    EXPECT_EQ(UI::FormatNumberSimple(1234), "1.23K");
}

TEST_F(NumberNotation, TheNotationInUseDecidesAndTheArgumentIsIgnored) {
    EXPECT_EQ(UI::CurrentNotation(), UI::Notation::Simple);
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23M");
    UI::SetCurrentNotation(UI::Notation::Scientific);
    EXPECT_EQ(world.State<NotationState>().Current, UI::Notation::Scientific);
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Simple), "1.23e6");
    // Below a million both notations write the same text, so this holds whichever is in use.
    EXPECT_EQ(UI::FormatNumber(123456, UI::Notation::Simple), "123.46K");
    UI::SetCurrentNotation(UI::Notation::Simple);
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23M");
}

TEST(NumberNotationWorlds, EachWorldHasItsOwnNotation) {
    engine::World first;
    engine::WorldScope firstScope(first);
    UI::SetCurrentNotation(UI::Notation::Scientific);
    {
        // While the inner scope lives, the second world is current and still has its default
        // notation; when the block ends, the first world is current again with its own choice.
        engine::World second;
        engine::WorldScope secondScope(second);
        EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23M");
    }
    EXPECT_EQ(UI::FormatNumber(1234567, UI::Notation::Scientific), "1.23e6");
}
