#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/core/WatchedFlag.h"
#include "engine/ui/Color.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/SelectionState.h"

namespace engine {

class Graphic;

// A pressable element. A press and a release over it clicks it while it is interactable. Its target graphic
// (by default the first Graphic on its object) is tinted by state; listeners of the state changes can add their
// own feedback, such as a pressed scale.
//
// The state is worked out again only when something it depends on changes: Interactable, the button being shown,
// the pointer, a CanvasGroup above it, or its place in the tree; and once on its first frame, after its builder
// has given it its graphic.
class Button : public Component, public PointerHandler {
    void InteractableChanged();

public:
    using ClickHandler = std::function<void()>;
    using StateHandler = std::function<void(SelectionState)>;

    WatchedFlag<Button, &Button::InteractableChanged> Interactable{*this, true};
    Graphic* TargetGraphic = nullptr;
    engine::Color NormalColor = engine::Color::White();
    engine::Color HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    engine::Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    engine::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    std::uint64_t AddOnClick(ClickHandler handler);
    void RemoveOnClick(std::uint64_t token);
    void RemoveAllOnClick();
    std::uint64_t AddOnStateChanged(StateHandler handler);
    void RemoveOnStateChanged(std::uint64_t token);
    // Told whenever Interactable itself flips, shown or not.
    Signal<> OnInteractableChanged;

    // Interactable, shown, and not inside a non-interactable CanvasGroup.
    bool IsInteractable() const;
    // Runs the click handlers when the button is interactable; false otherwise.
    bool Click();
    SelectionState State() const { return state; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCanvasGroupChanged() override;

    bool WantsPress() const override { return true; }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    void Refresh();
    Graphic* Target() const;

    std::map<std::uint64_t, ClickHandler> clickHandlers;
    std::map<std::uint64_t, StateHandler> stateHandlers;
    std::uint64_t nextToken = 1;
    SelectionState state = SelectionState::Normal;
    bool pointerInside = false;
    bool pointerDown = false;
};

} // namespace engine
