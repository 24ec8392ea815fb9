/*
 * Makes the rows of a scrolling list as they come near the view and keeps them in a vector by
 * index. SetCount sizes the content for the full list, so scrolling covers rows that do not exist
 * yet. MakeVisibleRows then turns the scroll offset into an index range, after enabling and on
 * each LateUpdate, and calls Row for the gaps.
 */
#include "common/kit/LazyList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void LazyList::SetCount(int value) {
    count = std::max(0, value);
    if (Content) {
        auto& t = Content->GetTransform();
        // The gap after the last row is taken off: three rows of 160 with spacing 12 give 516 - 12
        // = 504.
        t.SizeDelta.Y = count == 0 ? 0.0f : RowTop(count) - Spacing;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]) {
            // Also shows rows again that a smaller count had hidden.
            rows[i]->SetActive(static_cast<int>(i) < count);
        }
    }
    if (IsActiveAndEnabled()) {
        MakeVisibleRows();
    }
}

engine::SceneObject* LazyList::Row(int index) {
    if (index < 0 || index >= count || !Content) {
        return nullptr;
    }
    // Skipped indices stay nullptr, so a jump to a far row does not make those before it.
    if (rows.size() <= static_cast<std::size_t>(index)) {
        rows.resize(static_cast<std::size_t>(index) + 1, nullptr);
    }
    engine::SceneObject*& row = rows[static_cast<std::size_t>(index)];
    if (!row) {
        row = &Content->CreateChild("Row_" + std::to_string(index));
        auto& t = row->GetTransform();
        t.AnchorMin = {0.0f, 0.0f};
        t.AnchorMax = {1.0f, 0.0f};
        t.Pivot = {0.0f, 0.0f};
        t.AnchoredPosition = {0.0f, RowTop(index)};
        t.SizeDelta = {0.0f, RowHeight};
        if (MakeRow) {
            MakeRow(index, *row);
        }
    }
    row->SetActive(true);
    return row;
}

void LazyList::ScrollToRow(int index) {
    if (engine::SceneObject* row = Row(index); row && Scroll) {
        Scroll->ScrollToChild(*row);
    }
}

void LazyList::MakeVisibleRows() {
    if (!Content || count == 0) {
        return;
    }
    const float offset = Scroll ? Scroll->ScrollOffset() : 0.0f;
    const float viewHeight = Scroll ? engine::RectTransform::WorldRect(Scroll->Object()).Height : 2000.0f;
    const float top = std::max(0.0f, offset - Lookahead);
    const float bottom = offset + viewHeight + Lookahead;
    const float pitch = RowHeight + Spacing;
    // With the default sizes the pitch is 172. At offset 1000 in a view 800 high, the range 600 to
    // 2200 gives rows 3 to 13.
    const int first = std::max(0, static_cast<int>(std::floor(top / pitch)));
    const int last = std::min(count - 1, static_cast<int>(std::ceil(bottom / pitch)));
    for (int i = first; i <= last; ++i) {
        if (rows.size() <= static_cast<std::size_t>(i) || !rows[static_cast<std::size_t>(i)]) {
            Row(i);
        }
    }
}

void LazyList::OnEnable() {
    MakeVisibleRows();
}

void LazyList::LateUpdate() {
    MakeVisibleRows();
}
