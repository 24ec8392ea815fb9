/*
 * Checks composite format strings with numbered items, each with an optional width and format
 * code, against the exact text expected. Valid items come first, then width and brace escapes,
 * then damaged items, which must come through unchanged instead of failing the call. The last test
 * passes a culture explicitly and confirms that plain Format is not affected by it.
 */
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/text/Format.h"

using engine::Culture;
using engine::Format;
using engine::FormatCulture;

TEST(Format, PlaceholdersAndFormats) {
    EXPECT_EQ(Format("{0}", 5), "5");
    EXPECT_EQ(Format("{1} of {0}", 3, "two"), "two of 3");
    EXPECT_EQ(Format("{0}:{0:D2}:{0:d3}", 7), "7:07:007");
    // The digit count leaves out the sign, so -5 with D2 gets a zero as well.
    EXPECT_EQ(Format("{0:D2}", -5), "-05");
    // The magnitude of this value does not fit in a signed 64-bit integer, so simple negation
    // before printing would overflow.
    EXPECT_EQ(Format("{0:D2}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // 1.125 is exact in binary and lies right on the half, which goes away from zero; half-even
    // rounding would give 1.12.
    EXPECT_EQ(Format("{0:F2}", 1.125), "1.13");
    EXPECT_EQ(Format("{0:f1}", 0.25), "0.3");
    EXPECT_EQ(Format("{0:F}", 2.0), "2.00");
    EXPECT_EQ(Format("{0:F2}", 3), "3.00");
    EXPECT_EQ(Format("{0:N0}", 1234567), "1,234,567");
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
    EXPECT_EQ(Format("{0:E2}", 12345.678), "1.23E+004");
    EXPECT_EQ(Format("{0:e2}", 12345.678), "1.23e+004");
    EXPECT_EQ(Format("{0:X}", 255), "FF");
    EXPECT_EQ(Format("{0:x4}", 255), "00ff");
    // The number of digits for a negative value follows the argument's type: 8 for a 32-bit int,
    // 16 for the 64-bit one below.
    EXPECT_EQ(Format("{0:X}", -1), "FFFFFFFF");
    EXPECT_EQ(Format("{0:X}", std::int64_t{-1}), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format("{0}", 0.1), "0.1");
    EXPECT_EQ(Format("{0}", 1e20), "1E+20");
    // A float must keep its own type: widened to double first, it would print as
    // 0.10000000149011612.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0:G}", 1.07f), "1.07");
    EXPECT_EQ(Format("{0:R}", 1e70), "1E+70");
    EXPECT_EQ(Format("{0:G3}", 1234.5), "1.23E+03");
    EXPECT_EQ(Format("{0:g3}", 1234.5), "1.23e+03");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{0}{1}{2}", 'x', std::string("y"), std::string_view("z")), "xyz");
    EXPECT_EQ(Format("{0}", std::int8_t{-3}), "-3");
    EXPECT_EQ(Format("{0:F2}", std::numeric_limits<double>::infinity()), "\xE2\x88\x9E");
    EXPECT_EQ(Format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, AlignmentAndEscapes) {
    EXPECT_EQ(Format("[{0,5}]", "ab"), "[   ab]");
    EXPECT_EQ(Format("[{0,-5}]", "ab"), "[ab   ]");
    EXPECT_EQ(Format("[{0,2}]", "abcd"), "[abcd]");
    EXPECT_EQ(Format("[{0,5:F1}]", 2.25), "[  2.3]");
    EXPECT_EQ(Format("[{0,3}]", "\xE2\x88\x9E"), "[  \xE2\x88\x9E]"); // counts characters, not bytes
    EXPECT_EQ(Format("{{0}}"), "{0}");
    // Read from the left: a doubled brace gives "{", then {0} gives 7, then the doubled closing
    // brace gives "}".
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("<color=#FFAA00>{0}</color>", 7), "<color=#FFAA00>7</color>");
}

// A damaged format keeps the bad item as it stands and still formats the rest.
TEST(Format, BadItemsAreLeftAsTheyStand) {
    struct Case {
        const char* Format;
        const char* Text;
    };
    const Case cases[] = {
        {"{0", "{0"},
        {"{0 and {0}", "{0 and 7"},
        {"{1} {0}", "{1} 7"},
        {"{x}", "{x}"},
        {"{}", "{}"},
        {"{-1}", "{-1}"},
        {"{0,abc}", "{0,abc}"},
        {"{0:Q}", "{0:Q}"},
        {"{0:D2x}", "{0:D2x}"},
        {"{0:F99999999999}", "{0:F99999999999}"},
        {"{0,99999999}", "{0,99999999}"},
        {"{99999999999}", "{99999999999}"},
        {"a}b", "a}b"},
        {"}", "}"},
        {"{", "{"},
    };
    // Just one argument is passed, so {1} points past the end and is kept like a malformed item.
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.Format, 7), c.Text) << c.Format;
    }
    EXPECT_EQ(Format("{0:D2}", 1.5), "{0:D2}"); // D takes integers only
}

TEST(Format, CultureDecidesTheDecimalSeparator) {
    Culture french = Culture::FromName("fr-FR");
    EXPECT_EQ(FormatCulture(french, "{0:F2}", 1.5), "1,50");
    EXPECT_EQ(FormatCulture(french, "{0}", 0.5), "0,5");
    EXPECT_EQ(FormatCulture(french, "{0:D3}", 5), "005");
    // The group separator is the no-break space, two bytes in UTF-8. The literal is split because
    // a hex escape would otherwise swallow the digits that follow it.
    EXPECT_EQ(FormatCulture(french, "{0:N0}", 1234567), "1\xC2\xA0"
                                                        "234\xC2\xA0"
                                                        "567");
    EXPECT_EQ(Format("{0:F2}", 1.5), "1.50");
}
