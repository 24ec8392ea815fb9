/*
 * Owns one game world's services, scenes and instance registry, and drives them a frame at a time.
 * Step moves time first, then applies a pending scene load, polls HTTP and analytics, runs the
 * frame and last removes objects marked for destruction. Code called from here can find the World
 * through a per-thread pointer, which WorldScope sets and restores around Step, Pause, Quit and
 * the destructor. Instance lookups go through a cache that has to be emptied whenever the registry
 * changes.
 */
#include "engine/core/World.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/net/NullHttpClient.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Reachability.h"
#include "engine/random/Random.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/time/ManualClock.h"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;
}

World::World()
    : clock(std::make_unique<ManualClock>(DateTime(2026, 1, 1, 12, 0, 0))), random(std::make_unique<Random>(0)),
      store(std::make_unique<MemoryKeyValueStore>()), http(std::make_unique<NullHttpClient>()),
      reachability(std::make_unique<FixedReachability>(true)), analytics(std::make_unique<NullAnalyticsSink>()),
      platform(std::make_unique<HeadlessPlatform>()), scheduler(std::make_unique<Scheduler>()),
      frames(std::make_unique<FrameLoop>()) {
    // Scene objects reach the World through their constructor, so the scene manager comes last.
    scenes = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Code run by the teardown may ask for the current World, so this one is made current. State
    // objects go after the scenes, loop and scheduler, which can therefore still reach them; the
    // services, being members, outlive this whole body.
    WorldScope scope(*this);
    scenes->DestroyAll();
    scenes.reset();
    frames.reset();
    scheduler.reset();
    stateCache.fill(StateCacheEntry{});
    states.clear();
}

World& World::Current() {
    assert(currentWorld && "no World is current");
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

Clock& World::GetClock() { return *clock; }
Random& World::GetRandom() { return *random; }
KeyValueStore& World::Store() { return *store; }
HttpClient& World::Http() { return *http; }
Reachability& World::GetReachability() { return *reachability; }
AnalyticsSink& World::Analytics() { return *analytics; }
Platform& World::GetPlatform() { return *platform; }

// Replacing a service destroys the old one, so a reference taken earlier from its getter must not
// be kept across the call.
void World::SetClock(std::unique_ptr<Clock> value) { clock = std::move(value); }
void World::SetRandom(std::unique_ptr<Random> value) { random = std::move(value); }
void World::SetStore(std::unique_ptr<KeyValueStore> value) { store = std::move(value); }
void World::SetHttp(std::unique_ptr<HttpClient> value) { http = std::move(value); }
void World::SetReachability(std::unique_ptr<Reachability> value) { reachability = std::move(value); }
void World::SetAnalytics(std::unique_ptr<AnalyticsSink> value) { analytics = std::move(value); }
void World::SetPlatform(std::unique_ptr<Platform> value) { platform = std::move(value); }

void World::Log(const std::string& line) {
    platform->Log(line);
}

void World::RegisterInstance(std::type_index type, Component* instance) {
    // A cached miss for this type would otherwise go on answering null after the registration.
    instanceCache.fill(StateCacheEntry{});
    instances[type] = instance;
    destroyed.erase(type);
}

void World::UnregisterInstance(std::type_index type, Component* instance) {
    auto it = instances.find(type);
    // Only the current holder can withdraw the entry: if B has replaced A, a later call for A
    // changes nothing.
    if (it != instances.end() && it->second == instance) {
        instanceCache.fill(StateCacheEntry{});
        instances.erase(it);
        destroyed.insert(type);
    }
}

Component* World::FindInstanceSlow(std::type_index type) const {
    auto it = instances.find(type);
    Component* found = it == instances.end() ? nullptr : it->second;
    const void* key = type.name();
    instanceCache[StateCacheSlot(key)] = StateCacheEntry{key, found};
    return found;
}

bool World::WasDestroyed(std::type_index type) const {
    return destroyed.count(type) != 0;
}

SceneManager& World::Scenes() { return *scenes; }
Scheduler& World::GetScheduler() { return *scheduler; }
FrameLoop& World::Frames() { return *frames; }

void World::Step(float unscaledSeconds) {
    WorldScope scope(*this);
    clock->OnFrame(unscaledSeconds);
    frameTime.UnscaledDeltaTime = unscaledSeconds;
    frameTime.DeltaTime = unscaledSeconds * frameTime.TimeScale;
    // With a frame of 0.02 s and a TimeScale of 0.5, Time gains 0.01 and UnscaledTime 0.02.
    frameTime.Time += frameTime.DeltaTime;
    frameTime.UnscaledTime += unscaledSeconds;
    ++frameTime.FrameCount;

    scenes->ApplyPendingLoad();
    inFrame = true;
    http->Poll();
    analytics->Poll();

    frames->RunFrame(*scheduler);
    inFrame = false;
    if (destroyPending) {
        // Cleared before the removal, so that a mark set while objects are being removed lasts
        // until the next Step.
        destroyPending = false;
        scenes->ActiveRoot().RemoveDestroyedChildren();
        scenes->PersistentRoot().RemoveDestroyedChildren();
    }
}

void World::Pause(bool paused) {
    WorldScope scope(*this);
    std::vector<Component*> live;
    scenes->CollectComponents(live, false);
    for (Component* c : live) {
        // Tested for each component just before its call, because an earlier callback may have
        // destroyed a later entry of the list.
        if (!c->destroyed && c->awoken) {
            c->OnApplicationPause(paused);
        }
    }
}

void World::Quit() {
    WorldScope scope(*this);
    std::vector<Component*> live;
    scenes->CollectComponents(live, false);
    for (Component* c : live) {
        if (!c->destroyed && c->awoken) {
            c->OnApplicationQuit();
        }
    }
    // Set last: during the first Quit the callbacks still see QuitRequested() as false.
    quitRequested = true;
}

WorldScope::WorldScope(World& world) : previous(currentWorld) {
    currentWorld = &world;
}

WorldScope::~WorldScope() {
    currentWorld = previous;
}

} // namespace engine
