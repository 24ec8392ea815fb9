#pragma once

namespace engine {

// Keys the interface reacts to.
enum class UIKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

} // namespace engine
