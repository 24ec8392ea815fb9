/*
 * Builds the texture coordinates of a cube from its scale in the world: Calculate gathers the
 * scale and UvsFor gives the same four corners to each face.
 */
#include "hud/RecalcCubeTexture.h"

#include "engine/core/SceneObject.h"

std::array<engine::Vector2, RecalcCubeTexture::Faces * 4> RecalcCubeTexture::UvsFor(float sx, float sy) {
    std::array<engine::Vector2, Faces * 4> uvs{};
    for (int f = 0; f < Faces; ++f) {
        uvs[static_cast<std::size_t>(f * 4 + 0)] = engine::Vector2{0.0f, 0.0f};
        uvs[static_cast<std::size_t>(f * 4 + 1)] = engine::Vector2{sx, 0.0f};
        uvs[static_cast<std::size_t>(f * 4 + 2)] = engine::Vector2{0.0f, sy};
        uvs[static_cast<std::size_t>(f * 4 + 3)] = engine::Vector2{sx, sy};
    }
    return uvs;
}

void RecalcCubeTexture::Calculate() {
    // The world scale is the product of the local scales up the tree.
    engine::Vector2 scale{1.0f, 1.0f};
    for (const engine::SceneObject* o = &Object(); o && o->Parent(); o = o->Parent()) {
        scale.X *= o->GetTransform().LocalScale.X;
        scale.Y *= o->GetTransform().LocalScale.Y;
    }
    Uvs = UvsFor(scale.X, scale.Y);
    Mesh = MeshName;
    // Coordinates above 1 tile only when the texture wraps: a scale of 3 by 2 puts the top-right
    // corner at (3, 2), three repeats across and two up.
    WrapRepeat = true;
}
