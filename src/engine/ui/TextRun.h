#pragma once

#include <string>

#include "engine/ui/Color.h"

namespace engine {

// A stretch of text drawn in one colour.
struct TextRun {
    std::string Text;
    engine::Color Color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

} // namespace engine
