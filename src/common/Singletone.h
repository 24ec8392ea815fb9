#pragma once

#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

// Base of the game's single-instance components. The instance is registered with the current World when it is
// made and unregistered when it is destroyed. Instance() returns the registered one.
//
// When there is none, what happens depends on where the class lives:
// - A manager that outlives a scene declares `static constexpr bool IsPersistent = true;`. Instance() then makes
//   it on an object named after the class under the persistent root, so a scene reload never takes it away.
// - Any other manager belongs to its scene, which builds it with its references in place. Asked for before the
//   scene has made it (or after the scene has gone), Instance() returns nullptr and makes nothing: a bare
//   stand-in without its references would only do the wrong thing quietly.
// A class that declares `static constexpr bool IsDestructable = true;` gets nothing once its instance has been
// destroyed.
template <class T> class Singletone : public engine::Component {
public:
    static constexpr bool IsDestructable = false;
    static constexpr bool IsPersistent = false;

    static T* Instance() {
        engine::World& world = engine::World::Current();
        if (auto* c = world.FindInstance(std::type_index(typeid(T)))) {
            return static_cast<T*>(c);
        }
        if (!T::IsPersistent || (T::IsDestructable && world.WasDestroyed(std::type_index(typeid(T))))) {
            return nullptr;
        }
        auto& obj = world.Scenes().PersistentRoot().CreateChild(engine::TypeName<T>());
        return &obj.template AddComponent<T>();
    }

    static bool HasInstance() {
        engine::World* world = engine::World::CurrentOrNull();
        return world && world->FindInstance(std::type_index(typeid(T))) != nullptr;
    }

protected:
    Singletone() : world(&engine::World::Current()) { world->RegisterInstance(std::type_index(typeid(T)), this); }
    ~Singletone() override { world->UnregisterInstance(std::type_index(typeid(T)), this); }
    void OnDestroy() override { world->UnregisterInstance(std::type_index(typeid(T)), this); }

private:
    engine::World* world;
};
