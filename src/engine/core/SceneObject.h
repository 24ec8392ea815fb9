#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A named node of a scene: parent, children, an active flag, a transform and components.
class SceneObject {
public:
    SceneObject(World& world, std::string name, SceneObject* parent);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    SceneObject* Parent() const { return parent; }
    World& GetWorld() const { return world; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    SceneObject& CreateChild(std::string childName);
    // Changes whenever a child is added, removed, moved among its siblings, shown, hidden or destroyed, so that
    // a component laying out its children can tell at a glance that nothing of that changed since it looked.
    std::uint64_t ChildrenVersion() const { return childrenVersion; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        // A class that leaves Update or LateUpdate to Component is known not to need them from the start: the
        // frame loop need not list it only to find that out on its first frame. A panel opened and closed
        // between frames would otherwise list and unlist every picture and text in it each time.
        // (A class that declares its own, even out of reach here, is listed and found out as before.)
        ref.skipUpdate = requires {
            requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        };
        ref.skipLateUpdate = requires {
            requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        };
        Attach(std::move(c));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (auto& child : children) {
            if (includeInactive || child->activeSelf) {
                if (auto* t = child->GetComponentInChildren<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Finds a descendant by a relative path such as "PanelUpgrades/Apgreid_2/ButtonUpgrade".
    SceneObject* Find(std::string_view path) const;
    // Full path from the scene root, e.g. "Canvas/HUD/TextLevel".
    std::string Path() const;

    // Marks the object for destruction at the end of the frame; it is deactivated at once.
    void Destroy();
    bool IsDestroyed() const { return pendingDestroy; }

    // Moves this object to a new parent (nullptr is not allowed).
    void SetParent(SceneObject& newParent);

private:
    friend class SceneManager;
    friend class World;
    friend class Component;
    friend class FrameLoop;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(); // delivers Awake/OnEnable/OnDisable after an activity change
    void DestroyNow();    // OnDisable, OnDestroy on the whole subtree
    void RemoveDestroyedChildren();
    void NotifyParentChanged();

    World& world;
    std::string name;
    SceneObject* parent;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Transform transform;
    bool activeSelf = true;
    bool pendingDestroy = false;
    // Set on the scene manager's roots: the frame loop runs the persistent root (0) before the scene (1).
    int rootOrder = -1;
    // Rises along the parent's list of children (with gaps where children left), so two siblings compare by
    // it without a search.
    std::uint64_t siblingKey = 0;
    std::uint64_t childrenVersion = 0;
    void ChildrenChanged() { ++childrenVersion; }
    void ChangedForParent() {
        if (parent) {
            parent->ChildrenChanged();
        }
    }
    void AppendChild(std::unique_ptr<SceneObject> child);
};

} // namespace engine
