#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Simple stretches the sprite over the rectangle; Sliced keeps the sprite's border at its pixel size (one
// sprite pixel per reference pixel) and stretches the middle; Filled shows the FillAmount share of it.
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod {
    Horizontal, // from the left (from the right with FillFromEnd)
    Vertical,   // from the bottom (from the top with FillFromEnd)
    Radial360   // from the top, clockwise (counter-clockwise with FillFromEnd)
};

// A sprite from the SpriteAtlas, or a solid rectangle of Color when SpriteName is empty or unknown.
class Image : public Graphic {
public:
    std::string SpriteName;
    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    float FillAmount = 1.0f; // 0..1; values outside are clamped when drawn
    bool FillFromEnd = false;
    // Simple and Filled images keep the sprite's proportions, centred in the rectangle.
    bool PreserveAspect = false;

    void Emit(const CanvasNode& node, const SpriteAtlas& atlas, DrawList& out) const override;
};

} // namespace engine
