#pragma once

#include "engine/core/Component.h"

// Lays the shown children of its object out in rows, left to right, so that a hidden button leaves no gap.
class GridPacker : public engine::Component {
public:
    int Columns = 6;
    float CellWidth = 170.0f;
    float CellHeight = 96.0f;
    float Gap = 8.0f;
    float Top = 4.0f;

    void Pack();

    void OnEnable() override { Pack(); }
    void LateUpdate() override { Pack(); }
};
