#pragma once

#include <string>
#include <vector>

#include "engine/ui/FontId.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

// Text in its object's rectangle. With RichText on, <color=#RRGGBB>…</color> tags colour parts of it.
// Texts are not raycast targets unless asked, so a label never steals a press from what lies under it.
class Text : public Graphic {
public:
    // Smaller type does not read on a phone.
    static constexpr int MinFontSize = 28;

    Text() { RaycastTarget = false; }

    const std::string& GetText() const { return content; }
    void SetText(std::string value);
    // The text as shown, without tags.
    std::string PlainText() const;

    int FontSize() const { return fontSize; }
    // Reference pixels, at least MinFontSize.
    void SetFontSize(int size);

    TextAlignment Alignment = TextAlignment::MiddleCenter;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Overflow;
    float LineSpacing = 1.0f;
    bool Bold = false;
    // The face to draw with; translated rich labels follow the language.
    FontId Font = FontId::Interface;
    // Off for text the player typed, so that a typed tag shows as typed.
    bool RichText = true;
    // Byte offset in the shown text where a caret is drawn, or -1 (set by InputField).
    int CaretByte = -1;

    // The runs to draw: the spans resolved against Color.
    std::vector<TextRun> Runs(const engine::Color& base) const;

    void Emit(const CanvasNode& node, const SpriteAtlas& atlas, DrawList& out) const override;

private:
    std::string content;
    int fontSize = 36;
    // Parsed once per change of the content.
    mutable std::vector<engine::RichText::Span> spans;
    mutable bool spansValid = false;
    mutable bool spansRich = true;
};

} // namespace engine
