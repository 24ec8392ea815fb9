#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/ui/UIKey.h"

namespace engine {

class World;
class SceneObject;
class InputField;

// Pointer, wheel, text and key input for the interface, in canvas reference pixels; World-wide state reached
// with UIInput::Of(world). The SDL front end feeds it from the window, the automation runner and tests
// directly.
//
// A press goes to the topmost raycast target under the pointer (UIRaycaster) and from there to the nearest
// object, itself or an ancestor, whose components want presses. Releasing over that same object clicks it.
// Moving more than DragThreshold while pressed over something that drags (a ScrollRect) turns the press into
// a drag: the press is released without a click and the drag moves the list. Esc ends an edit in progress and
// otherwise raises the escape event, which the game maps to closing its top panel.
class UIInput {
public:
    using EscapeHandler = std::function<void()>;
    static constexpr float DragThreshold = 24.0f;
    static constexpr int MousePointer = 0;

    static UIInput& Of(World& world);

    void PointerDown(Vector2 position, int pointerId = MousePointer);
    void PointerMove(Vector2 position, int pointerId = MousePointer);
    void PointerUp(Vector2 position, int pointerId = MousePointer);
    // The pointer went away (a touch cancelled, the window lost the mouse): no click.
    void PointerCancel(int pointerId = MousePointer);
    // Wheel notches over a point; positive moves a list towards its top.
    void Wheel(Vector2 position, float notches);
    void TextInput(std::string_view utf8);
    void Composition(std::string_view utf8);
    void Key(UIKey key);

    std::uint64_t AddOnEscape(EscapeHandler handler);
    void RemoveOnEscape(std::uint64_t token);

    InputField* FocusedField() const { return focused; }
    // Ends the current edit (if any) and focuses another field, or none.
    void SetFocus(InputField* field);

    // Presses and releases an object as a player would, without a pointer: false (and nothing happens) when it
    // is not shown, has nothing that takes presses, or its Button or InputField is not interactable.
    bool Press(SceneObject& object);
    // Focuses an input, types the text and ends the edit; false when it cannot be edited.
    bool Type(SceneObject& object, std::string_view text);
    // The object a press at the point would reach, or nullptr.
    SceneObject* PressTargetAt(Vector2 position);
    bool IsPressed(int pointerId = MousePointer) const;
    // Presses so far, on the screen or by Press(): a sequence that waits for "the next press" compares counts.
    std::uint64_t PressCount() const { return pressCount; }

private:
    struct Pointer {
        SceneObject* Hover = nullptr;
        SceneObject* Press = nullptr;
        SceneObject* Drag = nullptr;
        Vector2 PressPosition;
        Vector2 Last;
        bool Down = false;
        bool Dragging = false;
    };
    SceneObject* DragTargetAt(Vector2 position);
    SceneObject* ScrollTargetAt(Vector2 position);
    void SetHover(Pointer& p, SceneObject* target, const struct PointerEventData& data);
    bool Alive(SceneObject* object) const;

    World* world = nullptr;
    // Objects found in a scene since the World last freed one; a press asks about its object four times.
    mutable std::vector<const SceneObject*> inScene;
    mutable std::uint64_t inSceneAt = 0;
    std::map<int, Pointer> pointers;
    std::map<std::uint64_t, EscapeHandler> escapeHandlers;
    std::uint64_t nextToken = 1;
    std::uint64_t pressCount = 0;
    InputField* focused = nullptr;
};

} // namespace engine
