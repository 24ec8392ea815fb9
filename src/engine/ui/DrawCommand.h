#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/Color.h"
#include "engine/ui/FontId.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace engine {

class SceneObject;
class SpriteAtlas;
struct Sprite;

enum class DrawCommandType {
    Quad,      // an axis-aligned rectangle, solid or a part of a sprite
    Triangles, // a triangle list (rotated quads, radial fills)
    Text       // text runs laid out in a box
};

struct DrawVertex {
    Vector2 Position; // canvas space
    Vector2 Uv;       // 0..1 across the sprite
};

// One thing for a backend to draw. Positions are in canvas reference pixels (y down); the backend maps them to
// the window through ScreenInfo.
struct DrawCommand {
    DrawCommandType Type = DrawCommandType::Quad;
    const SceneObject* Object = nullptr; // who emitted it (for inspection)
    Rect Dest;                           // Quad: where; Triangles: bounds; Text: the layout box
    std::optional<Rect> Clip;            // nothing outside this is drawn
    engine::Color Tint;                  // multiplies the sprite (or is the fill when there is no sprite)
    std::string Sprite;                  // SpriteAtlas name; empty for a solid fill
    // The atlas's sprite of that name when the list was built, so that a backend need not look it up by name again;
    // good only while the atlas stays at the list's AtlasRevision.
    const engine::Sprite* SpriteData = nullptr;
    Rect Uv{0.0f, 0.0f, 1.0f, 1.0f};  // Quad: the part of the sprite, as fractions of its size
    std::vector<DrawVertex> Vertices; // Triangles: three per triangle
    // Quad: window pixels added to Dest once mapped to the window, before its edges are rounded to whole pixels. It
    // places an object on the same whole pixels relative to its parent, whatever fraction of a pixel the parent
    // stands at, so that a moving parent and its children move together, pixel for pixel.
    Vector2 PixelShift;

    // Text (the runs carry their final colours; Tint is unused).
    std::vector<TextRun> Runs;
    float FontSize = 0.0f; // reference pixels
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Overflow;
    float LineSpacing = 1.0f;
    bool Bold = false;
    FontId Font = FontId::Interface;
    int CaretByte = -1;    // byte offset in the runs' joined text where a caret is drawn; -1 for none
    float Rotation = 0.0f; // degrees clockwise, about RotationCenter (the box's centre after rotation)
    Vector2 RotationCenter;
};

// The frame's draw commands in order, back to front.
struct DrawList {
    std::vector<DrawCommand> Commands;
    // The atlas the commands' SpriteData point into, and its revision then.
    const SpriteAtlas* Atlas = nullptr;
    std::uint64_t AtlasRevision = 0;
    void Clear() {
        Commands.clear();
        Atlas = nullptr;
    }
};

} // namespace engine
