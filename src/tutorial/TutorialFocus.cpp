/*
 * Covers the screen with four rectangles that leave a hole over one control, and lays a pulsing
 * frame around it. The layout is worked out anew from the world rectangles of the lock and the
 * target in each LateUpdate, so nothing about the target's place is stored.
 */
#include "tutorial/TutorialFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// With anchors and pivot at zero, x and y are offsets from the parent's origin corner. A rectangle
// without width or height is switched off, so an empty shade takes no presses.
void Place(engine::SceneObject* object, float x, float y, float w, float h) {
    if (!object) {
        return;
    }
    auto& t = object->GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {0.0f, 0.0f};
    t.Pivot = {0.0f, 0.0f};
    t.AnchoredPosition = {x, y};
    t.SizeDelta = {std::max(0.0f, w), std::max(0.0f, h)};
    object->SetActive(w > 0.0f && h > 0.0f);
}

} // namespace

void TutorialFocus::SetTarget(engine::SceneObject* target) {
    Target = target;
    // Lays the shades out at once, so they do not stay at the previous target until the next
    // update.
    LateUpdate();
}

void TutorialFocus::LateUpdate() {
    const engine::Rect area = engine::RectTransform::WorldRect(Object());
    const bool hole = Target && Target->ActiveInHierarchy();
    if (!hole) {
        Place(Shades[0], 0.0f, 0.0f, area.Width, area.Height);
        for (int i = 1; i < 4; ++i) {
            Place(Shades[i], 0.0f, 0.0f, 0.0f, 0.0f);
        }
        if (Ring) {
            Ring->Object().SetActive(false);
        }
        return;
    }
    const engine::Rect r = engine::RectTransform::WorldRect(*Target);
    // Clamping keeps the shades inside the lock's area. A control wholly below the screen gets top
    // and bottom equal to the height, so the first shade covers everything and the others are
    // empty.
    const float left = std::clamp(r.Left() - area.X, 0.0f, area.Width);
    const float right = std::clamp(r.Right() - area.X, 0.0f, area.Width);
    const float top = std::clamp(r.Top() - area.Y, 0.0f, area.Height);
    const float bottom = std::clamp(r.Bottom() - area.Y, 0.0f, area.Height);
    // In an area of 1000 by 2000 with a control from (100, 1500) to (300, 1600), the top shade is
    // 1500 high, the bottom one 400, the left one 100 wide and the right one 700.
    Place(Shades[0], 0.0f, 0.0f, area.Width, top);
    Place(Shades[1], 0.0f, bottom, area.Width, area.Height - bottom);
    Place(Shades[2], 0.0f, top, left, bottom - top);
    Place(Shades[3], right, top, area.Width - right, bottom - top);
    if (Ring) {
        // Unscaled time keeps the frame pulsing when game time is slowed or stopped. One cycle
        // lasts a second, and the margin swings between 4 and 16 units.
        pulse = std::fmod(pulse + GetWorld().Time().UnscaledDeltaTime, 1.0f);
        const float grow = 10.0f + 6.0f * std::sin(pulse * 6.2831853f);
        Place(&Ring->Object(), left - grow, top - grow, right - left + 2.0f * grow, bottom - top + 2.0f * grow);
    }
}
