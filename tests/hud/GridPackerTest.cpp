#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "hud/GridPacker.h"
#include "support/GameWorldFixture.h"

namespace {

class GridPackerTest : public GameWorldFixture {
protected:
    GridPackerTest() {
        GetWorld().Scenes().RegisterScene("Bar", [](engine::SceneObject&) {});
        GetWorld().Scenes().LoadSceneNow("Bar");
    }
    engine::SceneObject& Root() { return GetWorld().Scenes().ActiveRoot(); }
    static engine::Vector2 At(const engine::SceneObject* o) { return o->GetTransform().AnchoredPosition; }
};

// The packer lays out again only when which children show, or its measures, changed: every such change between
// frames must still leave no gap.
TEST_F(GridPackerTest, AHiddenShownOrRemovedChildLeavesNoGapAndNewMeasuresApply) {
    engine::SceneObject& bar = Root().CreateChild("Bar");
    std::vector<engine::SceneObject*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(&bar.CreateChild("Cell"));
    }
    auto& packer = bar.AddComponent<GridPacker>();
    packer.Columns = 3;
    packer.CellWidth = 100.0f;
    packer.CellHeight = 50.0f;
    packer.Gap = 10.0f;
    packer.Top = 0.0f;
    RunFrames(1);
    const engine::Vector2 first{10.0f, 0.0f};
    const engine::Vector2 second{120.0f, 0.0f};
    const engine::Vector2 nextRow{10.0f, 55.0f};
    EXPECT_EQ(At(cells[1]), second);
    EXPECT_EQ(At(cells[3]), nextRow);

    cells[0]->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(At(cells[1]), first);
    EXPECT_EQ(At(cells[3]), (engine::Vector2{230.0f, 0.0f}));

    cells[0]->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(At(cells[1]), second);

    cells[1]->Destroy();
    RunFrames(1);
    EXPECT_EQ(At(cells[2]), second);

    packer.Columns = 1;
    RunFrames(1);
    EXPECT_EQ(At(cells[2]), (engine::Vector2{10.0f, 55.0f}));
    EXPECT_EQ(cells[3]->GetTransform().SizeDelta, (engine::Vector2{100.0f, 50.0f}));

    // A child added, moved among its siblings or taken elsewhere is laid out by the next frame as well.
    engine::SceneObject& added = bar.CreateChild("Cell");
    RunFrames(1);
    EXPECT_EQ(At(&added), (engine::Vector2{10.0f, 165.0f}));
    added.SetSiblingIndex(0);
    RunFrames(1);
    EXPECT_EQ(At(&added), (engine::Vector2{10.0f, 0.0f}));
    EXPECT_EQ(At(cells[0]), (engine::Vector2{10.0f, 55.0f}));
    added.SetParent(Root());
    RunFrames(1);
    EXPECT_EQ(At(cells[0]), (engine::Vector2{10.0f, 0.0f}));
    // Hidden and shown again between two frames, a child keeps its place.
    cells[2]->SetActive(false);
    cells[2]->SetActive(true);
    cells[2]->GetTransform().AnchoredPosition = engine::Vector2{-1.0f, -1.0f};
    RunFrames(1);
    EXPECT_EQ(At(cells[2]), (engine::Vector2{-1.0f, -1.0f})) << "nothing to lay out again";
    cells[3]->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(At(cells[2]), (engine::Vector2{10.0f, 55.0f}));
}

} // namespace
