/*
 * Breaks coloured runs into lines, places the lines in a box and finds the caret in the result.
 * The runs are joined into one string, and offsets here are bytes into it, so a unit, a segment
 * and a caret can be compared directly. SplitUnits cuts the runs into words, spaces and newlines;
 * Layout gathers these into lines by their measured width, then merges them into segments and
 * aligns them. CaretPosition works from that result and needs the same measure function to agree
 * with it.
 */
#include "engine/sdl/TextLayout.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

enum class UnitKind { Word, Space, Newline };

// A stretch that stays whole on a line unless it is a word wider than the box. It lies within one
// run, so it has one colour.
struct Unit {
    UnitKind Kind;
    std::size_t Run;
    std::size_t Start; // bytes in the joined text
    std::size_t End;
};

// Hangul syllables (from 0xAC00) are in none of these ranges, which is what makes Korean join into
// words.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks that must not start a line; they stay with the character before them.
bool IsClosingMark(char32_t c) {
    switch (c) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'！':
    case U'？':
    case U'）':
    case U'」':
    case U'』':
    case U'ー':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'・':
    case U'：':
    case U'；':
    case U'〜':
        return true;
    default:
        return false;
    }
}

// The share of a line's free width that goes to its left: none, half or, for the right-hand
// alignments, all.
float AlignX(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
        return 0.0f;
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// The same for the free height above the text; the default covers the lower alignments.
float AlignY(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
        return 0.0f;
    case TextAlignment::MiddleLeft:
    case TextAlignment::MiddleCenter:
    case TextAlignment::MiddleRight:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// Goes through the runs a code point at a time, lengthening the last unit or starting a new one.
// "ab cd" gives the word 0-2, the space 2-3 and the word 3-5. Each '\n' stays a unit of its own,
// so two in a row make an empty line.
std::vector<Unit> SplitUnits(const std::vector<TextRun>& runs) {
    std::vector<Unit> units;
    std::size_t base = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& text = runs[r].Text;
        bool lastWasCjk = false;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t start = pos;
            char32_t c = Utf8::Next(text, pos);
            UnitKind kind = c == U'\n'                  ? UnitKind::Newline
                            : (c == U' ' || c == U'\t') ? UnitKind::Space
                                                        : UnitKind::Word;
            bool cjk = kind == UnitKind::Word && IsCjk(c);
            bool extend = false;
            if (!units.empty() && units.back().Run == r && units.back().End == base + start) {
                Unit& prev = units.back();
                if (kind == UnitKind::Space && prev.Kind == UnitKind::Space) {
                    extend = true;
                } else if (kind == UnitKind::Word && prev.Kind == UnitKind::Word) {
                    // Latin letters join into words; each CJK character stands alone except closing marks.
                    extend = (!cjk && !lastWasCjk) || IsClosingMark(c);
                }
            }
            if (extend) {
                units.back().End = base + pos;
            } else {
                units.push_back(Unit{kind, r, base + start, base + pos});
            }
            // Remembered so that a Latin letter after a CJK character starts a new unit and the
            // line can break between them.
            lastWasCjk = cjk || (extend && lastWasCjk);
        }
        base += text.size();
    }
    return units;
}

} // namespace

