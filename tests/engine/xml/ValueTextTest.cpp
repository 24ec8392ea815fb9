/*
 * Pins down the text form of numbers, booleans and escaped strings in XML. Formatting has to
 * produce the shortest text that reads back to the same value, and parsing has to accept the usual
 * spellings and refuse everything else. The parsers return whether the text was readable and hand
 * the value back through a reference, which a refused number must leave untouched. The tests
 * therefore fill that variable with a known value before each refusal they check this way.
 */
#include "engine/xml/ValueText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace engine::xml;

// Large values switch to an exponent once plain digits would need padding zeros: 1e16 becomes
// "1E+16", while 12345678901234568 is just as long but has all its digits significant and stays
// plain. Small ones switch between 0.0001 and 1.5e-5. The exponent has a sign and at least two
// digits.
TEST(ValueText, DoublesAreWrittenInTheShortestRoundTripForm) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double Value;
        const char* Text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {100, "100"},
        {123.20000100135803, "123.20000100135803"},
        {1e70, "1E+70"},
        {1.5e-5, "1.5E-05"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e16, "1E+16"},
        {12345678901234568.0, "12345678901234568"},
        {1e17, "1E+17"},
        {12345678901234567890.0, "1.2345678901234567E+19"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {1e-100, "1E-100"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDouble(c.Value), c.Text);
    }
}

// A float is written with the digits a float needs. Widened to double first, 0.1f would come out
// as 0.10000000149011612.
TEST(ValueText, FloatsUseTheirOwnShortestForm) {
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(16777216.0f), "16777216");
    EXPECT_EQ(FormatFloat(100000000.0f), "1E+08");
    EXPECT_EQ(FormatFloat(1e10f), "1E+10");
    EXPECT_EQ(FormatFloat(FLT_MAX), "3.4028235E+38");
    EXPECT_EQ(FormatFloat(1.5e-5f), "1.5E-05");
}

// Every bit pattern must come back exactly, or a save would drift a little every time it is written.
TEST(ValueText, RandomBitPatternsRoundTrip) {
    // The seed is fixed and the generator's sequence is set by the standard, so a failing value
    // turns up again on the next run.
    std::mt19937_64 random(20261223);
    for (int i = 0; i < 200000; ++i) {
        const double d = std::bit_cast<double>(random());
        double readDouble = 0;
        ASSERT_TRUE(ParseDouble(FormatDouble(d), readDouble)) << FormatDouble(d);
        // A NaN never equals itself, and its text carries no payload bits, so it only has to come
        // back as some NaN.
        if (std::isnan(d)) {
            EXPECT_TRUE(std::isnan(readDouble));
        } else {
            // Comparing bits rather than values also tells -0 from 0, which == treats as equal.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(readDouble), std::bit_cast<std::uint64_t>(d)) << FormatDouble(d);
        }
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        float readFloat = 0;
        ASSERT_TRUE(ParseFloat(FormatFloat(f), readFloat)) << FormatFloat(f);
        if (!std::isnan(f)) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(readFloat), std::bit_cast<std::uint32_t>(f)) << FormatFloat(f);
        }
    }
}

TEST(ValueText, DoubleReadingAcceptsOrdinaryFormsAndRejectsTheRest) {
    struct Case {
        const char* Text;
        double Expected;
    };
    const Case accepted[] = {
        {"1e70", 1e70}, {"1.0E+70", 1e70}, {"+5", 5},         {" 12 ", 12},        {"\n0.5\t", 0.5},       {"-0", -0.0},
        {".5", 0.5},    {"1E-05", 1e-5},   {"INF", INFINITY}, {"-INF", -INFINITY}, {"Infinity", INFINITY},
    };
    for (const auto& c : accepted) {
        double value = 0;
        EXPECT_TRUE(ParseDouble(c.Text, value)) << c.Text;
        EXPECT_EQ(value, c.Expected) << c.Text;
    }
    double nan = 0;
    EXPECT_TRUE(ParseDouble("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));

    // "1e400" is well formed but too large for a double, and it is refused rather than read as
    // infinity.
    for (const char* text : {"", "  ", "abc", "1.0x", "1e", "--1", "+-1", "- 1", "0x10", "1,5", "1e400", "nan(1)"}) {
        double value = 42;
        EXPECT_FALSE(ParseDouble(text, value)) << text;
        EXPECT_EQ(value, 42) << "a rejected text leaves the value alone: " << text;
    }
}

TEST(ValueText, IntegersAndBooleans) {
    std::int32_t i = 0;
    EXPECT_TRUE(ParseInt32("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_TRUE(ParseInt32(" +7\n", i));
    EXPECT_EQ(i, 7);
    // The first two lie one step outside the range on either side. "1.0" and "1e3" are whole
    // numbers but not integer spellings, so they are refused too.
    for (const char* text : {"2147483648", "-2147483649", "1.0", "1e3", "12abc", "", "- 1", "0x1", "+-3"}) {
        i = 5;
        EXPECT_FALSE(ParseInt32(text, i)) << text;
        EXPECT_EQ(i, 5);
    }

    std::uint32_t u32 = 0;
    EXPECT_TRUE(ParseUInt32("4294967295", u32));
    EXPECT_EQ(u32, UINT32_MAX);
    EXPECT_FALSE(ParseUInt32("4294967296", u32));
    // A minus sign is refused instead of wrapping round to 4294967295.
    EXPECT_FALSE(ParseUInt32("-1", u32));
    std::uint64_t u64 = 0;
    EXPECT_TRUE(ParseUInt64("18446744073709551615", u64));
    EXPECT_EQ(u64, UINT64_MAX);

    struct Case {
        const char* Text;
        bool Readable;
        bool Value;
    };
    const Case bools[] = {{"true", true, true},  {"false", true, false}, {"1", true, true},
                          {"0", true, false},    {" true ", true, true}, {"True", false, false},
                          {"yes", false, false}, {"", false, false},     {"truex", false, false}};
    for (const auto& c : bools) {
        // Starting from the opposite value makes a parser that returns true without storing
        // anything fail the check below.
        bool value = !c.Value;
        EXPECT_EQ(ParseBool(c.Text, value), c.Readable) << c.Text;
        if (c.Readable) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
}

TEST(ValueText, EscapingKeepsMarkupAndLineBreaksReadable) {
    std::string out;
    // The explicit length keeps the part after the embedded null byte, which a plain C string
    // would cut off. The carriage return is written as a reference because XML readers turn a raw
    // one into a line feed. The null byte is dropped, since XML has no way to write it.
    AppendEscaped(out, std::string("a<b>&c\r\n\t\x01z\0end", 15));
    EXPECT_EQ(out, "a&lt;b&gt;&amp;c&#xD;\n\t&#x1;zend");
}

} // namespace
