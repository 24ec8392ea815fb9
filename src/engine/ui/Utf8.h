#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for text typed by the player or shown on screen.
class Utf8 {
public:
    // Decodes the code point at `pos` and advances `pos`; an invalid or truncated sequence gives U+FFFD and
    // advances by one byte. Overlong forms, surrogates and values above U+10FFFF are invalid.
    static char32_t Next(std::string_view text, std::size_t& pos);
    static void Append(std::string& out, char32_t codePoint);
    static std::size_t CodePointCount(std::string_view text);
    // Byte offset of the code point with the given index (clamped to the text's length).
    static std::size_t ByteOffset(std::string_view text, std::size_t codePointIndex);
    // Well-formed UTF-8 for one line of text: invalid bytes and control characters (line breaks and tabs too)
    // are dropped.
    static std::string SanitizeLine(std::string_view text);
    // At most `limit` code points of a text.
    static std::string Truncate(std::string_view text, std::size_t limit);
};

} // namespace engine
