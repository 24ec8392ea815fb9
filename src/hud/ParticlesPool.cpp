/*
 * Hands out hidden particle objects from named lists and builds them with registered factories.
 * Add fills a list through Make, and GetObject looks there for a hidden object before turning to
 * Make itself. The active flag is the only mark of use: a borrower claims an object by showing it
 * and frees it by hiding it.
 */
#include "hud/ParticlesPool.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

std::vector<engine::SceneObject*>* ParticlesPool::Find(const std::string& name) {
    for (auto& [key, list] : Pools) {
        if (key == name) {
            return &list;
        }
    }
    return nullptr;
}

engine::SceneObject& ParticlesPool::Storage(const std::string& name) {
    const std::string storage = "Storage_" + name;
    for (const auto& child : Object().Children()) {
        // A container already destroyed is passed over, and a new one is made in its place.
        if (child->Name() == storage && !child->IsDestroyed()) {
            return *child;
        }
    }
    return Object().CreateChild(storage);
}

engine::SceneObject* ParticlesPool::Make(const std::string& resource, engine::SceneObject& parent) {
    auto it = Resources.find(resource);
    // An empty factory is treated like a missing one, since calling an empty std::function throws.
    if (it == Resources.end() || !it->second) {
        GetWorld().Log("[Particles] no resource named " + resource);
        return nullptr;
    }
    engine::SceneObject& made = it->second(parent);
    made.SetActive(false);
    return &made;
}

engine::SceneObject* ParticlesPool::GetObject(const std::string& type) {
    // The prefix is added here but not in Add: GetObject("Square") needs a pool filled by
    // Add("ParticleSquare", n).
    const std::string name = "Particle" + type;
    std::vector<engine::SceneObject*>* list = Find(name);
    if (!list) {
        GetWorld().Log("[Particles] no pool named " + name);
        return nullptr;
    }
    for (engine::SceneObject* o : *list) {
        if (o && !o->ActiveSelf()) {
            return o;
        }
    }
    return Make(name, Storage(name));
}

void ParticlesPool::Add(const std::string& type, int count) {
    std::vector<engine::SceneObject*>* list = Find(type);
    if (!list) {
        // Adding a pool may move the others in memory, so list pointers obtained earlier from Find
        // must not be kept across this call.
        Pools.emplace_back(type, std::vector<engine::SceneObject*>{});
        list = &Pools.back().second;
    }
    engine::SceneObject& storage = Storage(type);
    for (int i = 0; i < count; ++i) {
        if (engine::SceneObject* made = Make(type, storage)) {
            list->push_back(made);
        }
    }
}

void ParticlesPool::Init() {
    for (auto& [key, list] : Pools) {
        for (engine::SceneObject* o : list) {
            if (o) {
                o->Destroy();
            }
        }
    }
    // Resources stays as it is, so Add can fill new pools afterwards.
    Pools.clear();
    for (const auto& child : Object().Children()) {
        child->Destroy();
    }
}
