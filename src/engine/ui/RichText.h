#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Color32.h"
#include "engine/ui/TextRun.h"

namespace engine {

// The colour tags of on-screen text: "Gold <color=#FFD700>+100</color>". Tags nest; the value is anything
// ParseHtmlColor reads, optionally in quotes. A tag whose colour cannot be read and a closing tag with no open
// one are shown as plain text; a tag left open colours the text to the end.
class RichText {
public:
    struct Span {
        std::string Text;
        std::optional<Color32> Color; // none: the graphic's own colour
        friend bool operator==(const Span&, const Span&) = default;
    };

    // Adjacent text of the same colour is merged; empty spans are not produced.
    static std::vector<Span> Parse(std::string_view text);
    // The text with its tags removed.
    static std::string Strip(std::string_view text);
    // Spans resolved against a base colour: a tag's colour replaces the base's red, green and blue, and the
    // alphas multiply.
    static std::vector<TextRun> Resolve(const std::vector<Span>& spans, const engine::Color& base);
};

} // namespace engine
