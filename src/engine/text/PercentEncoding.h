#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Encodes every byte except the unreserved A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex), so any text,
// including UTF-8, is safe in a URL query value.
std::string PercentEncode(std::string_view text);
// Decodes %XX sequences (either case); '+' is left as it is. A '%' not followed by two hex digits gives nullopt.
std::optional<std::string> PercentDecode(std::string_view text);

} // namespace engine
