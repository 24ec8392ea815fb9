#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace engine {

// Number text with the conventions of the platform the game's numbers were designed on (.NET Core 3.0 and
// later). Digits are always derived from the exact binary value of the number. Infinity is written "∞" and
// "-∞", not-a-number "NaN"; negative zero keeps its sign ("-0", "-0.00") as .NET Core does.

// "F<decimals>": the exact decimal value rounded half away from zero, so 1.125 → "1.13" but 2.675 → "2.67"
// (2.675 is really 2.67499999…). decimals is clamped to 0..400.
std::string FormatFixed(double value, int decimals, const Culture& culture = Culture::Invariant());
// "N<decimals>": like FormatFixed with the culture's thousands separator.
std::string FormatGrouped(double value, int decimals, const Culture& culture = Culture::Invariant());
// "E<decimals>": one digit, the decimals, then "E+ddd" (at least three exponent digits).
std::string FormatExponential(double value, int decimals, const Culture& culture = Culture::Invariant());
// "G<precision>": at most `precision` significant digits (rounded half away from zero), trailing zeros dropped,
// exponent form "E+XX" when the exponent is ≥ precision or < -4. A precision ≤ 0 means shortest round-trip.
std::string FormatGeneral(double value, int precision = 15, const Culture& culture = Culture::Invariant());
// "R" / plain "G": the shortest text that reads back to the same value. The exponent form is used when the
// exponent is ≥ max(digits, 15) (7 for float) or < -4: 0.1 → "0.1", 1e20 → "1E+20", 1.5e-5 → "1.5E-05".
std::string FormatRoundTrip(double value, const Culture& culture = Culture::Invariant());
std::string FormatRoundTrip(float value, const Culture& culture = Culture::Invariant());

// The XML form of the progress documents: round-trip digits, and "INF", "-INF", "NaN".
std::string FormatXmlDouble(double value);
std::string FormatXmlFloat(float value);
// Accepts what FormatXmlDouble writes and ordinary decimal forms ("1e70", "1.0E+70", "+5", ".5"), with
// whitespace around. Values beyond the range read as ±infinity, below it as zero. Anything else gives nullopt.
std::optional<double> ParseXmlDouble(std::string_view text);
// As ParseXmlDouble, rounded once, directly to single precision.
std::optional<float> ParseXmlFloat(std::string_view text);

// Strict decimal: an optional sign and digits only; no whitespace, no overflow.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// Half to even, in the default rounding mode.
double RoundHalfEven(double value);
// The exact decimal value rounded half away from zero to `decimals` places (0..400), returned as the nearest
// double. Infinity and NaN are returned unchanged.
double RoundHalfAwayFromZero(double value, int decimals);

} // namespace engine
