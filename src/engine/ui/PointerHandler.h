#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that take pointer events; UIInput finds them on the object under the pointer or
// its nearest ancestor that wants the kind of event. Every such component on that object receives it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // Enter, exit, down, up and click.
    virtual bool WantsPress() const { return false; }
    // Dragging; a drag that starts cancels the press it began as.
    virtual bool WantsDrag() const { return false; }
    virtual bool WantsScroll() const { return false; }

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Down and up over the same object, with no drag between.
    virtual void OnPointerClick(const PointerEventData&) {}
    // A press under a drag handler that may become a drag.
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

} // namespace engine
