#pragma once

// How many levels one press of a buy button buys. The hero list and the archaeologist list each keep their own
// selector of this kind.
enum class MultType { x1 = 0, x10 = 1, x25 = 2, x50 = 3, x100 = 4, max = 6 };
