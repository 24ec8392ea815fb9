#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/TypeIdHash.h"

namespace engine {

class Clock;
class Random;
class KeyValueStore;
class HttpClient;
class Reachability;
class AnalyticsSink;
class Platform;
class SceneManager;
class Scheduler;
class FrameLoop;
class Component;

// Everything that would otherwise be process-wide: the services the game reads the outside world through,
// the registry of single-instance components, World-wide state objects, the scenes and the frame loop.
// A test makes a fresh World; the app has one. The World that is current is set with WorldScope.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Services. Defaults: a manual clock at 2026-01-01, seeded random streams, an in-memory store,
    // a failing HTTP client, reachable network, no analytics and a headless platform.
    Clock& GetClock();
    Random& GetRandom();
    KeyValueStore& Store();
    HttpClient& Http();
    Reachability& GetReachability();
    AnalyticsSink& Analytics();
    Platform& GetPlatform();

    void SetClock(std::unique_ptr<Clock> clock);
    void SetRandom(std::unique_ptr<Random> random);
    void SetStore(std::unique_ptr<KeyValueStore> store);
    void SetHttp(std::unique_ptr<HttpClient> http);
    void SetReachability(std::unique_ptr<Reachability> reachability);
    void SetAnalytics(std::unique_ptr<AnalyticsSink> sink);
    void SetPlatform(std::unique_ptr<Platform> platform);

    // Writes a line to the platform log.
    void Log(const std::string& line);

    // Single-instance registry used by Singletone<T>.
    void RegisterInstance(std::type_index type, Component* instance);
    void UnregisterInstance(std::type_index type, Component* instance);
    Component* FindInstance(std::type_index type) const {
        // Asked many times a frame (every Progress and Singletone access): the cache answers here, inline.
        const void* key = type.name();
        const StateCacheEntry& cached = instanceCache[StateCacheSlot(key)];
        if (cached.Key == key) {
            return static_cast<Component*>(cached.Value);
        }
        return FindInstanceSlow(type);
    }
    bool WasDestroyed(std::type_index type) const;

    // World-wide state of type T, default-constructed on first use; lives as long as the World.
    template <class T> T& State() {
        // Asked many times a frame: a small cache by the address of the type's name answers most of them.
        const void* key = typeid(T).name();
        StateCacheEntry& cached = stateCache[StateCacheSlot(key)];
        if (cached.Key == key) {
            return *static_cast<T*>(cached.Value);
        }
        T& ref = FindOrMakeState<T>();
        cached = StateCacheEntry{key, &ref};
        return ref;
    }

    SceneManager& Scenes();
    Scheduler& GetScheduler();
    FrameLoop& Frames();
    FrameTime& Time() { return frameTime; }
    const FrameTime& Time() const { return frameTime; }

    // Runs one frame of the loop with the given unscaled frame time in seconds.
    void Step(float unscaledSeconds);
    // Application life-cycle events, delivered to every component.
    void Pause(bool paused);
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    // Scene objects marked for destruction are removed at the end of the frame.
    void NoteDestroyPending() { destroyPending = true; }
    // True while Step runs the components of a frame.
    bool InFrame() const { return inFrame; }
    // Rises whenever a scene object is freed. An object found in a scene stays in one until it is freed, so a
    // pointer found there once needs no new search of the tree while this has not moved.
    std::uint64_t ObjectsFreed() const { return objectsFreed; }
    void NoteObjectFreed() { ++objectsFreed; }

private:
    // First, so that it outlives the scenes, whose objects count themselves out as they go.
    std::uint64_t objectsFreed = 0;
    Component* FindInstanceSlow(std::type_index type) const;
    template <class T> T& FindOrMakeState() {
        auto it = states.find(std::type_index(typeid(T)));
        if (it == states.end()) {
            auto holder = std::make_shared<T>();
            T& ref = *holder;
            states.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(holder, holder.get()));
            return ref;
        }
        return *static_cast<T*>(it->second.get());
    }
    struct StateCacheEntry {
        const void* Key = nullptr;
        void* Value = nullptr;
    };
    static std::size_t StateCacheSlot(const void* key) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 58);
    }

    std::unique_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Reachability> reachability;
    std::unique_ptr<AnalyticsSink> analytics;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<FrameLoop> frames;
    std::unique_ptr<SceneManager> scenes;
    std::unordered_map<std::type_index, Component*, TypeIdHash> instances;
    // Single instances are looked up many times a frame and registered rarely: the answers, misses included, are
    // kept by the address of the type's name until the registry next changes.
    mutable std::array<StateCacheEntry, 64> instanceCache{};
    std::unordered_set<std::type_index, TypeIdHash> destroyed;
    std::unordered_map<std::type_index, std::shared_ptr<void>, TypeIdHash> states;
    std::array<StateCacheEntry, 64> stateCache{};
    FrameTime frameTime;
    bool quitRequested = false;
    bool destroyPending = false;
    bool inFrame = false;
};

// Makes a World current for the lifetime of the scope and restores the previous one after.
class WorldScope {
public:
    explicit WorldScope(World& world);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous;
};

} // namespace engine
