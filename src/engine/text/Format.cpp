/*
 * Expands composite format strings. FormatList scans the text once, copying literals and
 * unescaping doubled braces, and hands what lies between a pair of braces to FormatItem. That
 * reads index, alignment and format, lets FormatOne choose a formatter by the argument's kind, and
 * pads the result. Failure travels upward as an empty optional, and FormatList then copies the
 * item unchanged, so a bad item doesn't stop the others.
 */
#include "engine/text/Format.h"

#include <optional>

#include "engine/text/NumberFormat.h"

namespace engine {

namespace {

// Larger widths and indexes are taken as a damaged format rather than honoured.
constexpr int MaxFormatNumber = 1'000'000;

struct Spec {
    char Letter = 0; // 0 when the item has no format
    int Precision = -1;
};

// Splits "F2" into the letter F and precision 2. A letter alone leaves Precision at -1, which lets
// each formatter apply its own default. Whether the letter is known is left to the formatters.
std::optional<Spec> ParseSpec(std::string_view text) {
    Spec spec;
    if (text.empty()) {
        return spec;
    }
    spec.Letter = text[0];
    std::string_view digits = text.substr(1);
    if (digits.empty()) {
        return spec;
    }
    // Nine digits reach at most 999,999,999, which fits an int, so the sum below cannot overflow.
    if (digits.size() > 9) {
        return std::nullopt;
    }
    int precision = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        precision = precision * 10 + (c - '0');
    }
    spec.Precision = precision;
    return spec;
}

// A width not above the current length, including the -1 of a missing precision, leaves the digits
// unchanged.
std::string PadLeft(std::string digits, int width, char fill) {
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), fill);
    }
    return digits;
}

std::string Hex(std::uint64_t value, bool upper, int width) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs before the test so that zero still yields one digit.
    do {
        out.insert(out.begin(), alphabet[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return PadLeft(std::move(out), width, '0');
}

// Gives nothing for a letter that integers don't take, such as R.
std::optional<std::string> FormatInteger(const FormatArg& arg, const Spec& spec, const Culture& culture) {
    bool negative = arg.GetKind() == FormatArg::Kind::Signed && arg.Signed() < 0;
    // Negating after the cast to unsigned is well defined even for the smallest 64-bit value,
    // whose magnitude 2^63 doesn't fit the signed type.
    std::uint64_t magnitude =
        arg.GetKind() == FormatArg::Kind::Signed
            ? (negative ? 0 - static_cast<std::uint64_t>(arg.Signed()) : static_cast<std::uint64_t>(arg.Signed()))
            : arg.Unsigned();
    std::string digits = std::to_string(magnitude);
    std::string sign = negative ? "-" : "";
    switch (spec.Letter) {
    case 0:
    case 'G':
    case 'g':
        return sign + digits;
    case 'D':
    case 'd':
        // The sign is added after padding, so the precision counts digits only: -42 with D5
        // becomes "-00042".
        return sign + PadLeft(std::move(digits), spec.Precision, '0');
    case 'X':
    case 'x': {
        std::uint64_t bitsValue =
            arg.GetKind() == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(arg.Signed()) : arg.Unsigned();
        // Widening a negative value to 64 bits filled the upper bits with ones. Masking to the
        // original width makes a 32-bit -1 print as FFFFFFFF, not sixteen Fs. At full width the
        // mask is skipped, because shifting by 64 is undefined.
        if (arg.Bits() < 64) {
            bitsValue &= (std::uint64_t{1} << arg.Bits()) - 1;
        }
        return Hex(bitsValue, spec.Letter == 'X', spec.Precision);
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        // Exact for every 64-bit integer, which a double is not.
        int decimals = spec.Precision < 0 ? 2 : std::min(spec.Precision, 400);
        std::string out = sign;
        if (spec.Letter == 'N' || spec.Letter == 'n') {
            for (std::size_t i = 0; i < digits.size(); ++i) {
                // A separator goes wherever the digits still to come are a multiple of three: in
                // 1234567 that is before index 1 (six left) and index 4 (three left), giving
                // 1,234,567 with a comma as separator.
                if (i > 0 && (digits.size() - i) % 3 == 0) {
                    out += culture.GroupSeparator;
                }
                out += digits[i];
            }
        } else {
            out += digits;
        }
        if (decimals > 0) {
            out += culture.DecimalSeparator;
            out.append(static_cast<std::size_t>(decimals), '0');
        }
        return out;
    }
    case 'E':
    case 'e': {
        double value = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
        std::string out = FormatExponential(value, spec.Precision < 0 ? 6 : spec.Precision, culture);
        if (spec.Letter == 'e') {
            out[out.find('E')] = 'e';
        }
        return out;
    }
    default:
        return std::nullopt;
    }
}

// `isFloat` matters for the round-trip forms: the shortest text for 0.1f is 0.1, but once widened
// to double it would be 0.10000000149011612. The other formats work on the widened value.
std::optional<std::string> FormatFloating(double value, bool isFloat, float floatValue, const Spec& spec,
                                          const Culture& culture) {
    switch (spec.Letter) {
    case 0:
    case 'R':
    case 'r':
        return isFloat ? FormatRoundTrip(floatValue, culture) : FormatRoundTrip(value, culture);
    case 'G':
    case 'g': {
        // G0 is treated like a plain G.
        if (spec.Precision <= 0) {
            return isFloat ? FormatRoundTrip(floatValue, culture) : FormatRoundTrip(value, culture);
        }
        std::string out = FormatGeneral(value, spec.Precision, culture);
        if (spec.Letter == 'g') {
            // General format can produce text without an exponent, so the letter is replaced only
            // where one is found.
            if (auto e = out.find('E'); e != std::string::npos) {
                out[e] = 'e';
            }
        }
        return out;
    }
    case 'F':
    case 'f':
        return FormatFixed(value, spec.Precision < 0 ? 2 : spec.Precision, culture);
    case 'N':
    case 'n':
        return FormatGrouped(value, spec.Precision < 0 ? 2 : spec.Precision, culture);
    case 'E':
    case 'e': {
        std::string out = FormatExponential(value, spec.Precision < 0 ? 6 : spec.Precision, culture);
        if (spec.Letter == 'e') {
            if (auto e = out.find('E'); e != std::string::npos) {
                out[e] = 'e';
            }
        }
        return out;
    }
    default:
        return std::nullopt;
    }
}

// The format is parsed before the kind is looked at. A malformed one such as "Fx" therefore fails
// for a text too, while a well-formed one is ignored for bool, char and text.
std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view formatText, const Culture& culture) {
    std::optional<Spec> spec = ParseSpec(formatText);
    if (!spec) {
        return std::nullopt;
    }
    switch (arg.GetKind()) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Unsigned:
        return FormatInteger(arg, *spec, culture);
    case FormatArg::Kind::Double:
        return FormatFloating(arg.Double(), false, 0.0f, *spec, culture);
    case FormatArg::Kind::Float:
        return FormatFloating(static_cast<double>(arg.Float()), true, arg.Float(), *spec, culture);
    case FormatArg::Kind::Bool:
        return std::string(arg.Bool() ? "True" : "False");
    case FormatArg::Kind::Char:
        return std::string(1, arg.Char());
    case FormatArg::Kind::Text:
        return std::string(arg.Text());
    }
    return std::nullopt;
}

