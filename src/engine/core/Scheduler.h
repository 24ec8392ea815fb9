#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class Component;

// Runs the World's timed sequences once per frame, each tied to the component that owns it.
class Scheduler {
public:
    ~Scheduler();
    std::uint64_t Start(Component* owner, Task task);
    void Stop(std::uint64_t id);
    void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over. Routines started during the tick first run in the next tick.
    void Tick();
    std::size_t Count() const;
    bool IsRunning(std::uint64_t id) const;

private:
    struct Routine {
        std::uint64_t Id;
        Component* Owner;
        Task::Handle Handle;
    };
    void Resume(Routine& r);
    void Drop(Routine& r);
    void Forget(Routine& r); // empties the entry of a routine that ended or was stopped
    void Compact();
    std::vector<Routine> routines;
    std::uint64_t nextId = 1;
    // The routine being resumed right now; stopping it from inside its own body must not destroy its frame.
    Task::Handle current;
    bool currentStopped = false;
    bool ticking = false;
    std::size_t deadCount = 0;
    std::unordered_map<const Component*, int> ownerCounts; // live routines per owner
};

} // namespace engine
