/*
 * Validates text fields and parses numbers, without keeping any state. The Check functions return
 * an error message, or nullopt when the text passes; the Parse functions return the number, or
 * nullopt when it fails, so an empty result means opposite things in the two groups. The text
 * checks share CheckText, which reports the first failure it meets; device ids and usernames are
 * then also searched for protocol separators.
 */
#include "InputRules.h"

#include "ProtocolText.h"

#include <charconv>

namespace {

// C0, DEL and C1 (U+0080 .. U+009F, "\xC2\x80" .. "\xC2\x9F" in UTF-8): terminals and log viewers act on
// them, and U+0085 is a line break to many of them. Only called on valid UTF-8.
bool HasControl(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
        // In valid UTF-8, 0xC2 is always a lead byte, so the byte after it decides: C2 85 is
        // caught, C2 A0 (a no-break space) passes.
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            return true;
        }
    }
    return false;
}

bool HasSeparator(std::string_view text) {
    return text.find(ProtocolText::Delim) != std::string_view::npos ||
           text.find(ProtocolText::Endl) != std::string_view::npos;
}

std::optional<std::string> CheckText(std::string_view field, std::string_view text, size_t maxBytes) {
    if (text.empty()) {
        return std::string(field) + " is empty";
    }
    // The limit is inclusive and counts bytes, not characters. Testing it here keeps the scans
    // below short on oversized input.
    if (text.size() > maxBytes) {
        return std::string(field) + " is longer than " + std::to_string(maxBytes) + " bytes";
    }
    if (!InputRules::IsValidUtf8(text)) {
        return std::string(field) + " is not valid UTF-8";
    }
    // Has to follow the UTF-8 check, which HasControl relies on.
    if (HasControl(text)) {
        return std::string(field) + " holds a control character";
    }
    return std::nullopt;
}

} // namespace

bool InputRules::IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            // C0 and C1 are left out because they could only encode values below 0x80, so two-byte
            // forms need no overlong test later.
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text; this also keeps the loop below in bounds.
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff)) ||
            (code >= 0xd800 && code <= 0xdfff)) {
            // For example, E0 80 AF decodes to 0x2F, which needs only one byte, and ED A0 80 to
            // the surrogate 0xD800.
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> InputRules::CheckDeviceId(std::string_view deviceId) {
    if (auto error = CheckText("device id", deviceId, MaxDeviceIdBytes)) {
        return error;
    }
    if (HasSeparator(deviceId)) {
        return std::string("device id holds a protocol separator");
    }
    return std::nullopt;
}

std::optional<std::string> InputRules::CheckUserName(std::string_view userName) {
    if (auto error = CheckText("username", userName, MaxUserNameBytes)) {
        return error;
    }
    // A name holding "[endl]" would cut every top list that contains it short.
    if (HasSeparator(userName)) {
        return std::string("username holds a protocol separator");
    }
    return std::nullopt;
}

// Separators are allowed here, unlike in device ids and usernames.
std::optional<std::string> InputRules::CheckDetails(std::string_view field, std::string_view text) {
    return CheckText(field, text, MaxDetailsBytes);
}

std::optional<std::string> InputRules::CheckEventText(std::string_view field, std::string_view text, bool required) {
    // An optional field may be empty, but once filled it meets the same rules as a required one.
    if (!required && text.empty()) {
        return std::nullopt;
    }
    return CheckText(field, text, MaxEventTextBytes);
}

bool InputRules::IsDay(std::string_view day) {
    // The length test comes first so that every fixed index below is in range.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') {
        return false;
    }
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (day[i] < '0' || day[i] > '9') {
            return false;
        }
    }
    const int year = (day[0] - '0') * 1000 + (day[1] - '0') * 100 + (day[2] - '0') * 10 + (day[3] - '0');
    const int month = (day[5] - '0') * 10 + (day[6] - '0');
    const int dayOfMonth = (day[8] - '0') * 10 + (day[9] - '0');
    // The month has to be in range before it indexes Lengths.
    if (month < 1 || month > 12 || dayOfMonth < 1) {
        return false;
    }
    static constexpr int Lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 2000-02-29 passes (28 + 1), 1900-02-29 does not. Year 0000 is accepted.
    return dayOfMonth <= Lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<std::int32_t> InputRules::ParseScore(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing in 64 bits lets 2147483648 be read and then refused by range; still longer numbers
    // fail through ec. Zero is refused, while leading zeros pass: "007" gives 7.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> InputRules::ParseInteger(std::string_view text) {
    // The sign is dropped only for the digit test, so "-", "--5" and "+5" fail. The parse below
    // reads the whole text, which lets the smallest int64 value through.
    const auto digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
