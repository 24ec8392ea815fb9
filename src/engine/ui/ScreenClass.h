#pragma once

namespace engine {

// Screen shape by the aspect ratio r = height / width: tablets (r < 1.5), ordinary phones (1.5 <= r < 1.9) and
// tall phones (r >= 1.9).
enum class ScreenClass { Tablet, Normal, Tall };

} // namespace engine