// Width of UTF-8 text in code points, for alignment.
int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte "é"
        // has width 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Moves `pos` past the digits and fails when there are none or the number reaches MaxFormatNumber.
// Testing after each digit also keeps `v` from overflowing on long input. `value` is left alone on
// overflow.
bool ReadNumber(std::string_view text, std::size_t& pos, int& value) {
    std::size_t start = pos;
    long long v = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos] - '0');
        if (v >= MaxFormatNumber) {
            return false;
        }
        ++pos;
    }
    value = static_cast<int>(v);
    return pos > start;
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
}

// Formats the item that starts at format[start] == '{' and ends at the '}' at `close`.
std::optional<std::string> FormatItem(std::string_view item, std::span<const FormatArg> args, const Culture& culture) {
    // Positions are relative to the text inside the braces: "0,-8:F2" yields index 0, left
    // alignment in 8 columns and the format "F2".
    std::size_t pos = 0;
    int index = 0;
    if (!ReadNumber(item, pos, index)) {
        return std::nullopt;
    }
    SkipSpaces(item, pos);
    int alignment = 0;
    bool leftAlign = false;
    if (pos < item.size() && item[pos] == ',') {
        ++pos;
        SkipSpaces(item, pos);
        if (pos < item.size() && item[pos] == '-') {
            leftAlign = true;
            ++pos;
        }
        if (!ReadNumber(item, pos, alignment)) {
            return std::nullopt;
        }
        SkipSpaces(item, pos);
    }
    std::string_view formatText;
    if (pos < item.size() && item[pos] == ':') {
        // Everything after the colon belongs to the format, spaces included, so "{0: F2}" is
        // rejected by ParseSpec.
        formatText = item.substr(pos + 1);
    } else if (pos != item.size()) {
        return std::nullopt;
    }
    if (static_cast<std::size_t>(index) >= args.size()) {
        return std::nullopt;
    }
    std::optional<std::string> text = FormatOne(args[static_cast<std::size_t>(index)], formatText, culture);
    if (!text) {
        return std::nullopt;
    }
    // Text wider than the alignment is never cut; the padding is then zero or negative and nothing
    // is added.
    int padding = alignment - CodePoints(*text);
    if (padding > 0) {
        if (leftAlign) {
            text->append(static_cast<std::size_t>(padding), ' ');
        } else {
            text->insert(0, static_cast<std::size_t>(padding), ' ');
        }
    }
    return text;
}

} // namespace

std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        if (c == '}') {
            // "}}" is an escaped brace; a lone one is kept as it stands.
            out += '}';
            pos += pos + 1 < format.size() && format[pos + 1] == '}' ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out += '{';
            pos += 2;
            continue;
        }
        // The first '}' ends the item, so a format cannot contain one, and "{0}}}" gives the value
        // followed by a single brace.
        std::size_t close = format.find('}', pos + 1);
        // npos is the largest value, so a missing '{' never counts as earlier. In "{0 {1}" the
        // second brace comes before the close: "{0 " stays literal and {1} is formatted.
        std::size_t nextOpen = format.find('{', pos + 1);
        if (close == std::string_view::npos || nextOpen < close) {
            // Unclosed: keep the brace and go on with what follows it.
            out += '{';
            ++pos;
            continue;
        }
        std::string_view item = format.substr(pos + 1, close - pos - 1);
        if (std::optional<std::string> text = FormatItem(item, args, culture)) {
            out += *text;
        } else {
            out.append(format.substr(pos, close - pos + 1));
        }
        pos = close + 1;
    }
    return out;
}

} // namespace engine
