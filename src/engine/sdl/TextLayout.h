#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace engine {

// Line breaking and placement of coloured text runs, independent of how glyphs are drawn. Lines break at
// spaces, between CJK characters (kana, ideographs, full-width forms) and, for a word longer than the box,
// inside the word; '\n' forces a break. Korean breaks at its spaces like Latin.
class TextLayout {
public:
    struct Segment {
        std::string Text;
        engine::Color Color;
        float X = 0.0f; // from the box's left edge
        float Width = 0.0f;
        std::size_t ByteStart = 0; // in the runs' joined text
    };
    struct Line {
        std::vector<Segment> Segments;
        float X = 0.0f; // left, from the box's left edge (where an empty line's caret goes)
        float Y = 0.0f; // top, from the box's top edge
        float Width = 0.0f;
        std::size_t ByteStart = 0;
        std::size_t ByteEnd = 0;
    };
    struct Params {
        float BoxWidth = 0.0f;
        float BoxHeight = 0.0f;
        float LineHeight = 0.0f;
        TextAlignment Alignment = TextAlignment::MiddleCenter;
        HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
        VerticalWrapMode VerticalOverflow = VerticalWrapMode::Overflow;
    };
    struct Result {
        std::vector<Line> Lines;
        float Height = 0.0f;
    };
    // Width of a piece of text in the same units as the box.
    using Measure = std::function<float(std::string_view)>;

    // Truncation keeps at least the first line, so a box a little short for its font still shows something.
    static Result Layout(const std::vector<TextRun>& runs, const Params& params, const Measure& measure);
    // Where a caret at a byte offset of the joined text sits: line index and x from the box's left edge.
    static bool CaretPosition(const Result& layout, std::size_t byteOffset, const Measure& measure,
                              std::size_t& lineIndex, float& x);
};

} // namespace engine
