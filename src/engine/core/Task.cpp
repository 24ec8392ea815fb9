/*
 * Builds the awaiters that routines suspend on; time waits pair an absolute deadline with a
 * pointer into the current World.
 */
#include "engine/core/Task.h"

#include "engine/core/World.h"

namespace engine {

ConditionAwaiter NextFrame() {
    return ConditionAwaiter{nullptr, WaitKind::NextFrame};
}

ConditionAwaiter WaitSeconds(float seconds) {
    // Must be a reference: the awaiter keeps its address, and a local copy would be gone.
    const double& clock = World::Current().Time().Time;
    return ConditionAwaiter{nullptr, WaitKind::Time, &clock, clock + seconds};
}

ConditionAwaiter WaitSecondsUnscaled(float seconds) {
    const double& clock = World::Current().Time().UnscaledTime;
    return ConditionAwaiter{nullptr, WaitKind::Time, &clock, clock + seconds};
}

ConditionAwaiter WaitUntil(std::function<bool()> predicate) {
    return ConditionAwaiter{std::move(predicate)};
}

} // namespace engine