TextLayout::Result TextLayout::Layout(const std::vector<TextRun>& runs, const Params& p, const Measure& measure) {
    std::string joined;
    for (const auto& r : runs) {
        joined += r.Text;
    }
    std::vector<Unit> units = SplitUnits(runs);
    // Without a width there is nothing to wrap to: a box of 0 would cut each word into single code
    // points.
    bool wrap = p.HorizontalOverflow == HorizontalWrapMode::Wrap && p.BoxWidth > 0.0f;

    std::vector<std::vector<Unit>> lines(1);
    float width = 0.0f;
    auto text = [&](const Unit& u) { return std::string_view(joined).substr(u.Start, u.End - u.Start); };
    // Trailing spaces go before the line is closed, as they would otherwise count in its width and
    // push centred or right-aligned text to the left.
    auto newLine = [&] {
        while (!lines.back().empty() && lines.back().back().Kind == UnitKind::Space) {
            lines.back().pop_back();
        }
        lines.emplace_back();
        width = 0.0f;
    };
    for (const Unit& u : units) {
        if (u.Kind == UnitKind::Newline) {
            newLine();
            continue;
        }
        if (u.Kind == UnitKind::Space) {
            // A space where a wrap broke the line is swallowed by the break.
            if (lines.size() > 1 && lines.back().empty() && width == 0.0f && wrap) {
                continue;
            }
            lines.back().push_back(u);
            // Spaces are added without a test against the box. With a box of 50, a word of 40, a
            // space of 10 and a word of 30 make 80, so the second word moves down and newLine
            // drops the space.
            width += measure(text(u));
            continue;
        }
        float w = measure(text(u));
        if (wrap && !lines.back().empty() && width + w > p.BoxWidth) {
            newLine();
        }
        if (wrap && w > p.BoxWidth) {
            // A word wider than the box is cut between code points, each piece as wide as fits.
            std::string_view word = text(u);
            std::size_t pieceStart = 0;
            std::size_t pos = 0;
            while (pos < word.size()) {
                std::size_t next = pos;
                Utf8::Next(word, next);
                // The piece is measured whole with the next code point added. Five letters of 20
                // in a box of 50 are cut after the second and the fourth, leaving one as the rest.
                // A piece takes at least one code point, so the loop moves on even when a single
                // glyph is too wide.
                if (pos > pieceStart && measure(word.substr(pieceStart, next - pieceStart)) > p.BoxWidth) {
                    lines.back().push_back(Unit{UnitKind::Word, u.Run, u.Start + pieceStart, u.Start + pos});
                    newLine();
                    pieceStart = pos;
                }
                pos = next;
            }
            Unit rest{UnitKind::Word, u.Run, u.Start + pieceStart, u.End};
            lines.back().push_back(rest);
            // The rest stays open, so the words after it can share its line.
            width = measure(text(rest));
            continue;
        }
        lines.back().push_back(u);
        width += w;
    }
    while (!lines.back().empty() && lines.back().back().Kind == UnitKind::Space) {
        lines.back().pop_back();
    }

    Result result;
    std::size_t lineCount = lines.size();
    if (p.VerticalOverflow == VerticalWrapMode::Truncate && p.LineHeight > 0.0f) {
        // The small addition keeps a quotient just under a whole number from losing a line. A box
        // of 50 with lines of 20 takes 2; a box of 10 still takes 1.
        std::size_t fit = static_cast<std::size_t>(std::max(1.0f, p.BoxHeight / p.LineHeight + 1e-4f));
        lineCount = std::min(lineCount, fit);
    }
    result.Height = static_cast<float>(lineCount) * p.LineHeight;
    // Negative when the text is taller than the box: 60 in a box of 40, centred vertically, starts
    // at -10 and sticks out equally at both ends.
    float top = (p.BoxHeight - result.Height) * AlignY(p.Alignment);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < lineCount; ++i) {
        Line line;
        line.Y = top + static_cast<float>(i) * p.LineHeight;
        const auto& us = lines[i];
        line.ByteStart = us.empty() ? cursor : us.front().Start;
        line.ByteEnd = us.empty() ? cursor : us.back().End;
        float x = 0.0f;
        for (std::size_t k = 0; k < us.size();) {
            // One segment per stretch of one run: fewer pieces to draw and kerning kept inside it.
            std::size_t j = k;
            // Ends at a change of run, where the colour may change.
            while (j + 1 < us.size() && us[j + 1].Run == us[k].Run && us[j + 1].Start == us[j].End) {
                ++j;
            }
            Segment seg;
            seg.ByteStart = us[k].Start;
            seg.Text = joined.substr(us[k].Start, us[j].End - us[k].Start);
            seg.Color = runs[us[k].Run].Color;
            seg.X = x;
            seg.Width = measure(seg.Text);
            x += seg.Width;
            line.Segments.push_back(std::move(seg));
            k = j + 1;
        }
        line.Width = x;
        // A line of 60 centred in a box of 100 moves by 20. An empty line has the whole width
        // free, so its X is the alignment point itself.
        float shift = (p.BoxWidth - line.Width) * AlignX(p.Alignment);
        line.X = shift;
        for (auto& seg : line.Segments) {
            seg.X += shift;
        }
        cursor = line.ByteEnd;
        result.Lines.push_back(std::move(line));
    }
    return result;
}

// Takes the first line that ends at or after the offset, so an offset shared by two lines, as at a
// break between CJK characters, is the end of the upper one. Offsets beyond the last line,
// including those of truncated text, go to that line's end. The outputs are left alone when there
// are no lines.
bool TextLayout::CaretPosition(const Result& layout, std::size_t offset, const Measure& measure, std::size_t& lineIndex,
                               float& x) {
    if (layout.Lines.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
        const Line& line = layout.Lines[i];
        bool last = i + 1 == layout.Lines.size();
        if (offset > line.ByteEnd && !last) {
            continue;
        }
        lineIndex = i;
        x = line.X;
        for (const auto& seg : line.Segments) {
            std::size_t end = seg.ByteStart + seg.Text.size();
            if (offset <= seg.ByteStart) {
                x = seg.X;
                return true;
            }
            if (offset <= end) {
                // Measures the part of the segment before the caret, so the offset must fall
                // between code points.
                x = seg.X + measure(std::string_view(seg.Text).substr(0, offset - seg.ByteStart));
                return true;
            }
            x = seg.X + seg.Width;
        }
        return true;
    }
    return false;
}

} // namespace engine
