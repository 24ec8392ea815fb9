#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// An 8-bit-per-channel colour, as written in HTML colour codes and rich-text tags.
struct Color32 {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 255;

    friend constexpr bool operator==(Color32, Color32) = default;
};

} // namespace engine
