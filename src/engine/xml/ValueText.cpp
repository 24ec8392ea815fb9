/*
 * Converts values to and from their document text and escapes text content. The Append functions
 * add to the end of the caller's string without clearing it. The number parsers share two
 * templates that trim the text, parse into a local and assign only on full success, so a failed
 * parse leaves the caller's value as it was.
 */
#include "engine/xml/ValueText.h"

#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::xml {

namespace {


// These four are all that XML counts as white space; std::isspace would also take form feeds and
// vertical tabs and would depend on the locale.
bool IsXmlWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <class F> bool ParseFloating(std::string_view text, F& value) {
    text = TrimXmlWhitespace(text);
    if (text == "INF" || text == "+INF" || text == "Infinity" || text == "+Infinity") {
        value = std::numeric_limits<F>::infinity();
        return true;
    }
    if (text == "-INF" || text == "-Infinity") {
        value = -std::numeric_limits<F>::infinity();
        return true;
    }
    if (text == "NaN") {
        value = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    // One optional sign, then a digit or a point: from_chars alone would also take "inf" and "nan(...)".
    std::size_t body = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
    // Something must follow the sign: "+" has size 1 and body 1 and fails, while "-.5" has its
    // point at index 1 and goes on.
    if (text.size() <= body || !(text[body] == '.' || (text[body] >= '0' && text[body] <= '9'))) {
        return false;
    }
    // from_chars takes a leading minus but no plus. A doubled sign such as "+-5" has already
    // failed the check above.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    F parsed{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    // The error code catches a lone "." and out-of-range input such as "1e400" for a double; the
    // pointer test catches leftovers, as in "1.5x".
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

template <class I> bool ParseInteger(std::string_view text, I& value, bool allowMinus) {
    text = TrimXmlWhitespace(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus gone, from_chars would accept the minus and read "+-5" as -5.
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    // Without allowMinus even "-0" is refused.
    if (text.empty() || (!allowMinus && text.front() == '-')) {
        return false;
    }
    I parsed{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

// The round-trip layout has one home, the number formatting module, so documents and screens agree.
void AppendDouble(std::string& out, double value) {
    out += FormatXmlDouble(value);
}

void AppendFloat(std::string& out, float value) {
    out += FormatXmlFloat(value);
}

void AppendInt32(std::string& out, std::int32_t value) {
    // The longest value, "-2147483648", takes 11 characters, so the conversion cannot run out of
    // room. to_chars writes no terminator; result.ptr marks the end.
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
    // The largest value has 20 digits, so 24 characters are enough.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string FormatDouble(double value) {
    std::string out;
    AppendDouble(out, value);
    return out;
}

std::string FormatFloat(float value) {
    std::string out;
    AppendFloat(out, value);
    return out;
}

bool ParseDouble(std::string_view text, double& value) {
    return ParseFloating(text, value);
}

bool ParseFloat(std::string_view text, float& value) {
    return ParseFloating(text, value);
}

bool ParseInt32(std::string_view text, std::int32_t& value) {
    return ParseInteger(text, value, true);
}

bool ParseUInt32(std::string_view text, std::uint32_t& value) {
    return ParseInteger(text, value, false);
}

bool ParseUInt64(std::string_view text, std::uint64_t& value) {
    return ParseInteger(text, value, false);
}

bool ParseBool(std::string_view text, bool& value) {
    // The comparison is case-sensitive: "True" is rejected.
    text = TrimXmlWhitespace(text);
    if (text == "true" || text == "1") {
        value = true;
        return true;
    }
    if (text == "false" || text == "0") {
        value = false;
        return true;
    }
    return false;
}

void AppendEscaped(std::string& out, std::string_view text) {
    // Marks the first character not yet copied. Plain characters are copied in runs, not singly:
    // for "a<b", index 1 appends "a" and "&lt;" and moves start to 2, and the "b" follows after
    // the loop.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* replacement = nullptr;
        // Holds at most "&#x1F;" and its terminator, 7 characters.
        char numeric[8];
        switch (c) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '\t':
        case '\n':
            // This continues the for loop, leaving the character in the current run; a break would
            // go on to the replacement code below.
            continue;
        case '\0':
            replacement = "";
            break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they
            // would be taken for control characters.
            if (static_cast<unsigned char>(c) >= 0x20) {
                continue;
            }
            // A carriage return would be folded into a line feed by any reader, and other control characters
            // cannot appear literally; a character reference keeps both.
            {
                static constexpr char Hex[] = "0123456789ABCDEF";
                const auto code = static_cast<unsigned char>(c);
                char* p = numeric;
                *p++ = '&';
                *p++ = '#';
                *p++ = 'x';
                // The high digit is written only when it is not zero: 0x0D gives "&#xD;" and 0x1F
                // gives "&#x1F;".
                if (code >= 0x10) {
                    *p++ = Hex[code >> 4];
                }
                *p++ = Hex[code & 0xF];
                *p++ = ';';
                *p = '\0';
                replacement = numeric;
            }
            break;
        }
        out.append(text.data() + start, i - start);
        out += replacement;
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

// The result points into the caller's buffer and is empty when the text is all white space.
std::string_view TrimXmlWhitespace(std::string_view text) {
    while (!text.empty() && IsXmlWhitespace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsXmlWhitespace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace engine::xml
