#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ScrollRect;
class SceneObject;
} // namespace engine

// A scrolling list of equal rows whose rows are made only when they first come near the view, so a long list
// costs nothing until it is scrolled. Rows stay once made. MakeRow fills a fresh row object (already placed and
// sized) for an index; it belongs to the panel that owns the list and lives exactly as long as it.
class LazyList : public engine::Component {
public:
    engine::ScrollRect* Scroll = nullptr;
    engine::SceneObject* Content = nullptr;
    float RowHeight = 160.0f;
    float Spacing = 12.0f;
    // Rows within this distance of the view are made ahead of time.
    float Lookahead = 400.0f;
    std::function<void(int index, engine::SceneObject& row)> MakeRow;

    // Sets the number of rows; existing rows beyond it are hidden, not destroyed.
    void SetCount(int count);
    int Count() const { return count; }
    // The row object of an index, made now if it was not yet; nullptr outside the list.
    engine::SceneObject* Row(int index);
    // Rows made so far (for tests and refreshes), in index order; unmade ones are nullptr.
    const std::vector<engine::SceneObject*>& Rows() const { return rows; }
    // Scrolls so that the row is in view.
    void ScrollToRow(int index);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void MakeVisibleRows();
    float RowTop(int index) const { return static_cast<float>(index) * (RowHeight + Spacing); }

    int count = 0;
    std::vector<engine::SceneObject*> rows;
};
