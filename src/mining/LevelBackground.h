#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
class Lava;
class LevelBackgroundRow;

// The rock behind the column. The surface lines above the first block are dealt once at the start; the rock rows
// and the lava planes below are recycled downwards as the column sinks.
class LevelBackground : public engine::Component {
public:
    static constexpr int LavaSpan = 15;
    static constexpr int SurfaceObjectPercent = 70;
    static constexpr int SurfaceObjectsPerLine = 5;
    // Height of the first surface line: the lines stand directly above the first block's row.
    static constexpr double SurfaceTop = 5.0;

    std::vector<engine::SceneObject*> BackgroundLines;
    std::vector<LevelBackgroundRow*> BackgroundLines1;
    Lava* Lava1 = nullptr;
    Lava* Lava1_2 = nullptr;
    Lava* Lava2 = nullptr;
    Lava* Lava2_2 = nullptr;

    // Heights of the surface lines, by list index.
    std::vector<double> LinePositions;
    int BlocksPassed = 0;

    // Shuffles the surface lines and deals their objects; once per scene, whichever of the start or the first
    // placement comes first.
    void Deal();
    void Start() override { Deal(); }
    // One block was destroyed: the top rock row moves to the bottom, and every 15 blocks a lava plane does.
    void Advance();
    // Places everything in pixels for the active block's height.
    void Place(double activeY, float scroll);

private:
    bool dealt = false;
};
