#pragma once

#include <string>
#include <string_view>

namespace engine {

// The parts of a device culture that number text depends on.
struct Culture {
    // "" for the invariant culture, otherwise the name it was made from, e.g. "de-DE".
    std::string Name;
    char DecimalSeparator = '.';
    // Thousands separator of the "N" format; UTF-8, may be a no-break space.
    std::string GroupSeparator = ",";

    static Culture Invariant();
    // Accepts "de", "de-DE", "de_DE" and POSIX forms such as "de_DE.UTF-8" (case-insensitive).
    // Languages that write a decimal comma get ','; names that are not a known language give the invariant culture.
    static Culture FromName(std::string_view name);
};

} // namespace engine
