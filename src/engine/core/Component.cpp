/*
 * Forwards a component's requests to its world's frame loop and scheduler, and holds the base
 * Update and LateUpdate, which report that a class has no such step of its own.
 */
#include "engine/core/Component.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    owner->RefreshActive();
}

void Component::Update() {
    // The loop reads this flag right after the call and drops the component from its list once
    // both skip flags are set.
    skipUpdate = true;
}

void Component::LateUpdate() {
    skipLateUpdate = true;
}

void Component::ResumeUpdates() {
    GetWorld().Frames().ResumeUpdates(*this);
}

bool Component::WakeUpdates() {
    return GetWorld().Frames().Wake(*this);
}

std::uint64_t Component::StartCoroutine(Task task) {
    if (!IsActiveAndEnabled()) {
        // A component that is inactive or disabled starts nothing and gets 0.
        return 0;
    }
    return GetWorld().GetScheduler().Start(this, std::move(task));
}

std::uint64_t Component::StartTicker(Ticker& ticker) {
    if (!IsActiveAndEnabled()) {
        return 0;
    }
    return GetWorld().GetScheduler().Start(this, ticker);
}

void Component::StopCoroutine(std::uint64_t id) {
    GetWorld().GetScheduler().Stop(id);
}

void Component::StopAllCoroutines() {
    GetWorld().GetScheduler().StopAllOf(this);
}

} // namespace engine
