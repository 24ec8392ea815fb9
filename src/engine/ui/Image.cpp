/*
 * Turns an image into draw commands, all copied from one base that carries the owner, clip, tint
 * and sprite. The image type then decides the shape: a plain quad, a three by three grid that
 * keeps the sprite's borders, a quad cut to the fill share, or a fan of triangles for a radial
 * fill. Rectangles and sprite fractions are worked out unrotated, and the node's rotation is
 * applied only as vertices are made.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

float Clamp01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f; // NaN gives 0
}

// Appends a quad, as triangles when the node is rotated, skipping it when the clip hides it.
void AddQuad(const CanvasNode& node, const DrawCommand& base, const Rect& dest, const Rect& uv, DrawList& out) {
    if (dest.Empty()) {
        return;
    }
    // Without rotation the clip can be tested against dest directly. A partly covered quad is kept
    // whole and carries the clip in its command.
    if (node.Rotation.IsIdentity()) {
        if (base.Clip && !base.Clip->Overlaps(dest)) {
            return;
        }
        DrawCommand cmd = base;
        cmd.Type = DrawCommandType::Quad;
        cmd.Dest = dest;
        cmd.Uv = uv;
        out.Commands.push_back(std::move(cmd));
        return;
    }
    DrawCommand cmd = base;
    cmd.Type = DrawCommandType::Triangles;
    cmd.Dest = dest;
    std::array<DrawVertex, 4> v{
        DrawVertex{node.Rotation.Apply({dest.Left(), dest.Top()}), {uv.Left(), uv.Top()}},
        DrawVertex{node.Rotation.Apply({dest.Right(), dest.Top()}), {uv.Right(), uv.Top()}},
        DrawVertex{node.Rotation.Apply({dest.Right(), dest.Bottom()}), {uv.Right(), uv.Bottom()}},
        DrawVertex{node.Rotation.Apply({dest.Left(), dest.Bottom()}), {uv.Left(), uv.Bottom()}},
    };
    cmd.Vertices = {v[0], v[1], v[2], v[0], v[2], v[3]};
    out.Commands.push_back(std::move(cmd));
}

// Tries the full width first and falls back to the full height if that is too tall. In a 100 by
// 100 rectangle, a 200 by 100 sprite becomes 100 by 50, moved down by 25.
Rect FitAspect(const Rect& r, const Sprite& s) {
    float spriteAspect = static_cast<float>(s.Width) / static_cast<float>(s.Height);
    if (r.Empty()) {
        return r;
    }
    float w = r.Width;
    float h = w / spriteAspect;
    if (h > r.Height) {
        h = r.Height;
        w = h * spriteAspect;
    }
    return Rect{r.X + (r.Width - w) * 0.5f, r.Y + (r.Height - h) * 0.5f, w, h};
}

// Cuts the rectangle and the sprite at matching border lines, then pairs the nine cells; edges and
// the middle take up the space the corners leave.
void AddSliced(const CanvasNode& node, const DrawCommand& base, const Rect& r, const Sprite& s, DrawList& out) {
    // Borders shrink in proportion when the rectangle is smaller than they are.
    float scaleX = node.Frame.Scale.X == 0.0f ? 0.0f : std::fabs(node.Frame.Scale.X);
    float scaleY = node.Frame.Scale.Y == 0.0f ? 0.0f : std::fabs(node.Frame.Scale.Y);
    float l = s.Border.Left * scaleX;
    float rt = s.Border.Right * scaleX;
    float t = s.Border.Top * scaleY;
    float b = s.Border.Bottom * scaleY;
    // Borders of 20 and 20 in a width of 30 give k = 0.75, so both become 15 and the inner cut
    // lines meet instead of crossing.
    if (l + rt > r.Width && l + rt > 0.0f) {
        float k = r.Width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (t + b > r.Height && t + b > 0.0f) {
        float k = r.Height / (t + b);
        t *= k;
        b *= k;
    }
    float xs[4] = {r.Left(), r.Left() + l, r.Right() - rt, r.Right()};
    float ys[4] = {r.Top(), r.Top() + t, r.Bottom() - b, r.Bottom()};
    float w = static_cast<float>(s.Width);
    float h = static_cast<float>(s.Height);
    // Sprite fractions use the unscaled borders, so a shrunken corner still shows its whole border
    // art.
    float us[4] = {0.0f, s.Border.Left / w, 1.0f - s.Border.Right / w, 1.0f};
    float vs[4] = {0.0f, s.Border.Top / h, 1.0f - s.Border.Bottom / h, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect dest{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            Rect uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            AddQuad(node, base, dest, uv, out);
        }
    }
}

// The point where a ray from the centre at `angle` (radians from straight up, clockwise) meets the rectangle.
Vector2 EdgePoint(const Rect& r, double angle) {
    Vector2 c = r.Center();
    double dx = std::sin(angle);
    double dy = -std::cos(angle);
    double hx = r.Width * 0.5;
    double hy = r.Height * 0.5;
    // The nearer side ends the ray. A direction almost parallel to a pair of sides gets a huge
    // distance, which avoids dividing by zero and lets the other pair win.
    double tx = std::fabs(dx) > 1e-12 ? hx / std::fabs(dx) : 1e30;
    double ty = std::fabs(dy) > 1e-12 ? hy / std::fabs(dy) : 1e30;
    double t = std::min(tx, ty);
    return Vector2{static_cast<float>(c.X + dx * t), static_cast<float>(c.Y + dy * t)};
}

// Builds a fan around the centre, clockwise from the top. On a square, a fill of 0.25 sweeps to
// pi/2 and passes one corner at pi/4, giving two triangles.
void AddRadial(const CanvasNode& node, const DrawCommand& base, const Rect& r, const Rect& uv, float fill,
               bool counterClockwise, DrawList& out) {
    if (fill <= 0.0f || r.Empty()) {
        return;
    }
    double sweep = fill * 2.0 * Pi;
    // Sample the edge at the start, the end and every corner in between so each triangle lies on one side.
    std::vector<double> angles{0.0};
    double cornerAngle = std::atan2(r.Width, r.Height); // angle of the top-right corner from straight up
    const double corners[4] = {cornerAngle, Pi - cornerAngle, Pi + cornerAngle, 2.0 * Pi - cornerAngle};
    for (double a : corners) {
        if (a < sweep) {
            angles.push_back(a);
        }
    }
    angles.push_back(sweep);
    auto toVertex = [&](Vector2 p) {
        float u = uv.X + (p.X - r.X) / r.Width * uv.Width;
        float v = uv.Y + (p.Y - r.Y) / r.Height * uv.Height;
        return DrawVertex{node.Rotation.Apply(p), Vector2{u, v}};
    };
    Vector2 c = r.Center();
    // Counter-clockwise fills reuse the clockwise points, flipped about the centre's x. Flipping
    // comes before the sprite fraction is taken, so the picture itself is not mirrored.
    auto mirror = [&](Vector2 p) { return counterClockwise ? Vector2{2.0f * c.X - p.X, p.Y} : p; };
    DrawCommand cmd = base;
    cmd.Type = DrawCommandType::Triangles;
    cmd.Dest = r;
    DrawVertex center = toVertex(c);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        cmd.Vertices.push_back(center);
        cmd.Vertices.push_back(toVertex(mirror(EdgePoint(r, angles[i]))));
        cmd.Vertices.push_back(toVertex(mirror(EdgePoint(r, angles[i + 1]))));
    }
    out.Commands.push_back(std::move(cmd));
}

} // namespace

void Image::Emit(const CanvasNode& node, const SpriteAtlas& atlas, DrawList& out) const {
    DrawCommand base;
    base.Object = &Object();
    base.Clip = node.Clip;
    base.Tint = DrawColor(node);
    if (base.Tint.A <= 0.0f) {
        return;
    }
    const Sprite* sprite = SpriteName.empty() ? nullptr : atlas.Find(SpriteName);
    if (sprite) {
        base.Sprite = SpriteName;
        base.SpriteData = sprite;
    }
    Rect r = node.WorldRect;
    if (sprite && PreserveAspect && Type != ImageType::Sliced) {
        r = FitAspect(r, *sprite);
    }
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Without a border there is nothing to keep, so a sliced image falls through to the plain quad
    // below.
    if (Type == ImageType::Sliced && sprite && sprite->Border.Any()) {
        AddSliced(node, base, r, *sprite, out);
        return;
    }
    if (Type != ImageType::Filled) {
        AddQuad(node, base, r, uv, out);
        return;
    }
    float fill = Clamp01(FillAmount);
    switch (Method) {
    case FillMethod::Horizontal: {
        // Rectangle and sprite part shrink together, so the sprite is cut rather than squeezed.
        // Width 200 at fill 0.25 shows 50 pixels; from the end, the part starts at 0.75.
        Rect dest{r.X, r.Y, r.Width * fill, r.Height};
        Rect part{0.0f, 0.0f, fill, 1.0f};
        if (FillFromEnd) {
            dest.X = r.Right() - dest.Width;
            part.X = 1.0f - fill;
        }
        AddQuad(node, base, dest, part, out);
        break;
    }
    case FillMethod::Vertical: {
        // The bottom is the larger y, so the default fill takes the last share of the sprite's
        // height.
        Rect dest{r.X, r.Bottom() - r.Height * fill, r.Width, r.Height * fill};
        Rect part{0.0f, 1.0f - fill, 1.0f, fill};
        if (FillFromEnd) {
            dest.Y = r.Y;
            part.Y = 0.0f;
        }
        AddQuad(node, base, dest, part, out);
        break;
    }
    case FillMethod::Radial360:
        AddRadial(node, base, r, uv, fill, FillFromEnd, out);
        break;
    }
}

} // namespace engine
