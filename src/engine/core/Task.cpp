#include "engine/core/Task.h"

#include "engine/core/World.h"

namespace engine {

ConditionAwaiter NextFrame() {
    return ConditionAwaiter{[] { return true; }};
}

ConditionAwaiter WaitSeconds(float seconds) {
    World& world = World::Current();
    double until = world.Time().Time + seconds;
    return ConditionAwaiter{[&world, until] { return world.Time().Time >= until; }};
}

ConditionAwaiter WaitSecondsUnscaled(float seconds) {
    World& world = World::Current();
    double until = world.Time().UnscaledTime + seconds;
    return ConditionAwaiter{[&world, until] { return world.Time().UnscaledTime >= until; }};
}

ConditionAwaiter WaitUntil(std::function<bool()> predicate) {
    return ConditionAwaiter{std::move(predicate)};
}

} // namespace engine
