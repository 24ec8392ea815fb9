/*
 * Formats floating-point numbers as fixed, grouped, exponential, general and round-trip text, and
 * parses decimal text back. The formatters with a digit count share one path: TruncatedFixed or
 * TruncatedSignificant fetches exact digits with one place more than is wanted, and
 * RoundOffLastDigit decides on that digit alone. Truncating comes first because digits that
 * std::to_chars had already rounded would otherwise be rounded twice. The general and round-trip
 * forms meet in LayoutGeneral, which chooses between plain and exponent notation. Non-finite
 * values leave early, since the digit helpers need finite input.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::string_view InfinitySymbol = "\xE2\x88\x9E"; // ∞

// A double's exact decimal expansion has at most 767 significant digits, so this precision makes std::to_chars
// exact in the scientific form.
constexpr int ExactSignificantPrecision = 800;
// Extra digits asked for beyond the last one that is needed. std::to_chars rounds at its last digit; unless
// all the extra digits come out zero, that rounding cannot have carried into the digits that are kept.
constexpr int GuardDigits = 20;
// The public formatters cap the requested digit counts here, and the stack buffers in the two
// Truncated functions are large enough for that. Raising it means checking those sizes again.
constexpr int MaxDecimals = 400;

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) {
        return std::string("NaN");
    }
    if (std::isinf(value)) {
        return value < 0 ? "-" + std::string(InfinitySymbol) : std::string(InfinitySymbol);
    }
    return std::nullopt;
}

bool AllZero(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// Digits after the point in the exact decimal expansion of a (finite, ≥ 0): a = M × 2^E with M odd has -E of them.
int ExactFractionDigits(double a) {
    if (a == 0) {
        return 0;
    }
    // For 0.375, frexp gives 0.75 with exponent -1, and ldexp turns that into 3 × 2^51. The 51
    // trailing zero bits make e = -1 - 53 + 51 = -3, so there are three decimals. frexp normalises
    // subnormals too, so the 53-bit scaling holds for them as well.
    int exponent = 0;
    double mantissa = std::frexp(a, &exponent);
    auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    int e = exponent - 53 + std::countr_zero(bits);
    return e < 0 ? -e : 0;
}

// An upper bound of the significant digits in the exact decimal expansion of a (finite, > 0).
int ExactSignificantDigitsBound(double a) {
    // The result may be too high but not too low: 1000 counts as 5 digits, where the spare one
    // covers a log10 that falls just short, and below 1 the zeros after the point are counted too.
    int integerDigits = a >= 1 ? static_cast<int>(std::log10(a)) + 2 : 0;
    return integerDigits + ExactFractionDigits(a);
}

// The exact decimal expansion of a (finite, ≥ 0) truncated to `fraction` digits after the point, written to
// `digits` without the point. Returns the number of integer digits (at least one).
std::size_t TruncatedFixed(double a, int fraction, std::string& digits) {
    char buffer[1500];
    const int exact = ExactFractionDigits(a);
    int precision = fraction + GuardDigits;
    if (exact <= precision) {
        precision = std::max(fraction, exact); // to_chars is exact: nothing is rounded
    }
    for (;;) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::fixed, precision);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        std::size_t dot = text.find('.');
        std::string_view integer = text.substr(0, dot);
        std::string_view rest = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
        // All-zero guard digits are ambiguous: 0.4999… with enough nines comes back as 0.5000…,
        // where truncation must keep the 4. The call is then repeated with the full expansion.
        // That pass has precision == exact, so the loop runs at most twice.
        if (precision < exact && AllZero(rest.substr(static_cast<std::size_t>(fraction)))) {
            precision = exact;
            continue;
        }
        digits.reserve(integer.size() + static_cast<std::size_t>(fraction) + 8);
        digits.assign(integer);
        // For 2.675 with fraction 3 this leaves "2674", since the stored double lies just below
        // 2.675; the caller rounds that to 2.67.
        digits.append(rest.substr(0, static_cast<std::size_t>(fraction)));
        return integer.size();
    }
}

struct SignificantDigits {
    std::string Digits; // a = 0.Digits × 10^Scale
    int Scale = 0;
};

// The exact significant digits of a (finite, > 0) truncated to `count` digits.
SignificantDigits TruncatedSignificant(double a, int count) {
    char buffer[1000];
    const int exact = std::min(ExactSignificantDigitsBound(a), ExactSignificantPrecision + 1);
    int precision = std::min(count - 1 + GuardDigits, ExactSignificantPrecision);
    if (exact <= precision + 1) {
        precision = std::max(count - 1, exact - 1); // to_chars is exact: nothing is rounded
    }
    for (;;) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, precision);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        std::size_t e = text.find('e');
        std::string digits;
        digits.reserve(e);
        for (char c : text.substr(0, e)) {
            if (c != '.') {
                digits += c;
            }
        }
        int exponent = 0;
        // std::from_chars doesn't accept a leading '+', so it is stepped over; a '-' is left for
        // it to read.
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
        if (precision + 1 < exact && AllZero(std::string_view(digits).substr(count))) {
            precision = exact - 1;
            continue;
        }
        digits.resize(static_cast<std::size_t>(count), '0');
        // to_chars puts one digit before the point, while Scale counts from in front of the first
        // digit, hence the + 1: 1234 is written 1.234e+03 and becomes "1234" with Scale 4.
        return SignificantDigits{std::move(digits), exponent + 1};
    }
}

// Drops the last digit, rounding half away from zero on it. Returns true when the carry ran out of digits
// and a leading '1' was added.
bool RoundOffLastDigit(std::string& digits) {
    // The dropped digit must come from a truncated expansion; then '5' or more means the remainder
    // is at least half, ties included. "2675" becomes "268", while "9995" becomes "1000" with a
    // true result, one digit longer than usual, which the caller has to absorb.
    bool up = digits.back() >= '5';
    digits.pop_back();
    if (!up) {
        return false;
    }
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

void AppendExponent(std::string& out, int exponent, int minDigits) {
    out += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The "G" layout: digits with value 0.digits × 10^scale, exponent form when scale > maxDigits or scale < -3.
std::string LayoutGeneral(bool negative, std::string_view digits, int scale, int maxDigits, char separator) {
    // With maxDigits 15, digits "15" and scale 4 give "1500", zeros filling up to the point. Scale
    // -3 gives "0.00015", and scale -4 switches to "1.5E-05", where position is set to 1 so that
    // one digit stands before the separator.
    std::string out;
    if (negative) {
        out += '-';
    }
    if (digits.empty()) {
        out += '0';
        return out;
    }
    int position = scale;
    bool scientific = false;
    if (position > maxDigits || position < -3) {
        position = 1;
        scientific = true;
    }
    std::size_t used = 0;
    if (position > 0) {
        for (int i = 0; i < position; ++i) {
            out += used < digits.size() ? digits[used++] : '0';
        }
    } else {
        out += '0';
    }
    if (used < digits.size() || position < 0) {
        out += separator;
        for (; position < 0; ++position) {
            out += '0';
        }
        out.append(digits.substr(used));
    }
    if (scientific) {
        out += 'E';
        AppendExponent(out, scale - 1, 2);
    }
    return out;
}

template <class T> std::string ShortestRoundTrip(T value, int minDigits, const Culture& culture) {
    if (auto special = NonFinite(static_cast<double>(value))) {
        return *special;
    }
    bool negative = std::signbit(value);
    if (value == 0) {
        return negative ? "-0" : "0";
    }
    char buffer[64];
    // Without a precision argument to_chars gives the fewest digits that read back to the same T,
    // so a float must not be widened to double first: 0.1f would then need many more digits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // A digit string longer than minDigits raises the limit: 16777216.0f has eight digits and
    // scale 8, so it stays "16777216" instead of taking the exponent form at a limit of 7.
    int maxDigits = std::max(static_cast<int>(digits.size()), minDigits);
    return LayoutGeneral(negative, digits, exponent + 1, maxDigits, culture.DecimalSeparator);
}

std::string FixedText(double value, int decimals, const Culture& culture, bool grouped) {
    if (auto special = NonFinite(value)) {
        return *special;
    }
    decimals = std::clamp(decimals, 0, MaxDecimals);
    std::string digits;
    std::size_t integerLength = TruncatedFixed(std::fabs(value), decimals + 1, digits);
    // A carry out of the top digit makes the integer part longer: 9.96875 with one decimal is
    // "996", rounds to "100", and integerLength goes from 1 to 2 to give "10.0".
    if (RoundOffLastDigit(digits)) {
        ++integerLength;
    }
    if (!grouped) {
        if (decimals > 0) {
            digits.insert(integerLength, 1, culture.DecimalSeparator);
        }
        // The sign is that of the value before rounding, so -0.001 with two decimals gives
        // "-0.00". It goes in after the separator, because integerLength counts digits only.
        if (std::signbit(value)) {
            digits.insert(0, 1, '-');
        }
        return digits;
    }
    std::string out;
    if (std::signbit(value)) {
        out += '-';
    }
    std::string_view integer = std::string_view(digits).substr(0, integerLength);
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Groups are counted from the right end: 1234567 is split at i = 1 (six digits left) and i
        // = 4 (three left). The test i > 0 keeps a separator from leading a number such as 123.
        if (i > 0 && (integer.size() - i) % 3 == 0) {
            out += culture.GroupSeparator;
        }
        out += integer[i];
    }
    if (decimals > 0) {
        out += culture.DecimalSeparator;
        out.append(std::string_view(digits).substr(integerLength));
    }
    return out;
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimXml(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class T> std::optional<T> ParseXmlNumber(std::string_view text) {
    // The grammar is checked by hand first, because std::from_chars alone would take words such as
    // "inf" and stop without an error at trailing text.
    text = TrimXml(text);
    if (text == "INF") {
        return std::numeric_limits<T>::infinity();
    }
    if (text == "-INF") {
        return -std::numeric_limits<T>::infinity();
    }
    if (text == "NaN") {
        return std::numeric_limits<T>::quiet_NaN();
    }
    // [+-]? digits* ('.' digits*)? ([eE] [+-]? digits+)? with at least one mantissa digit.
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::size_t mantissaStart = pos;
    int mantissaDigits = 0;
    // Decimal position of the leading non-zero digit: the value is about 10^(magnitude - 1).
    long long magnitude = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c)) {
            break;
        }
        ++mantissaDigits;
        if (!seenNonZero && c != '0') {
            seenNonZero = true;
        }
        // The first non-zero digit counts itself, so 250 gives 3, 0.5 gives 0 and 0.05 gives -1.
        // The sum is needed only to tell overflow from underflow further down.
        if (!afterPoint && seenNonZero) {
            ++magnitude;
        } else if (afterPoint && !seenNonZero) {
            --magnitude;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    std::size_t mantissaEnd = pos;
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        std::size_t exponentStart = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            // The cap keeps a long run of exponent digits from overflowing this variable;
            // from_chars reads the original digits later, so the parsed value doesn't depend on
            // it.
            exponent = std::min(exponent * 10 + (text[pos] - '0'), 1'000'000'000LL);
        }
        if (pos == exponentStart) {
            return std::nullopt;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    // std::from_chars takes no '+' and no empty integer part before an exponent-less point; give it a plain form.
    std::string plain;
    plain.reserve(text.size() + 2);
    if (negative) {
        plain += '-';
    }
    if (text[mantissaStart] == '.') {
        plain += '0';
    }
    plain.append(text.substr(mantissaStart, mantissaEnd - mantissaStart));
    if (plain.back() == '.') {
        plain += '0';
    }
    plain.append(text.substr(mantissaEnd));
    T value{};
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
    // from_chars reports the same error for too large and too small. 1e400 has 1 + 400 > 0 and
    // becomes infinity, 1e-400 has 1 - 400 < 0 and becomes zero; the sign is kept in both cases.
    if (result.ec == std::errc::result_out_of_range) {
        T big = seenNonZero && magnitude + exponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
        return negative ? -big : big;
    }
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string FormatFixed(double value, int decimals, const Culture& culture) {
    return FixedText(value, decimals, culture, false);
}

std::string FormatGrouped(double value, int decimals, const Culture& culture) {
    return FixedText(value, decimals, culture, true);
}

std::string FormatExponential(double value, int decimals, const Culture& culture) {
    if (auto special = NonFinite(value)) {
        return *special;
    }
    decimals = std::clamp(decimals, 0, MaxDecimals);
    std::string digits(static_cast<std::size_t>(decimals) + 1, '0');
    int exponent = 0;
    if (value != 0) {
        SignificantDigits sig = TruncatedSignificant(std::fabs(value), decimals + 2);
        digits = std::move(sig.Digits);
        exponent = sig.Scale - 1;
        // A carry leaves "1" followed by zeros, so dropping one zero loses nothing: 9.96875 with
        // one decimal goes from "996" to "100" to "10", written "1.0E+001".
        if (RoundOffLastDigit(digits)) {
            digits.pop_back();
            ++exponent;
        }
    }
    std::string out;
    if (std::signbit(value)) {
        out += '-';
    }
    out += digits[0];
    if (decimals > 0) {
        out += culture.DecimalSeparator;
        out.append(digits, 1);
    }
    out += 'E';
    AppendExponent(out, exponent, 3);
    return out;
}

std::string FormatGeneral(double value, int precision, const Culture& culture) {
    if (precision <= 0) {
        return FormatRoundTrip(value, culture);
    }
    if (auto special = NonFinite(value)) {
        return *special;
    }
    precision = std::min(precision, MaxDecimals);
    bool negative = std::signbit(value);
    if (value == 0) {
        return negative ? "-0" : "0";
    }
    SignificantDigits sig = TruncatedSignificant(std::fabs(value), precision + 1);
    // With precision 3, 1234567 gives "1234" and Scale 7, then "123"; as 7 > 3 it prints as
    // "1.23E+06".
    if (RoundOffLastDigit(sig.Digits)) {
        sig.Digits.pop_back();
        ++sig.Scale;
    }
    while (!sig.Digits.empty() && sig.Digits.back() == '0') {
        sig.Digits.pop_back();
    }
    return LayoutGeneral(negative, sig.Digits, sig.Scale, precision, culture.DecimalSeparator);
}

std::string FormatRoundTrip(double value, const Culture& culture) {
    return ShortestRoundTrip(value, 15, culture);
}

std::string FormatRoundTrip(float value, const Culture& culture) {
    return ShortestRoundTrip(value, 7, culture);
}

// The non-finite values must be caught before FormatRoundTrip, whose infinity symbol
// ParseXmlNumber doesn't accept. The default culture is left in place because the parser takes
// only '.' as the decimal point.
std::string FormatXmlDouble(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    return FormatRoundTrip(value);
}

std::string FormatXmlFloat(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    return FormatRoundTrip(value);
}

std::optional<double> ParseXmlDouble(std::string_view text) {
    return ParseXmlNumber<double>(text);
}

std::optional<float> ParseXmlFloat(std::string_view text) {
    return ParseXmlNumber<float>(text);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos])) {
            return std::nullopt;
        }
        value = value * 10 + (text[pos] - '0');
        // The limit is one above the int32 maximum so that "-2147483648" gets through; the
        // positive case is refused once the sign has been applied. Leaving at the first excess
        // also keeps the 64-bit sum from overflowing on long input.
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

double RoundHalfAwayFromZero(double value, int decimals) {
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) { // 2^52 and above are integers
        return value;
    }
    // Going through text makes the decision on the exact decimal value. Scaling by a power of ten
    // would round first: 2.675 × 100 comes out as 267.5 in double arithmetic and would end as
    // 2.68, while FormatFixed gives 2.67.
    std::string text = FormatFixed(value, decimals);
    double result = value;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

} // namespace engine
