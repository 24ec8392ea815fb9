#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

// Pools of particle objects by name. Each pool keeps its objects under a "Storage_" container of its own;
// objects are made from named resources (factories registered by the scene).
class ParticlesPool : public engine::Component {
public:
    using Resource = std::function<engine::SceneObject&(engine::SceneObject& parent)>;

    // The pools as an ordered list of (name, objects), looked up by name.
    std::vector<std::pair<std::string, std::vector<engine::SceneObject*>>> Pools;
    // What new objects are made from, by resource name ("ParticleSquare", ...).
    std::map<std::string, Resource, std::less<>> Resources;

    // The first free object of the pool "Particle" + type; a new hidden one when all are in use. nullptr (and a
    // log line) when there is no such pool: the scene forgot to fill it.
    engine::SceneObject* GetObject(const std::string& type);
    // Adds `count` hidden objects made from the resource `type` to the pool `type`, creating it when missing.
    void Add(const std::string& type, int count);
    // Destroys every pooled object and every child of the pool, leaving no pools.
    void Init();

    std::vector<engine::SceneObject*>* Find(const std::string& name);

private:
    engine::SceneObject* Make(const std::string& resource, engine::SceneObject& parent);
    engine::SceneObject& Storage(const std::string& name);
};
