#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Scheduler;

// Calls Start, Update and LateUpdate on the components of the scene tree. Instead of walking the whole tree
// every frame it keeps the components that may update in a list sorted in tree order (persistent objects first;
// on an object its components in order, then its children in order), kept up to date as components are
// enabled, disabled and moved. A component whose class leaves Update and LateUpdate to Component is never
// listed (or, where that cannot be told from its class, leaves the list after its first frame), so the list
// holds only the components that do something each frame.
class FrameLoop {
public:
    // Runs the component part of one frame: Start for the components enabled since the last frame, then
    // Update, the scheduler's sequences and LateUpdate. Components enabled during the frame join in the next
    // one; those disabled or destroyed during it are skipped from then on.
    void RunFrame(Scheduler& scheduler);

    // The scene tree reports these; see SceneObject.
    void Activated(Component& component);   // OnEnable is about to be delivered
    void Deactivated(Component& component); // OnDisable is about to be delivered
    void BeforeMove(SceneObject& subtree);  // the subtree is about to change its place in the tree
    void AfterMove(SceneObject& subtree);

    // Puts back into the update list a component that left it with PauseUpdates; it updates from the next frame.
    void ResumeUpdates(Component& component);
    // For a paused component that something has changed for: true when the Update pass of the running frame
    // would still reach it had it stayed listed, so that the caller does the work at once; otherwise the
    // component is (or stays) listed for the pass that would have seen the change, and the answer is false.
    bool Wake(Component& component);

    // Components in the update list, for tests and benchmarks.
    std::size_t UpdateListSize() const { return ticking.size(); }

private:
    bool Before(const Component* a, const Component* b);
    void Insert(Component* c);
    void Remove(Component* c);
    void TakeOut(SceneObject& node);
    void DropIdle();

    std::vector<Component*> ticking;   // active components that may update, in tree order
    std::vector<Component*> toStart;   // active components not yet started, in no particular order
    std::vector<Component*> frameList; // the copy of `ticking` that the running frame walks
    std::vector<Component*> lateList;  // of those, the ones that may have a LateUpdate
    bool listChanged = false;          // `ticking` differs from the copies
    std::vector<Component*> startList; // the copy of `toStart` that the running frame starts
    std::vector<Component*> moving;    // listed components of a subtree being moved
    std::size_t idleCount = 0;         // listed components found to have neither Update nor LateUpdate
    enum class Phase { Between, Starting, Updating, Rest };
    Phase phase = Phase::Between;
    std::size_t updating = 0; // the place in frameList of the component the Update pass runs
};

} // namespace engine
