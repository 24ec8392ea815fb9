/*
 * Keeps the rock and lava behind the sinking column going with a fixed set of objects. Heights are
 * in blocks: Deal sets those of the surface lines once, Advance moves the topmost rock row, and at
 * intervals the upper lava, below the lowest, and Place turns the heights into pixels. Advance
 * changes only heights, so its effect shows at the next Place.
 */
#include "mining/LevelBackground.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "mining/Lava.h"
#include "mining/LevelBackgroundRow.h"
#include "mining/MineLayout.h"

void LevelBackground::Deal() {
    if (dealt) {
        return;
    }
    dealt = true;
    // Decoration only: the cosmetic stream keeps game results independent of it.
    auto& rnd = GetWorld().GetRandom().Cosmetic;
    // Fisher-Yates shuffle from the end: Range leaves out its upper bound, so j is 0 to i - 1 and
    // the last index stays inside the list.
    for (int i = static_cast<int>(BackgroundLines.size()); i >= 1; --i) {
        int j = rnd.Range(0, i);
        std::swap(BackgroundLines[static_cast<std::size_t>(i - 1)], BackgroundLines[static_cast<std::size_t>(j)]);
    }
    LinePositions.assign(BackgroundLines.size(), 0.0);
    for (std::size_t i = 0; i < BackgroundLines.size(); ++i) {
        // Heights go by the shuffled order: five lines stand at 5, 4, 3, 2 and 1, one block apart.
        LinePositions[i] = SurfaceTop - static_cast<double>(i);
        const auto& children = BackgroundLines[i]->Children();
        for (std::size_t c = 0; c < children.size() && c < SurfaceObjectsPerLine; ++c) {
            children[c]->SetActive(rnd.Range(0, 100) < SurfaceObjectPercent);
        }
    }
}

void LevelBackground::Advance() {
    if (!BackgroundLines1.empty()) {
        // With rows from 4 down to -15, the one at 4 goes to -16, so the rows stay one block apart
        // without a gap. An empty list must not get here, as there would be no element to
        // dereference.
        auto highest = std::max_element(BackgroundLines1.begin(), BackgroundLines1.end(),
                                        [](auto* a, auto* b) { return a->PositionY < b->PositionY; });
        auto lowest = std::min_element(BackgroundLines1.begin(), BackgroundLines1.end(),
                                       [](auto* a, auto* b) { return a->PositionY < b->PositionY; });
        (*highest)->PositionY = (*lowest)->PositionY - 1.0;
    }
    ++BlocksPassed;
    if (BlocksPassed % LavaSpan == 0 && Lava1 && Lava2) {
        // With planes at 5 and -10, the 15th block sends the first to -25 and the 30th sends the
        // second to -40. The companions are not compared themselves; they follow the choice made
        // here, so each must stay level with its partner.
        Lava* upper = Lava1->PositionY >= Lava2->PositionY ? Lava1 : Lava2;
        Lava* lower = upper == Lava1 ? Lava2 : Lava1;
        upper->PositionY = lower->PositionY - LavaSpan;
        Lava* upperCompanion = upper == Lava1 ? Lava1_2 : Lava2_2;
        Lava* otherCompanion = upper == Lava1 ? Lava2_2 : Lava1_2;
        if (upperCompanion && otherCompanion) {
            upperCompanion->PositionY = otherCompanion->PositionY - LavaSpan;
        }
    }
}

void LevelBackground::Place(double activeY, float scroll) {
    // The surface heights exist only after the deal; without it the first loop would place no
    // line.
    Deal();
    for (std::size_t i = 0; i < BackgroundLines.size() && i < LinePositions.size(); ++i) {
        BackgroundLines[i]->GetTransform().AnchoredPosition.Y = MineLayout::PixelTop(LinePositions[i], activeY, scroll);
    }
    for (auto* row : BackgroundLines1) {
        row->Object().GetTransform().AnchoredPosition.Y = MineLayout::PixelTop(row->PositionY, activeY, scroll);
    }
    for (Lava* lava : {Lava1, Lava1_2, Lava2, Lava2_2}) {
        if (lava) {
            lava->Object().GetTransform().AnchoredPosition.Y = MineLayout::PixelTop(lava->PositionY, activeY, scroll);
        }
    }
}
