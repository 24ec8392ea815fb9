/*
 * Turns pointer events and changes of interactability into a selection state, a tint and
 * callbacks. The pointer events record their flags and call Refresh, which derives the state
 * afresh, tints the target graphic and tells the state listeners if the state differs. Clicks take
 * a separate path through Click, which checks interactability for itself.
 */
#include "engine/ui/Button.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::uint64_t Button::AddOnClick(ClickHandler handler) {
    // Both handler maps draw from this one counter, so a token names a single handler across the
    // two. Tokens only grow, which makes map order the order of registration.
    std::uint64_t token = nextToken++;
    clickHandlers.emplace(token, std::move(handler));
    return token;
}

void Button::RemoveOnClick(std::uint64_t token) {
    clickHandlers.erase(token);
}

void Button::RemoveAllOnClick() {
    clickHandlers.clear();
}

std::uint64_t Button::AddOnStateChanged(StateHandler handler) {
    std::uint64_t token = nextToken++;
    stateHandlers.emplace(token, std::move(handler));
    return token;
}

void Button::RemoveOnStateChanged(std::uint64_t token) {
    stateHandlers.erase(token);
}

bool Button::IsInteractable() const {
    // The group check comes last because it may climb through all the ancestors.
    return Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    // A handler may remove handlers or destroy this button's panel; run the ones present at the press.
    std::vector<std::uint64_t> tokens;
    tokens.reserve(clickHandlers.size());
    for (const auto& [token, handler] : clickHandlers) {
        tokens.push_back(token);
    }
    for (std::uint64_t token : tokens) {
        // Looked up again because an earlier handler may have removed this one; handlers added
        // during the click wait for the next.
        auto it = clickHandlers.find(token);
        if (it != clickHandlers.end()) {
            // The copy keeps the callable alive if the handler removes itself while running.
            ClickHandler handler = it->second;
            handler();
        }
    }
    return true;
}

Graphic* Button::Target() const {
    // Looked up on each call and possibly null, so callers test the result.
    return TargetGraphic ? TargetGraphic : Object().GetComponent<Graphic>();
}

void Button::Refresh() {
    // Disabled outranks the pointer. Dragging a held press off the button gives Normal, but
    // pointerDown stays set, so coming back gives Pressed again.
    SelectionState next = SelectionState::Normal;
    if (!IsInteractable()) {
        next = SelectionState::Disabled;
    } else if (pointerDown && pointerInside) {
        next = SelectionState::Pressed;
    } else if (pointerInside) {
        next = SelectionState::Highlighted;
    }
    // The tint is written even when the state is unchanged, since the graphic or the colours may
    // have been replaced.
    if (Graphic* g = Target()) {
        switch (next) {
        case SelectionState::Normal:
            g->StateTint = NormalColor;
            break;
        case SelectionState::Highlighted:
            g->StateTint = HighlightedColor;
            break;
        case SelectionState::Pressed:
            g->StateTint = PressedColor;
            break;
        case SelectionState::Disabled:
            g->StateTint = DisabledColor;
            break;
        }
    }
    if (next == state) {
        return;
    }
    state = next;
    // Iterates over a copy so handlers can add or remove entries, and the count test skips those
    // removed meanwhile.
    auto handlers = stateHandlers;
    for (auto& [token, handler] : handlers) {
        if (stateHandlers.count(token)) {
            handler(state);
        }
    }
}

void Button::OnEnable() {
    Refresh();
}

void Button::OnDisable() {
    pointerInside = false;
    pointerDown = false;
    // Set directly, so state listeners aren't told of the reset.
    state = SelectionState::Normal;
    if (Graphic* g = Target()) {
        g->StateTint = NormalColor;
    }
}

void Button::Start() {
    Refresh();
}

void Button::InteractableChanged() {
    // While the button is hidden only the signal goes out; OnEnable works out the state later.
    if (IsActiveAndEnabled()) {
        Refresh();
    }
    OnInteractableChanged.Emit();
}

void Button::OnTransformParentChanged() {
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

void Button::OnCanvasGroupChanged() {
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
    Refresh();
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
    Refresh();
}

void Button::OnPointerDown(const PointerEventData&) {
    pointerDown = true;
    // A press implies the pointer is inside, even if no enter event came first.
    pointerInside = true;
    Refresh();
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown = false;
    Refresh();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

} // namespace engine
