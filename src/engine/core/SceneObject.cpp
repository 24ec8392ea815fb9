/*
 * Keeps the tree of objects and turns changes of activity, parent and lifetime into component
 * callbacks. Activity changes end in RefreshActive, which compares the state a component should
 * have with its wasActive flag and delivers only the difference. Removal takes two steps: Destroy
 * marks and deactivates an object, and RemoveDestroyedChildren later tears down the marked
 * subtrees and frees them. Moves in the tree run between the frame loop's BeforeMove and AfterMove
 * and keep siblingKey rising along each list of children.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, SceneObject* parent)
    : world(world), name(std::move(name)), parent(parent) {}

SceneObject::~SceneObject() {
    // The body runs before the members are freed, so a parent is noted before the children it
    // owns.
    world.NoteObjectFreed();
}

int SceneObject::SiblingIndex() const {
    if (!parent) {
        return 0;
    }
    auto& sib = parent->children;
    for (std::size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!parent) {
        return;
    }
    auto& sib = parent->children;
    int from = SiblingIndex();
    // Of three siblings, 7 becomes 2 and -1 becomes 0. The upper bound cannot fall below 0, as the
    // list holds at least this object.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) {
        return;
    }
    world.Frames().BeforeMove(*this);
    parent->ChildrenChanged();
    auto self = std::move(sib[from]);
    // The index counts places after the removal: moving A to 2 in A B C D gives B C A D.
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
    // Renumbering from 0 also closes old gaps, and the keys rise again before AfterMove runs.
    for (std::size_t i = 0; i < sib.size(); ++i) {
        sib[i]->siblingKey = i;
    }
    world.Frames().AfterMove(*this);
}

void SceneObject::SetAsLastSibling() {
    if (parent) {
        SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
    }
}

void SceneObject::AppendChild(std::unique_ptr<SceneObject> child) {
    // The size would not do as a key: when keys 0, 1, 2 lose 1, the size is 2, which is taken,
    // while the last key gives 3.
    child->siblingKey = children.empty() ? 0 : children.back()->siblingKey + 1;
    children.push_back(std::move(child));
    ChildrenChanged();
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    AppendChild(std::make_unique<SceneObject>(world, std::move(childName), this));
    return *children.back();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent) {
        // A pending destruction counts as inactive, so Destroy can switch off a whole subtree
        // without touching activeSelf.
        if (!o->activeSelf || o->pendingDestroy) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    ChangedForParent();
    RefreshActive();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    component->world = &world;
    component->attachIndex = components.size();
    components.push_back(std::move(component));
    Component* c = components.back().get();
    // On an inactive object Awake waits until RefreshActive first finds the object active.
    if (ActiveInHierarchy()) {
        c->awoken = true;
        c->Awake();
        // Awake may disable or destroy the component or hide the object. It may also have set off
        // a RefreshActive that enabled it already, and wasActive then prevents a second OnEnable.
        if (c->enabled && !c->destroyed && ActiveInHierarchy() && !c->wasActive) {
            c->wasActive = true;
            world.Frames().Activated(*c);
            c->OnEnable();
        }
    }
}

void SceneObject::RefreshActive() {
    bool active = ActiveInHierarchy();
    // Handlers may add components or change activity again; index loops keep that safe.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed) {
            continue;
        }
        if (active && !c->awoken) {
            c->awoken = true;
            c->Awake();
        }
        // Asked afresh for each component, since a handler that ran before may have changed the
        // activity.
        bool should = c->enabled && ActiveInHierarchy();
        if (should && !c->wasActive) {
            // Set before the handler runs, so that a nested refresh does not deliver OnEnable
            // again.
            c->wasActive = true;
            world.Frames().Activated(*c);
            c->OnEnable();
        } else if (!should && c->wasActive) {
            c->wasActive = false;
            world.Frames().Deactivated(*c);
            world.GetScheduler().StopAllOf(c);
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject* child = children[i].get();
        // A child switched off itself stays inactive whatever its ancestors do, so nothing below
        // it can change.
        if (child->activeSelf) {
            child->RefreshActive();
        }
    }
}

// Descends one name at a time and takes the first child not marked for destruction, without going
// back: if two children are called A and only the second holds B, "A/B" gives nullptr. An empty
// path gives this object.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (auto& child : node->children) {
            if (!child->pendingDestroy && child->name == part) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        node = next;
    }
    return const_cast<SceneObject*>(node);
}

std::string SceneObject::Path() const {
    if (!parent) {
        // A root adds nothing to the path, so its child Canvas is "Canvas" and not "/Canvas".
        return {};
    }
    std::string up = parent->Path();
    return up.empty() ? name : up + "/" + name;
}

void SceneObject::Destroy() {
    if (pendingDestroy) {
        return;
    }
    // Must precede RefreshActive, which reads it through ActiveInHierarchy and so sends OnDisable.
    // OnDestroy waits for DestroyNow.
    pendingDestroy = true;
    ChangedForParent();
    world.NoteDestroyPending();
    RefreshActive();
}

void SceneObject::SetParent(SceneObject& newParent) {
    assert(parent && "a root cannot be moved");
    if (&newParent == parent) {
        return;
    }
    auto& sib = parent->children;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    world.Frames().BeforeMove(*this);
    // Holds the object alive while it is in neither list.
    std::unique_ptr<SceneObject> self = std::move(*it);
    sib.erase(it);
    parent->ChildrenChanged();
    parent = &newParent;
    newParent.AppendChild(std::move(self));
    world.Frames().AfterMove(*this);
    // Components hear of the new parent before any OnEnable or OnDisable that the new ancestors'
    // activity brings.
    NotifyParentChanged();
    RefreshActive();
}

void SceneObject::NotifyParentChanged() {
    // Index loops: a handler may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!components[i]->destroyed) {
            components[i]->OnTransformParentChanged();
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->NotifyParentChanged();
    }
}

// Runs in three passes: OnDisable here, the whole teardown of the children, then OnDestroy here. A
// parent's OnDestroy therefore comes after those of its descendants, and no object is freed until
// the caller drops it.
void SceneObject::DestroyNow() {
    pendingDestroy = true;
    ChangedForParent();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Components that Destroy has already disabled are passed over.
        if (c->wasActive) {
            c->wasActive = false;
            world.Frames().Deactivated(*c);
            world.GetScheduler().StopAllOf(c);
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->DestroyNow();
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->destroyed) {
            c->destroyed = true;
            world.GetScheduler().StopAllOf(c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken) {
                c->OnDestroy();
            }
        }
    }
}

void SceneObject::RemoveDestroyedChildren() {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->pendingDestroy) {
            children[i]->DestroyNow();
        } else {
            children[i]->RemoveDestroyedChildren();
        }
    }
    // Freed only after the callbacks above have run. The survivors keep their order and their
    // keys, which leaves gaps but still rises.
    const auto kept = std::remove_if(children.begin(), children.end(), [](auto& c) { return c->pendingDestroy; });
    if (kept != children.end()) {
        children.erase(kept, children.end());
        ChildrenChanged();
    }
}

} // namespace engine
