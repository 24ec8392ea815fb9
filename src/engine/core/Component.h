#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class SceneObject;
class World;
class Task;
class Graphic;
class Ticker;

// Behaviour attached to a scene object. The life cycle follows the frame loop: Awake when the object is first
// active, OnEnable/OnDisable as the component becomes active and enabled or stops being so, Start before its
// first Update, then Update and LateUpdate each frame, and OnDestroy. Pause and quit reach every live component.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *owner; }
    // Asked many times a frame: kept beside the owner rather than read through it.
    World& GetWorld() const { return *world; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy. The enable/disable delivery keeps the flag exact,
    // and reading it spares a walk up the tree; the frame loop asks it twice per component per frame.
    bool IsActiveAndEnabled() const { return wasActive && !destroyed; }

    // Starts a timed sequence owned by this component; it stops when the component is disabled or destroyed.
    std::uint64_t StartCoroutine(Task task);
    // The same for a sequence without a coroutine frame (see Ticker); the ticker must outlive it.
    std::uint64_t StartTicker(Ticker& ticker);
    void StopCoroutine(std::uint64_t id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Components that keep these two of Component stay out of the frame loop's update list. An override must not
    // call them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The object, or one above it, has moved to a new parent.
    virtual void OnTransformParentChanged() {}
    // A CanvasGroup on the object or above it has been enabled, disabled or changed.
    virtual void OnCanvasGroupChanged() {}

    // True once the frame loop has seen that the class leaves Update or LateUpdate to Component.
    bool SkipsUpdate() const { return skipUpdate; }
    bool SkipsLateUpdate() const { return skipLateUpdate; }

    // The component as a Graphic, or null: the draw-list builder asks every component of every drawn object each
    // frame, and a type test through RTTI there costs more than the rest of its walk.
    const Graphic* AsGraphic() const { return graphic; }

protected:
    Component() = default;
    // Set once, by Graphic's constructor.
    void MarkGraphic(const Graphic* self) { graphic = self; }
    // For a component that has work in Update only now and then: pausing takes it out of the frame loop's update
    // list after this frame, resuming puts it back from the next frame on. WakeUpdates tells of a change that its
    // Update would see: true when the caller should do that work now, on the frame a listed component would
    // have; otherwise the next Update pass that would have seen the change runs it.
    void PauseUpdates() { skipUpdate = true; }
    void ResumeUpdates();
    bool WakeUpdates();

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class World;
    friend class FrameLoop;
    friend class Scheduler;
    SceneObject* owner = nullptr;
    World* world = nullptr; // the owner's
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool wasActive = false; // OnEnable delivered and OnDisable not yet
    bool destroyed = false;
    // Bookkeeping of the frame loop.
    bool skipUpdate = false;
    bool skipLateUpdate = false;
    bool listed = false;      // in the update list
    bool queuedStart = false; // waiting for Start, at startSlot of the loop's queue
    std::size_t startSlot = 0;
    std::size_t attachIndex = 0; // place among its object's components
    int routineCount = 0;        // live sequences it owns
    const Graphic* graphic = nullptr;
};

} // namespace engine
