/*
 * Lists four mutually exclusive states, with Normal as the zero value.
 */
#pragma once

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

} // namespace engine
