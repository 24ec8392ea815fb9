#pragma once

#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

// Base of the game's single-instance components. The instance is registered with the current World when it is
// made and unregistered when it is destroyed. Instance() returns the registered one or, when there is none,
// makes a new object named after the class carrying a T. A class that declares
// `static constexpr bool IsDestructable = true;` gets nothing once its instance has been destroyed.
template <class T> class Singletone : public engine::Component {
public:
    static constexpr bool IsDestructable = false;

    static T* Instance() {
        engine::World& world = engine::World::Current();
        if (auto* c = world.FindInstance(std::type_index(typeid(T)))) {
            return static_cast<T*>(c);
        }
        if (T::IsDestructable && world.WasDestroyed(std::type_index(typeid(T)))) {
            return nullptr;
        }
        auto& obj = world.Scenes().ActiveRoot().CreateChild(engine::TypeName<T>());
        return &obj.template AddComponent<T>();
    }

    static bool HasInstance() {
        engine::World* world = engine::World::CurrentOrNull();
        return world && world->FindInstance(std::type_index(typeid(T))) != nullptr;
    }

protected:
    Singletone() : world(&engine::World::Current()) {
        world->RegisterInstance(std::type_index(typeid(T)), this);
    }
    ~Singletone() override {
        world->UnregisterInstance(std::type_index(typeid(T)), this);
    }
    void OnDestroy() override {
        world->UnregisterInstance(std::type_index(typeid(T)), this);
    }

private:
    engine::World* world;
};
