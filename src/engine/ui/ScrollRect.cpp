/*
 * Scrolls a content object vertically by changing its anchored position, and measures the offset
 * back from the resolved rectangles instead of storing it. Drags, the wheel, coasting and the
 * ScrollTo calls all end in SetOffset, which clamps to the range. During a drag OnDrag adds up the
 * movement and LateUpdate turns it into a smoothed velocity; afterwards LateUpdate coasts on that
 * velocity until it fades or an end is reached.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

bool IsUnder(const SceneObject& child, const SceneObject& ancestor) {
    for (const SceneObject* o = child.Parent(); o; o = o->Parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

// ScrollTo and ScrollToChild call this before measuring, so that the rectangles they read come
// from a rebuilt layout.
void ScrollRect::RefreshLayout() const {
    if (Content) {
        if (auto* layout = Content->GetComponent<VerticalLayoutGroup>()) {
            layout->Rebuild();
        }
    }
}

float ScrollRect::ScrollRange() const {
    if (!Content) {
        return 0.0f;
    }
    Rect canvas = GetWorld().State<ScreenInfo>().CanvasRect();
    Rect view = RectTransform::WorldRect(Object(), canvas);
    Rect content = RectTransform::WorldRect(*Content, canvas);
    return std::max(0.0f, content.Height - view.Height);
}

float ScrollRect::ScrollOffset() const {
    if (!Content) {
        return 0.0f;
    }
    Rect canvas = GetWorld().State<ScreenInfo>().CanvasRect();
    Rect view = RectTransform::WorldRect(Object(), canvas);
    Rect content = RectTransform::WorldRect(*Content, canvas);
    return view.Top() - content.Top();
}

float ScrollRect::VerticalNormalizedPosition() const {
    float range = ScrollRange();
    if (range <= 0.0f) {
        return 1.0f;
    }
    // With a range of 400 and an offset of 100 this is 1 - 100 / 400 = 0.75.
    return std::clamp(1.0f - ScrollOffset() / range, 0.0f, 1.0f);
}

void ScrollRect::SetOffset(float offset) {
    // IsUnder also proves that Content has a parent, which is dereferenced below.
    if (!Content || !IsUnder(*Content, Object())) {
        return;
    }
    float range = ScrollRange();
    float target = std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, range);
    float change = target - ScrollOffset();
    if (change == 0.0f) {
        return;
    }
    // Canvas pixels to the content's own layout units, through the scales above it.
    LayoutFrame parentFrame;
    Rect parentLocal;
    RectTransform::Resolve(*Content->Parent(), GetWorld().State<ScreenInfo>().CanvasRect(), parentFrame, parentLocal);
    // A change of 30 canvas pixels under a parent scale of 0.5 takes 60 layout units. A zero scale
    // counts as 1 to avoid dividing by zero.
    float scale = parentFrame.Scale.Y == 0.0f ? 1.0f : parentFrame.Scale.Y;
    Content->GetTransform().AnchoredPosition.Y -= change / scale;
}

void ScrollRect::ScrollTo(float position) {
    RefreshLayout();
    float p = std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 1.0f;
    velocity = 0.0f;
    SetOffset((1.0f - p) * ScrollRange());
}

void ScrollRect::ScrollToChild(const SceneObject& child) {
    if (!Content || !IsUnder(child, *Content)) {
        return;
    }
    RefreshLayout();
    velocity = 0.0f;
    Rect canvas = GetWorld().State<ScreenInfo>().CanvasRect();
    Rect view = RectTransform::WorldRect(Object(), canvas);
    Rect r = RectTransform::WorldRect(child, canvas);
    float offset = ScrollOffset();
    // A child whose top is 40 above the view lowers the offset by 40; one too tall and starting
    // below the view's top gives a negative difference, which raises it.
    if (r.Top() < view.Top() || r.Height > view.Height) {
        offset -= view.Top() - r.Top();
    } else if (r.Bottom() > view.Bottom()) {
        offset += r.Bottom() - view.Bottom();
    }
    SetOffset(offset);
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = 0.0f;
    pendingDrag = 0.0f;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging = true;
    velocity = 0.0f;
    pendingDrag = 0.0f;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging) {
        return;
    }
    // A finger moving up pulls the list up: further down its content.
    float before = ScrollOffset();
    SetOffset(before - data.Delta.Y);
    // Counts the movement that the clamp let through, not the finger's, so pulling against an end
    // builds no speed.
    pendingDrag += ScrollOffset() - before;
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging = false;
    if (!Inertia) {
        velocity = 0.0f;
    }
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    velocity = 0.0f;
    SetOffset(ScrollOffset() - data.ScrollDelta * ScrollSensitivity);
}

void ScrollRect::LateUpdate() {
    float dt = GetWorld().Time().UnscaledDeltaTime;
    // The negated test refuses NaN as well as zero, and pendingDrag is kept for the next frame
    // that has time.
    if (!(dt > 0.0f)) {
        return;
    }
    if (dragging) {
        if (Inertia) {
            // Smoothed speed of the finger, so one jerky frame does not decide the throw.
            float speed = pendingDrag / dt;
            // At dt = 0.02 the velocity moves a fifth of the way to the new speed; from dt = 0.1
            // up it takes it whole.
            velocity += (speed - velocity) * std::min(1.0f, dt * 10.0f);
        }
        pendingDrag = 0.0f;
        return;
    }
    if (velocity == 0.0f) {
        return;
    }
    // The power makes the decay independent of frame rate: two steps of half a second multiply to
    // 0.135, the same as one step of a second.
    velocity *= std::pow(DecelerationRate, dt);
    if (std::fabs(velocity) < 1.0f) {
        velocity = 0.0f;
        return;
    }
    float before = ScrollOffset();
    SetOffset(before + velocity * dt);
    if (ScrollOffset() == before) {
        velocity = 0.0f; // reached an end
    }
}

} // namespace engine
