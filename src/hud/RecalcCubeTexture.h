#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// Tiles a cube's texture by the object's scale, so that a stretched block keeps square bricks: each face's
// texture repeats sx times across and sy times up.
class RecalcCubeTexture : public engine::Component {
public:
    static constexpr int Faces = 6;
    static constexpr const char* MeshName = "Cube Instance";

    // Four corners per face (bottom-left, bottom-right, top-left, top-right).
    std::array<engine::Vector2, Faces * 4> Uvs{};
    std::string Mesh;
    bool WrapRepeat = false;

    static std::array<engine::Vector2, Faces * 4> UvsFor(float sx, float sy);
    void Calculate();
};
