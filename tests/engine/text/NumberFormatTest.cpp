/*
 * Checks number formatting and parsing down to the last digit, for double and float. Fixed,
 * grouped, general, exponential and round-trip text are compared with tables of values chosen
 * around rounding ties, carries and the switch to exponent notation. The XML functions are tested
 * as a pair: text written by one must be read by the other into the same bits. Strict integer
 * parsing and the rounding helpers close the set.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/text/NumberFormat.h"

using namespace engine;

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Half away from zero on the exact binary value: neither printf's half-even nor rounding a decimal approximation.
TEST(FormatFixed, RoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    // What counts is the binary value and not the decimal spelling. 999.995 is stored slightly
    // above the tie and carries through all the nines to 1000.00, while 9.995 is stored slightly
    // below and stays 9.99.
    const Case cases[] = {
        {1.125, 2, "1.13"}, // exactly half: away from zero
        {-1.125, 2, "-1.13"},
        {0.125, 2, "0.13"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"}, // really 2.67499999999999982…
        {1.005, 2, "1.00"}, // really 1.00499999999999989…
        {0.005, 2, "0.01"}, // really 0.00500000000000000010…
        {0.045, 2, "0.04"},
        {999.995, 2, "1000.00"},
        {9.995, 2, "9.99"},
        {999.9949999999999, 2, "999.99"},
        {123456789.125, 2, "123456789.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.4, 0, "0"},
        {0.0, 2, "0.00"},
        {-0.001, 2, "-0.00"}, // the sign is kept, as .NET Core does
        {5e-324, 2, "0.00"},
        {1e21, 2, "1000000000000000000000.00"},
        {0.1, 20, "0.10000000000000000555"},
        {std::ldexp(1.0, -80), 30, "0.000000000000000000000000827181"}, // long exact tail
        {std::ldexp(1.0, -80), 2, "0.00"},
        {Inf, 2, "\xE2\x88\x9E"},
        {-Inf, 2, "-\xE2\x88\x9E"},
        {NaN, 2, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Text) << c.Value;
    }
    std::string largest = FormatFixed(std::numeric_limits<double>::max(), 2);
    // The largest double has 309 digits before the point, and ".00" adds 3, which makes 312
    // characters.
    EXPECT_EQ(largest.size(), 309u + 3u);
    EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
    EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
    // A negative count of decimals is treated as 0, so the tie 1.5 becomes "2".
    EXPECT_EQ(FormatFixed(1.5, -3), "2");
    // 402 characters are "1", the separator and 400 decimals, so 400 is the upper limit.
    EXPECT_EQ(FormatFixed(1.5, 100000).size(), 402u); // clamped, not a crash
}

TEST(FormatFixed, UsesTheCultureSeparators) {
    Culture german = Culture::FromName("de-DE");
    EXPECT_EQ(FormatFixed(1234.565, 2, german), "1234,57");
    EXPECT_EQ(FormatFixed(-0.5, 1, german), "-0,5");
    EXPECT_EQ(FormatGrouped(1234567.891, 2, german), "1.234.567,89");
    EXPECT_EQ(FormatGrouped(1234567.891, 0), "1,234,568");
    // Rounding comes before grouping: 999.5 becomes 1000 and only then needs a separator.
    EXPECT_EQ(FormatGrouped(-999.5, 0), "-1,000");
    EXPECT_EQ(FormatGrouped(12.0, 1), "12.0");
    EXPECT_EQ(FormatRoundTrip(0.25, german), "0,25");
    // The culture changes the decimal separator only; the exponent part keeps its form.
    EXPECT_EQ(FormatGeneral(1.5e-7, 15, german), "1,5E-07");
}

TEST(FormatGeneral, SignificantDigitsAndExponentSwitch) {
    struct Case {
        double Value;
        int Precision;
        const char* Text;
    };
    // The exponent form starts when the decimal exponent reaches the precision or falls below -4.
    // It is judged after rounding: 999999999999999.9 rounds to 1 followed by 15 zeros, so its
    // exponent is 15 and it switches, while 123456789012346 has exponent 14 and stays plain.
    const Case cases[] = {
        {1e20, 15, "1E+20"},
        {123.5, 15, "123.5"},
        {0.0001, 15, "0.0001"},
        {1e-5, 15, "1E-05"},
        {2.5e-5, 15, "2.5E-05"},
        {0.1, 15, "0.1"},
        {0.30000000000000004, 15, "0.3"},
        {123.20000100135803, 15, "123.200001001358"},
        {1.0 / 3, 15, "0.333333333333333"},
        {2.0 / 3, 15, "0.666666666666667"},
        {123456789012345.6, 15, "123456789012346"},
        {999999999999999.9, 15, "1E+15"}, // rounding carries into a new digit
        {100.0, 15, "100"},
        {std::numeric_limits<double>::max(), 15, "1.79769313486232E+308"},
        {5e-324, 15, "4.94065645841247E-324"},
        {1234.5, 3, "1.23E+03"},
        {-0.0, 15, "-0"},
        {0.0, 15, "0"},
        {Inf, 15, "\xE2\x88\x9E"},
        {NaN, 15, "NaN"},
        {0.1, 0, "0.1"}, // no precision: shortest round-trip
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGeneral(c.Value, c.Precision), c.Text) << c.Value;
    }
}

TEST(FormatExponential, OneDigitDecimalsAndThreeDigitExponent) {
    EXPECT_EQ(FormatExponential(1.2345, 2), "1.23E+000");
    EXPECT_EQ(FormatExponential(12345.678, 2), "1.23E+004");
    // 9.999 rounds up to 10.00, so the mantissa must be brought back to one digit and the exponent
    // raised by one.
    EXPECT_EQ(FormatExponential(9.999, 2), "1.00E+001");
    EXPECT_EQ(FormatExponential(-1e-10, 2), "-1.00E-010");
    EXPECT_EQ(FormatExponential(0.0, 2), "0.00E+000");
    EXPECT_EQ(FormatExponential(std::numeric_limits<double>::max(), 2), "1.80E+308");
    EXPECT_EQ(FormatExponential(7.0, 0), "7E+000");
}

TEST(FormatRoundTrip, ShortestTextInDotNetLayout) {
    struct Case {
        double Value;
        const char* Text;
    };
    // The switch to an exponent depends on the number of digits as well as on size: 1E+15 has one
    // digit and switches, while 1234567890123456.8 has the same exponent but stays plain because
    // its digits reach past the point.
    const Case cases[] = {
        {0.1, "0.1"},
        {1e70, "1E+70"},
        {123.20000100135803, "123.20000100135803"},
        {1.5e-5, "1.5E-05"},
        {0.0001, "0.0001"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {1234567890123456.8, "1234567890123456.8"},
        {-60.0, "-60"},
        {0.0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {1.0700000524520874, "1.0700000524520874"},
        {Inf, "\xE2\x88\x9E"},
        {-Inf, "-\xE2\x88\x9E"},
        {NaN, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatRoundTrip(c.Value), c.Text) << c.Value;
    }
    EXPECT_EQ(FormatRoundTrip(0.1f), "0.1");
    // The float overload looks for the shortest text that identifies a float. The same value as a
    // double appears in the table above and needs 1.0700000524520874.
    EXPECT_EQ(FormatRoundTrip(1.07f), "1.07");
    EXPECT_EQ(FormatRoundTrip(1e7f), "1E+07");
    EXPECT_EQ(FormatRoundTrip(16777216.0f), "16777216");
    EXPECT_EQ(FormatRoundTrip(std::numeric_limits<float>::max()), "3.4028235E+38");
}

// Infinity is written as INF here, where FormatRoundTrip gives the infinity sign. Finite values
// share the same layout.
TEST(XmlNumbers, WriteSpecialValuesInXmlForm) {
    EXPECT_EQ(FormatXmlDouble(Inf), "INF");
    EXPECT_EQ(FormatXmlDouble(-Inf), "-INF");
    EXPECT_EQ(FormatXmlDouble(NaN), "NaN");
    EXPECT_EQ(FormatXmlDouble(1e70), "1E+70");
    EXPECT_EQ(FormatXmlFloat(-std::numeric_limits<float>::infinity()), "-INF");
    EXPECT_EQ(FormatXmlFloat(0.1f), "0.1");
}

TEST(XmlNumbers, ReadAcceptsXmlAndOrdinaryForms) {
    struct Case {
        const char* Text;
        double Value;
    };
    // Surrounding white space is accepted. Overflow gives infinity and underflow gives zero, both
    // as valid results. A zero mantissa stays zero however large the exponent is, so the exponent
    // must not be judged alone.
    const Case cases[] = {
        {"0", 0.0},
        {"0.1", 0.1},
        {"1E+70", 1e70},
        {"1e70", 1e70},
        {"1.0E+70", 1e70},
        {"+5", 5.0},
        {"-2.5", -2.5},
        {" 12.5\n", 12.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.5E-05", 1.5e-5},
        {"123.20000100135803", 123.20000100135803},
        {"4.9E-324", 5e-324},
        {"1e400", Inf},
        {"-1e400", -Inf},
        {"1e-400", 0.0},
        {"0.000e999999999999", 0.0},
        {"INF", Inf},
        {"\t-INF ", -Inf},
    };
    for (const Case& c : cases) {
        std::optional<double> v = ParseXmlDouble(c.Text);
        // Stops here on an empty result, because the next line dereferences it.
        ASSERT_TRUE(v.has_value()) << c.Text;
        EXPECT_EQ(*v, c.Value) << c.Text;
    }
    EXPECT_TRUE(std::isnan(ParseXmlDouble("NaN").value_or(0)));
    // -0 compares equal to 0, so only the sign bit shows whether the minus survived. The fallback
    // of 1 is positive, so a failed parse fails the check too.
    EXPECT_TRUE(std::signbit(ParseXmlDouble("-0").value_or(1)));
    EXPECT_EQ(ParseXmlFloat("1.07"), 1.07f);
    EXPECT_EQ(ParseXmlFloat("1e39"), std::numeric_limits<float>::infinity());
    // Rounded once to single precision, not through a double.
    EXPECT_EQ(ParseXmlFloat("1.00000005960464477539062500000001"), 1.00000011920928955078125f);
}

TEST(XmlNumbers, ReadRejectsGarbage) {
    // The special names are case-sensitive and INF takes no plus sign. Digits must surround or
    // follow the point, an exponent needs digits, and nothing may trail the number.
    const char* bad[] = {"",     " ",   "abc",      "1e",  "1e+",  ".",   "e5",  "--1",   "+-1", "1.2.3",
                         "0x10", "inf", "Infinity", "nan", "+INF", "1,5", "1 2", "1_000", "5f",  "1e5.5"};
    for (const char* text : bad) {
        EXPECT_FALSE(ParseXmlDouble(text).has_value()) << text;
        EXPECT_FALSE(ParseXmlFloat(text).has_value()) << text;
    }
}

TEST(XmlNumbers, EveryValueReadsBackBitForBit) {
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced. Random
    // bit patterns also reach denormals and extreme exponents, which evenly spread values would
    // hardly touch.
    std::mt19937_64 bits(12345);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t pattern = bits();
        double d;
        std::memcpy(&d, &pattern, sizeof d);
        // NaN is left out because its text does not carry the payload bits, so they could not
        // match.
        if (std::isnan(d)) {
            continue;
        }
        std::optional<double> back = ParseXmlDouble(FormatXmlDouble(d));
        ASSERT_TRUE(back.has_value()) << FormatXmlDouble(d);
        // Comparing bytes also tells -0 from 0, which == would not.
        ASSERT_EQ(std::memcmp(&*back, &d, sizeof d), 0) << FormatXmlDouble(d);

        // The upper half of the same pattern serves as the float, so one draw tests both types.
        auto pattern32 = static_cast<std::uint32_t>(pattern >> 32);
        float f;
        std::memcpy(&f, &pattern32, sizeof f);
        if (std::isnan(f)) {
            continue;
        }
        std::optional<float> backFloat = ParseXmlFloat(FormatXmlFloat(f));
        ASSERT_TRUE(backFloat.has_value()) << FormatXmlFloat(f);
        ASSERT_EQ(std::memcmp(&*backFloat, &f, sizeof f), 0) << FormatXmlFloat(f);
    }
}

TEST(ParseInt32, StrictDecimal) {
    EXPECT_EQ(ParseInt32("0"), 0);
    EXPECT_EQ(ParseInt32("+5"), 5);
    EXPECT_EQ(ParseInt32("-17"), -17);
    EXPECT_EQ(ParseInt32("007"), 7);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    EXPECT_EQ(ParseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // Unlike the XML readers, this one rejects white space. 2147483648 and -2147483649 lie one
    // step outside the range and must give no value instead of wrapping.
    const char* bad[] = {
        "", "-", "+", " 5", "5 ", "5a", "0x5", "1.0", "2147483648", "-2147483649", "99999999999999999999"};
    for (const char* text : bad) {
        EXPECT_FALSE(ParseInt32(text).has_value()) << text;
    }
}

TEST(Rounding, HalfEvenAndHalfAwayOnTheExactValue) {
    // Ties go to the even neighbour, so 2.5 drops to 2 while 3.5 rises to 4.
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfAwayFromZero(2.5, 0), 3.0);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5, 0), -3.0);
    EXPECT_EQ(RoundHalfAwayFromZero(1.125, 2), 1.13);
    EXPECT_EQ(RoundHalfAwayFromZero(-1.125, 2), -1.13);
    EXPECT_EQ(RoundHalfAwayFromZero(2.675, 2), 2.67);
    // A double of this size has no fraction, so it must come back unchanged.
    EXPECT_EQ(RoundHalfAwayFromZero(1e300, 2), 1e300);
    EXPECT_EQ(RoundHalfAwayFromZero(Inf, 2), Inf);
    EXPECT_TRUE(std::isnan(RoundHalfAwayFromZero(NaN, 2)));
}
