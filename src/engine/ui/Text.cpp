/*
 * Holds a text's content and turns it into a draw command. Runs caches the parsed spans but
 * applies the base colour on each call, so a colour change needs no new parse.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::SetText(std::string value) {
    if (value == content) {
        return;
    }
    content = std::move(value);
    spansValid = false;
}

std::string Text::PlainText() const {
    return RichText ? engine::RichText::Strip(content) : content;
}

void Text::SetFontSize(int size) {
    fontSize = std::max(size, MinFontSize);
}

std::vector<TextRun> Text::Runs(const engine::Color& base) const {
    // The cache remembers the RichText value it was built with, so flipping the flag forces a new
    // parse without a call to SetText.
    if (!spansValid || spansRich != RichText) {
        spans.clear();
        if (RichText) {
            spans = engine::RichText::Parse(content);
        } else if (!content.empty()) {
            spans.push_back(engine::RichText::Span{content, std::nullopt});
        }
        spansValid = true;
        spansRich = RichText;
    }
    return engine::RichText::Resolve(spans, base);
}

void Text::Emit(const CanvasNode& node, const SpriteAtlas& /*atlas*/, DrawList& out) const {
    engine::Color color = DrawColor(node);
    // Empty content still goes out when CaretByte is 0 or more, so that the command can carry the
    // caret.
    if (color.A <= 0.0f || (content.empty() && CaretByte < 0)) {
        return;
    }
    // WorldRect is the unrotated rectangle; a rotated node may reach into the clip even when this
    // finds no overlap.
    if (node.Clip && !node.Clip->Overlaps(node.WorldRect) && node.Rotation.IsIdentity()) {
        return;
    }
    DrawCommand cmd;
    cmd.Type = DrawCommandType::Text;
    cmd.Object = &Object();
    cmd.Dest = node.WorldRect;
    cmd.Clip = node.Clip;
    cmd.Tint = color;
    cmd.Runs = Runs(color);
    cmd.FontSize = static_cast<float>(fontSize) * std::fabs(node.Frame.Scale.Y);
    cmd.Alignment = Alignment;
    cmd.HorizontalOverflow = HorizontalOverflow;
    cmd.VerticalOverflow = VerticalOverflow;
    cmd.LineSpacing = LineSpacing;
    cmd.Bold = Bold;
    cmd.Font = Font;
    cmd.CaretByte = CaretByte;
    cmd.Rotation = node.RotationDegrees;
    cmd.RotationCenter = node.Rotation.Apply(node.WorldRect.Center());
    out.Commands.push_back(std::move(cmd));
}

} // namespace engine
