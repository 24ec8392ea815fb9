/*
 * Parses a colour from either '#' and hex digits or one of a fixed set of names, ignoring case in
 * both. Input that is neither, including empty text, gives an empty optional.
 */
#include "engine/text/HtmlColor.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct NamedColor {
    std::string_view Name;
    Color32 Value;
};

constexpr std::array<NamedColor, 11> Names{{
    {"red", {255, 0, 0, 255}},
    {"green", {0, 128, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"white", {255, 255, 255, 255}},
    {"black", {0, 0, 0, 255}},
    {"cyan", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},
    {"orange", {255, 165, 0, 255}},
}};

// Returns -1 for a character that isn't a hex digit, which is why the parser keeps its nibbles as
// int.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

std::optional<Color32> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        std::array<int, 8> nibbles{};
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < hex.size(); ++i) {
            nibbles[i] = HexValue(hex[i]);
            if (nibbles[i] < 0) {
                return std::nullopt;
            }
        }
        // Alpha starts opaque, so the three- and six-digit forms, which don't supply it, keep 255.
        std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
        bool shortForm = hex.size() <= 4;
        std::size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (std::size_t c = 0; c < count; ++c) {
            // Multiplying by 17 doubles a digit, as 8 * 17 = 136 = 0x88, so "#f80" equals
            // "#ff8800".
            int value = shortForm ? nibbles[c] * 17 : nibbles[2 * c] * 16 + nibbles[2 * c + 1];
            channels[c] = static_cast<std::uint8_t>(value);
        }
        return Color32{channels[0], channels[1], channels[2], channels[3]};
    }
    std::string lower;
    for (char c : text) {
        // The cast to unsigned char is required: tolower is undefined for negative values, which
        // bytes above 127 can be as plain char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const NamedColor& named : Names) {
        if (named.Name == lower) {
            return named.Value;
        }
    }
    return std::nullopt;
}

} // namespace engine
