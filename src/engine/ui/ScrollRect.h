#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class SceneObject;

// A vertical scroll view. Its own object is the viewport: everything under it is clipped to its rectangle.
// Content (a child) is moved up and down by drags, the wheel and the Scroll calls, never past its ends; after
// a drag it keeps moving and slows down (Inertia). A content shorter than the viewport stays at the top.
// Positions are normalised like the engines': 1 is the top, 0 the bottom.
class ScrollRect : public Component, public PointerHandler {
public:
    SceneObject* Content = nullptr;
    bool Inertia = true;
    // Share of the speed kept after one second of coasting.
    float DecelerationRate = 0.135f;
    // Reference pixels per wheel notch.
    float ScrollSensitivity = 120.0f;

    // How far the content can move, in canvas pixels (0 when it fits).
    float ScrollRange() const;
    // How far the content is scrolled down from its top, in canvas pixels.
    float ScrollOffset() const;
    float VerticalNormalizedPosition() const;
    // Jumps to a normalised position (clamped to 0..1) and stops any coasting.
    void ScrollTo(float verticalNormalizedPosition);
    // The least scroll that shows the whole child (its top when it is taller than the viewport).
    void ScrollToChild(const SceneObject& child);
    void StopMovement() { velocity = 0.0f; }
    float Velocity() const { return velocity; }
    bool Dragging() const { return dragging; }

    void OnDisable() override;
    void LateUpdate() override;

    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }
    void OnInitializePotentialDrag(const PointerEventData&) override { velocity = 0.0f; }
    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData&) override;
    void OnScroll(const PointerEventData& data) override;

private:
    void RefreshLayout() const;
    // Moves the content so that it is scrolled `offset` canvas pixels down, within the range.
    void SetOffset(float offset);

    float velocity = 0.0f; // canvas pixels per second, positive scrolls down the list
    bool dragging = false;
    float pendingDrag = 0.0f;
};

} // namespace engine
