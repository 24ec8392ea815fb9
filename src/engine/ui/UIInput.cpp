/*
 * Turns pointer, wheel, text and key input into calls on the PointerHandler components of scene
 * objects and on the focused InputField. A position is raycast to the topmost object,
 * FindHandlerObject climbs from there to one that wants the event, and Send calls its handlers.
 * One Pointer entry per pointer id links a down to its later moves and to its up or cancel.
 * Handlers may destroy objects, which is why Alive checks remembered targets against the scene
 * tree.
 */
#include "engine/ui/UIInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {

namespace {

enum class Want { Press, Drag, Scroll };

bool Wants(const PointerHandler& h, Want want) {
    switch (want) {
    case Want::Press:
        return h.WantsPress();
    case Want::Drag:
        return h.WantsDrag();
    case Want::Scroll:
        return h.WantsScroll();
    }
    return false;
}

// The handlers of one kind on an object, taken before any is called: a handler may change the object.
std::vector<PointerHandler*> HandlersOn(SceneObject& object, Want want) {
    std::vector<PointerHandler*> out;
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && Wants(*h, want)) {
            out.push_back(h);
        }
    }
    return out;
}

// Climbs from the hit object to the nearest one with a handler of the wanted kind, so a press on
// an icon inside a button reaches the button. The loop stops at an object without a parent, so a
// root itself is not returned. A null start gives null.
SceneObject* FindHandlerObject(SceneObject* start, Want want) {
    for (SceneObject* o = start; o && o->Parent(); o = o->Parent()) {
        if (!HandlersOn(*o, want).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Compares addresses and does not dereference the target, so the target may already have been
// freed.
bool Contains(const SceneObject& node, const SceneObject* target) {
    if (&node == target) {
        return true;
    }
    for (const auto& child : node.Children()) {
        if (Contains(*child, target)) {
            return true;
        }
    }
    return false;
}

// Calls each handler of the object in turn. A handler may free the object with the rest of its handlers (a
// button that loads another scene); the others then hear nothing, since they are gone.
template <class F> void Send(World& world, SceneObject* object, Want want, F call) {
    if (!object) {
        return;
    }
    const std::vector<PointerHandler*> handlers = HandlersOn(*object, want);
    // While this count stays the same nothing has been freed, and the costly search of both roots
    // is skipped.
    const std::uint64_t freedBefore = world.ObjectsFreed();
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (i > 0 && world.ObjectsFreed() != freedBefore && !Contains(world.Scenes().ActiveRoot(), object) &&
            !Contains(world.Scenes().PersistentRoot(), object)) {
            return;
        }
        call(*handlers[i]);
    }
}

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

} // namespace

// Sets the world on each call: the state starts with a null pointer that the event methods
// dereference, so they must be reached through here.
UIInput& UIInput::Of(World& world) {
    UIInput& input = world.State<UIInput>();
    input.world = &world;
    return input;
}

bool UIInput::Alive(SceneObject* object) const {
    // Objects can be destroyed between a press and its release; only ones still in a scene get events. The
    // pointer is compared, never followed, until the tree shows it is still there.
    if (!object) {
        return false;
    }
    // After a free, a cached address may belong to another object or to none, so the list starts
    // over.
    if (inSceneAt != world->ObjectsFreed()) {
        inScene.clear();
        inSceneAt = world->ObjectsFreed();
    }
    if (std::find(inScene.begin(), inScene.end(), object) == inScene.end()) {
        SceneManager& scenes = world->Scenes();
        if (!Contains(scenes.ActiveRoot(), object) && !Contains(scenes.PersistentRoot(), object)) {
            return false;
        }
        // The cap keeps the linear search above short; clearing costs new tree searches, not
        // correctness.
        if (inScene.size() >= 64) {
            inScene.clear();
        }
        inScene.push_back(object);
    }
    // These flags can change without a free, so they are read on each call and not cached.
    return !object->IsDestroyed() && object->ActiveInHierarchy();
}

SceneObject* UIInput::PressTargetAt(Vector2 position) {
    return FindHandlerObject(UIRaycaster::Topmost(*world, position), Want::Press);
}

SceneObject* UIInput::DragTargetAt(Vector2 position) {
    return FindHandlerObject(UIRaycaster::Topmost(*world, position), Want::Drag);
}

SceneObject* UIInput::ScrollTargetAt(Vector2 position) {
    return FindHandlerObject(UIRaycaster::Topmost(*world, position), Want::Scroll);
}

bool UIInput::IsPressed(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.Down;
}

// Sends the exit to the old object, if it is still alive, before the enter to the new one. An
// unchanged target returns early, so moving about within one object does not repeat the enter. A
// null target means nothing that takes presses is under the pointer.
void UIInput::SetHover(Pointer& p, SceneObject* target, const PointerEventData& data) {
    if (p.Hover == target) {
        return;
    }
    if (Alive(p.Hover)) {
        Send(*world, p.Hover, Want::Press, [&](PointerHandler& h) { h.OnPointerExit(data); });
    }
    p.Hover = target;
    Send(*world, target, Want::Press, [&](PointerHandler& h) { h.OnPointerEnter(data); });
}

void UIInput::PointerDown(Vector2 position, int pointerId) {
    if (auto it = pointers.find(pointerId); it != pointers.end() && it->second.Down) {
        // The release of the previous press never came (it happened outside the window): drop that press.
        PointerCancel(pointerId);
    }
    ++pressCount;
    Pointer& p = pointers[pointerId];
    PointerEventData data{pointerId, position, position, {}, 0.0f};
    SceneObject* hit = UIRaycaster::Topmost(*world, position);
    // Both searches start from one raycast but may end at different objects: a button in a list
    // takes the press while the ScrollRect around it takes the drag.
    SceneObject* press = FindHandlerObject(hit, Want::Press);
    SceneObject* drag = FindHandlerObject(hit, Want::Drag);
    // A press anywhere but on the focused field ends its edit before the new target hears of the
    // press.
    if (focused && (!press || press != &focused->Object())) {
        SetFocus(nullptr);
    }
    p.Down = true;
    p.Dragging = false;
    p.PressPosition = position;
    p.Last = position;
    p.Press = press;
    p.Drag = drag;
    SetHover(p, press, data);
    if (Alive(p.Press)) {
        Send(*world, p.Press, Want::Press, [&](PointerHandler& h) { h.OnPointerDown(data); });
    }
    if (Alive(p.Drag)) {
        Send(*world, p.Drag, Want::Drag, [&](PointerHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void UIInput::PointerMove(Vector2 position, int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) {
        // A finger has an entry just from its down to its up or cancel, so a stray move is
        // ignored. The mouse also hovers unpressed, so its first move creates the entry.
        if (pointerId != MousePointer) {
            return;
        }
        it = pointers.emplace(pointerId, Pointer{}).first;
    }
    Pointer& p = it->second;
    PointerEventData data{pointerId, position, p.PressPosition, position - p.Last, 0.0f};
    p.Last = position;
    if (!p.Down) {
        SetHover(p, PressTargetAt(position), data);
        return;
    }
    // Measured in a straight line from the press, and the threshold itself does not count: after a
    // press at (100, 100), a move to (100, 124) is 24 away and still a press, while (100, 125)
    // starts the drag.
    if (!p.Dragging && Alive(p.Drag) && Distance(position, p.PressPosition) > DragThreshold) {
        p.Dragging = true;
        if (Alive(p.Press)) {
            Send(*world, p.Press, Want::Press, [&](PointerHandler& h) { h.OnPointerUp(data); });
        }
        p.Press = nullptr;
        SetHover(p, nullptr, data);
        // The whole way from the press counts, so the list does not lag the finger by the threshold.
        PointerEventData begin = data;
        // In that example the last step may have been (0, 1), but Delta becomes (0, 25). OnDrag
        // gets it too, as this move sends no other.
        begin.Delta = position - p.PressPosition;
        Send(*world, p.Drag, Want::Drag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
        Send(*world, p.Drag, Want::Drag, [&](PointerHandler& h) { h.OnDrag(begin); });
        return;
    }
    // A drag whose target has died is swallowed here and does not turn back into a press.
    if (p.Dragging) {
        if (Alive(p.Drag)) {
            Send(*world, p.Drag, Want::Drag, [&](PointerHandler& h) { h.OnDrag(data); });
        }
        return;
    }
    // Sliding off a pressed button and back: it shows pressed only while the pointer is over it.
    SceneObject* over = PressTargetAt(position);
    SetHover(p, over == p.Press ? p.Press : over, data);
}

void UIInput::PointerUp(Vector2 position, int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.Down) {
        return;
    }
    Pointer& p = it->second;
    PointerEventData data{pointerId, position, p.PressPosition, position - p.Last, 0.0f};
    p.Last = position;
    p.Down = false;
    // Copied out and cleared before handlers run, so one that calls back finds this pointer up,
    // with no press or drag left.
    SceneObject* press = p.Press;
    SceneObject* drag = p.Drag;
    bool dragging = p.Dragging;
    p.Press = nullptr;
    p.Drag = nullptr;
    p.Dragging = false;
    if (dragging) {
        if (Alive(drag)) {
            Send(*world, drag, Want::Drag, [&](PointerHandler& h) { h.OnEndDrag(data); });
        }
    } else if (Alive(press)) {
        Send(*world, press, Want::Press, [&](PointerHandler& h) { h.OnPointerUp(data); });
        // A click needs the object to survive OnPointerUp and the release to hit it again; letting
        // go elsewhere gives the up alone.
        if (Alive(press) && PressTargetAt(position) == press) {
            Send(*world, press, Want::Press, [&](PointerHandler& h) { h.OnPointerClick(data); });
        }
    }
    // The entry is looked up again by id, since a handler may have erased the one p refers to. The
    // mouse keeps its entry to go on hovering.
    if (pointerId == MousePointer) {
        SetHover(pointers[pointerId], PressTargetAt(position), data);
    } else {
        // A finger that lifts leaves whatever it was over.
        SetHover(pointers[pointerId], nullptr, data);
        pointers.erase(pointerId);
    }
}

void UIInput::PointerCancel(int pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) {
        return;
    }
    // Works on a copy with the entry already erased, so a handler that cancels the same id again
    // finds nothing to do.
    Pointer p = it->second;
    pointers.erase(it);
    PointerEventData data{pointerId, p.Last, p.PressPosition, {}, 0.0f};
    // A live target still gets its closing event, so it is not left pressed or in mid-drag.
    if (p.Down && p.Dragging && Alive(p.Drag)) {
        Send(*world, p.Drag, Want::Drag, [&](PointerHandler& h) { h.OnEndDrag(data); });
    } else if (p.Down && Alive(p.Press)) {
        Send(*world, p.Press, Want::Press, [&](PointerHandler& h) { h.OnPointerUp(data); });
    }
    if (Alive(p.Hover)) {
        Send(*world, p.Hover, Want::Press, [&](PointerHandler& h) { h.OnPointerExit(data); });
    }
}

void UIInput::Wheel(Vector2 position, float notches) {
    if (!std::isfinite(notches) || notches == 0.0f) {
        return;
    }
    SceneObject* target = ScrollTargetAt(position);
    PointerEventData data{MousePointer, position, position, {}, notches};
    Send(*world, target, Want::Scroll, [&](PointerHandler& h) { h.OnScroll(data); });
}

void UIInput::TextInput(std::string_view utf8) {
    if (focused) {
        focused->InsertText(utf8);
    }
}

void UIInput::Composition(std::string_view utf8) {
    if (focused) {
        focused->SetComposition(utf8);
    }
}

void UIInput::Key(UIKey key) {
    // A focused field takes every key, Escape included, so the handlers below hear Escape only
    // when nothing is being edited.
    if (focused) {
        focused->HandleKey(key);
        return;
    }
    if (key != UIKey::Escape) {
        return;
    }
    // Runs over a copy because a handler may add or remove entries. The count check skips one
    // removed by an earlier handler, and one added now waits for the next Escape. Tokens rise, so
    // the oldest handler runs first.
    auto copy = escapeHandlers;
    for (auto& [token, handler] : copy) {
        if (escapeHandlers.count(token)) {
            handler();
        }
    }
}

std::uint64_t UIInput::AddOnEscape(EscapeHandler handler) {
    std::uint64_t token = nextToken++;
    escapeHandlers.emplace(token, std::move(handler));
    return token;
}

void UIInput::RemoveOnEscape(std::uint64_t token) {
    escapeHandlers.erase(token);
}

void UIInput::SetFocus(InputField* field) {
    if (field == focused) {
        return;
    }
    InputField* previous = focused;
    // Cleared before the previous field is told, so an end-edit handler that calls SetFocus can
    // install its own field.
    focused = nullptr;
    if (previous) {
        previous->SetFocusedByInput(false);
    }
    // An end-edit handler may have focused something else already; the newest request wins.
    if (field && !focused && field->IsInteractable()) {
        focused = field;
        field->SetFocusedByInput(true);
    }
}

bool UIInput::Press(SceneObject& object) {
    if (!Alive(&object)) {
        return false;
    }
    auto handlers = HandlersOn(object, Want::Press);
    if (handlers.empty()) {
        return false;
    }
    if (auto* button = object.GetComponent<Button>(); button && !button->IsInteractable()) {
        return false;
    }
    if (auto* field = object.GetComponent<InputField>(); field && !field->IsInteractable()) {
        return false;
    }
    if (focused && &focused->Object() != &object) {
        SetFocus(nullptr);
    }
    ++pressCount;
    // Imitates the mouse at (0, 0) without touching its Pointer entry, so IsPressed does not
    // change.
    PointerEventData data{MousePointer, {}, {}, {}, 0.0f};
    Send(*world, &object, Want::Press, [&](PointerHandler& h) { h.OnPointerDown(data); });
    if (Alive(&object)) {
        Send(*world, &object, Want::Press, [&](PointerHandler& h) { h.OnPointerUp(data); });
    }
    if (Alive(&object)) {
        Send(*world, &object, Want::Press, [&](PointerHandler& h) { h.OnPointerClick(data); });
    }
    if (Alive(&object)) {
        Send(*world, &object, Want::Press, [&](PointerHandler& h) { h.OnPointerExit(data); });
    }
    return true;
}

bool UIInput::Type(SceneObject& object, std::string_view text) {
    auto* field = object.GetComponent<InputField>();
    if (!field || !Alive(&object) || !field->IsInteractable()) {
        return false;
    }
    SetFocus(field);
    // The previous field's end-edit handler may have moved the focus elsewhere; then nothing is
    // typed.
    if (focused != field) {
        return false;
    }
    field->InsertText(text);
    SetFocus(nullptr);
    return true;
}

} // namespace engine
