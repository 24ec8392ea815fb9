#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

// Lays the shown children of its object out in rows, left to right, so that a hidden button leaves no gap.
// The packer owns its children's anchors, size and position: it lays them out again whenever which of them are
// shown, or its own measures, changed since the last layout.
class GridPacker : public engine::Component {
public:
    int Columns = 6;
    float CellWidth = 170.0f;
    float CellHeight = 96.0f;
    float Gap = 8.0f;
    float Top = 4.0f;

    void Pack();

    void OnEnable() override { Pack(); }
    void LateUpdate() override;

private:
    struct Measures {
        int Columns;
        float CellWidth, CellHeight, Gap, Top;
        bool operator==(const Measures&) const = default;
    };
    Measures Current() const { return Measures{Columns, CellWidth, CellHeight, Gap, Top}; }
    bool ShownChanged() const;

    std::vector<const engine::SceneObject*> packed; // the shown children at the last layout, in order
    Measures packedWith{};
    std::uint64_t packedVersion = 0; // the object's children version at the last layout
    bool everPacked = false;
};
