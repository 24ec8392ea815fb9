#pragma once

#include <optional>
#include <string_view>

#include "engine/text/Color32.h"

namespace engine {

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one of the names red, green, blue,
// yellow, white, black, cyan, magenta, grey/gray, orange (any case). Anything else gives nullopt.
std::optional<Color32> ParseHtmlColor(std::string_view text);

} // namespace engine
