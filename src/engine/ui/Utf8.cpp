/*
 * Decodes, encodes, counts and cuts UTF-8 by code point. Next does the decoding, and the counting,
 * offset and cleaning loops are built on it. Because it moves forward even on a bad byte, those
 * loops end on any input.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
constexpr char32_t Replacement = 0xFFFD;
}

// The caller must keep pos below text.size(), as the lead byte is read unchecked.
char32_t Utf8::Next(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        // The smallest value that needs this many bytes; a lower result is an overlong form.
        min = 0x10000;
    } else {
        ++pos;
        return Replacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return Replacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // For example, C0 80 decodes to 0, below the minimum of 0x80, so it is rejected. Just the C0
    // is consumed, and the 80 then fails as a lead byte, making two replacements.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return Replacement;
    }
    pos += length;
    return cp;
}

// The lead byte carries the top bits and each further byte six more: U+00E9 gives C3 A9.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t Utf8::CodePointCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) {
        Next(text, pos);
    }
    return n;
}

std::size_t Utf8::ByteOffset(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) {
        Next(text, pos);
    }
    return pos;
}

std::string Utf8::SanitizeLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t cp = Next(text, pos);
        // A genuine U+FFFD in the text decodes to the same value as an error, so the source bytes
        // tell them apart and the genuine one is kept.
        bool invalid = cp == Replacement && text.substr(start, pos - start) != "\xEF\xBF\xBD";
        bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
        if (!invalid && !control) {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string Utf8::Truncate(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, ByteOffset(text, limit)));
}

} // namespace engine
