#pragma once

namespace engine {
class SceneObject;
}
class ApgreidPrestige;

// Fills one row object of the archaeologist list with its parts.
class ArchaeologistRowBuilder {
public:
    static constexpr float RowHeight = 200.0f;

    static ApgreidPrestige& Build(engine::SceneObject& row);
};
