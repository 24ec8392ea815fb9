/*
 * Turns a string with colour tags into coloured runs in two steps: Parse cuts it into spans in one
 * forward scan, and Resolve gives each span its final colour against a base. A stack of open
 * colours carries the nesting, and its top colours the text being read. Strip goes through Parse
 * too, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include "engine/text/HtmlColor.h"
#include "engine/ui/Color.h"

namespace engine {

namespace {

constexpr std::string_view OpenPrefix = "<color=";
constexpr std::string_view CloseTag = "</color>";

// The prefix must be in lower case, since only the letters of text are folded. pos must not exceed
// text.size(), or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[pos + i];
        if (a >= 'A' && a <= 'Z') {
            a = static_cast<char>(a - 'A' + 'a');
        }
        if (a != prefix[i]) {
            return false;
        }
    }
    return true;
}

void AppendSpan(std::vector<RichText::Span>& out, std::string_view text, const std::optional<Color32>& color) {
    if (text.empty()) {
        return;
    }
    // Merging here also rejoins text that was split by a tag pair with nothing inside.
    if (!out.empty() && out.back().Color == color) {
        out.back().Text.append(text);
        return;
    }
    out.push_back(RichText::Span{std::string(text), color});
}

} // namespace

std::vector<RichText::Span> RichText::Parse(std::string_view text) {
    std::vector<Span> out;
    std::vector<Color32> stack;
    auto current = [&]() -> std::optional<Color32> {
        if (stack.empty()) {
            return std::nullopt;
        }
        return stack.back();
    };
    std::size_t plainStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        if (StartsWithNoCase(text, pos, OpenPrefix)) {
            std::size_t end = text.find('>', pos);
            if (end != std::string_view::npos) {
                // With the tag at pos 0 and a seven-character value, end is 14 and the length is
                // 14 - 0 - 7 = 7.
                std::string_view value = text.substr(pos + OpenPrefix.size(), end - pos - OpenPrefix.size());
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                    value = value.substr(1, value.size() - 2);
                }
                // An unreadable colour falls through to the ++pos below with plainStart unmoved,
                // so the tag's characters stay in the pending text.
                if (auto color = ParseHtmlColor(value)) {
                    // Flushed before the push, so the text ahead of the tag keeps the outer
                    // colour.
                    AppendSpan(out, text.substr(plainStart, pos - plainStart), current());
                    stack.push_back(*color);
                    pos = end + 1;
                    plainStart = pos;
                    continue;
                }
            }
        } else if (!stack.empty() && StartsWithNoCase(text, pos, CloseTag)) {
            AppendSpan(out, text.substr(plainStart, pos - plainStart), current());
            stack.pop_back();
            pos += CloseTag.size();
            plainStart = pos;
            continue;
        }
        ++pos;
    }
    AppendSpan(out, text.substr(plainStart), current());
    return out;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& span : Parse(text)) {
        out += span.Text;
    }
    return out;
}

std::vector<TextRun> RichText::Resolve(const std::vector<Span>& spans, const engine::Color& base) {
    std::vector<TextRun> runs;
    runs.reserve(spans.size());
    for (const auto& span : spans) {
        engine::Color c = base;
        if (span.Color) {
            c = engine::Color::FromColor32(*span.Color);
            // A tag alpha of 0.5 on a base alpha of 0.5 gives 0.25, so fading the base fades
            // tagged text too.
            c.A *= base.A;
        }
        runs.push_back(TextRun{span.Text, c});
    }
    return runs;
}

} // namespace engine
