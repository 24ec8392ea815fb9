#pragma once

#include <string>
#include <string_view>

namespace engine {

// The unqualified class name of T, e.g. "Game" for ::Game or "Leaderboard" for ::Leaderboard.
template <class T> std::string TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    auto colon = full.rfind("::");
    if (colon != std::string_view::npos) {
        full = full.substr(colon + 2);
    }
    return std::string(full);
}

} // namespace engine
