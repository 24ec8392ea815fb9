/*
 * Keeps two object trees, one that outlives scene changes and one rebuilt by a registered builder
 * on each load, and searches both for objects and components. LoadScene only records a name, which
 * ApplyPendingLoad later carries out; LoadSceneNow records it too when a frame is running. A later
 * name replaces one still waiting. A load destroys the old tree, runs the builder on a new root
 * and then calls the handlers.
 */
#include "engine/core/SceneManager.h"

#include <cassert>

#include "engine/core/World.h"

namespace engine {

namespace {

// True when the object's path ends with the given segments.
bool PathEndsWith(const SceneObject* obj, const std::vector<std::string_view>& parts) {
    // Climbs from the object while reading the segments last to first. A root has no parent and so
    // never matches: for "A/B" the object must be B, its parent A, and A must itself lie below a
    // root.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!obj || !obj->Parent() || obj->Name() != *it) {
            return false;
        }
        obj = obj->Parent();
    }
    return true;
}

void CollectMatches(SceneObject& node, const std::vector<std::string_view>& parts, std::vector<SceneObject*>& out) {
    for (auto& child : node.Children()) {
        if (child->IsDestroyed()) {
            continue;
        }
        if (child->Name() == parts.back() && PathEndsWith(child.get(), parts)) {
            out.push_back(child.get());
        }
        CollectMatches(*child, parts, out);
    }
}

void CollectFrom(SceneObject& node, std::vector<Component*>& out, bool activeOnly) {
    // An inactive node cuts off its whole subtree, as nothing below it can be active.
    if (activeOnly && (!node.ActiveSelf() || node.IsDestroyed())) {
        return;
    }
    for (auto& c : node.Components()) {
        if (!activeOnly || c->IsActiveAndEnabled()) {
            out.push_back(c.get());
        }
    }
    for (auto& child : node.Children()) {
        CollectFrom(*child, out, activeOnly);
    }
}

} // namespace

SceneManager::SceneManager(World& world)
    : world(world), persistentRoot(std::make_unique<SceneObject>(world, "DontDestroyOnLoad", nullptr)),
      activeRoot(std::make_unique<SceneObject>(world, "", nullptr)) {
    // The frame loop orders objects of different trees by this number, so persistent ones update
    // first; a root left negative counts as outside any scene. Each replacement root needs it set
    // again.
    persistentRoot->rootOrder = 0;
    activeRoot->rootOrder = 1;
}

SceneManager::~SceneManager() {
    DestroyAll();
}

void SceneManager::DestroyAll() {
    if (activeRoot) {
        activeRoot->DestroyNow();
        activeRoot = std::make_unique<SceneObject>(world, "", nullptr);
        activeRoot->rootOrder = 1;
    }
    if (persistentRoot) {
        persistentRoot->DestroyNow();
        persistentRoot = std::make_unique<SceneObject>(world, "DontDestroyOnLoad", nullptr);
        persistentRoot->rootOrder = 0;
    }
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) const {
    return builders.count(name) != 0;
}

void SceneManager::LoadScene(const std::string& name) {
    pending = name;
}

void SceneManager::ApplyPendingLoad() {
    if (pending) {
        std::string name = *pending;
        // Cleared before the load, so that a LoadScene made by the builder or a handler stays
        // pending for the next call.
        pending.reset();
        LoadSceneNow(name);
    }
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (world.InFrame()) {
        // Tearing the scene down under the running frame would free components it is about to call.
        pending = name;
        return;
    }
    auto it = builders.find(name);
    assert(it != builders.end() && "unknown scene");
    // Where assert is compiled out, an unknown name leaves the current scene in place.
    if (it == builders.end()) {
        return;
    }
    activeRoot->DestroyNow();
    activeRoot = std::make_unique<SceneObject>(world, "", nullptr);
    activeRoot->rootOrder = 1;
    activeName = name;
    Builder builder = it->second; // the builder may register scenes
    builder(*activeRoot);
    // Iterates a copy because handlers may add or remove handlers: the lookup skips those removed
    // meanwhile, and those added wait for the next load.
    auto handlers = loadedHandlers;
    for (auto& [id, handler] : handlers) {
        if (loadedHandlers.count(id)) {
            handler(name);
        }
    }
}

SceneObject& SceneManager::ActiveRoot() {
    return *activeRoot;
}

SceneObject& SceneManager::PersistentRoot() {
    return *persistentRoot;
}

std::vector<SceneObject*> SceneManager::FindAll(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto slash = path.find('/');
        // Without a slash left, this takes the whole rest: "A/B" gives A, then B, and "A/B/" gives
        // the same two.
        parts.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    std::vector<SceneObject*> out;
    if (parts.empty()) {
        return out;
    }
    CollectMatches(*activeRoot, parts, out);
    CollectMatches(*persistentRoot, parts, out);
    return out;
}

SceneObject* SceneManager::Find(std::string_view path) {
    auto all = FindAll(path);
    // Two or more matches give null, just as none does.
    return all.size() == 1 ? all.front() : nullptr;
}

std::uint64_t SceneManager::OnSceneLoaded(LoadedHandler handler) {
    std::uint64_t id = nextHandlerId++;
    loadedHandlers[id] = std::move(handler);
    return id;
}

void SceneManager::RemoveSceneLoaded(std::uint64_t id) {
    loadedHandlers.erase(id);
}

void SceneManager::CollectComponents(std::vector<Component*>& out, bool activeOnly) {
    CollectFrom(*persistentRoot, out, activeOnly);
    CollectFrom(*activeRoot, out, activeOnly);
}

} // namespace engine
