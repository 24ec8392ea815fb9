#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

Scheduler::~Scheduler() {
    for (auto& r : routines) {
        if (r.Handle) {
            r.Handle.destroy();
        }
    }
}

std::uint64_t Scheduler::Start(Component* owner, Task task) {
    Task::Handle h = task.Release();
    if (!h) {
        return 0;
    }
    std::uint64_t id = nextId++;
    if (!ticking && routines.size() >= 32 && deadCount * 2 > routines.size()) {
        // Routines that ended leave empty entries until the next tick; drop them before they make every
        // search slow when many sequences start between two frames.
        Compact();
    }
    routines.push_back(Routine{id, owner, h});
    ++ownerCounts[owner];
    // The body runs at once up to its first wait.
    Resume(routines.back());
    return id;
}

void Scheduler::Resume(Routine& r) {
    Task::Handle h = r.Handle;
    Task::Handle outer = std::exchange(current, h);
    bool outerStopped = std::exchange(currentStopped, false);
    h.promise().ready = nullptr;
    h.resume();
    bool stopped = currentStopped;
    current = outer;
    currentStopped = outerStopped;
    if (stopped || h.done()) {
        // The routine may have started others, which can move the vector; find it again before touching it.
        // A routine stopped from inside its own body was already taken out of the list by Drop.
        auto it = std::find_if(routines.begin(), routines.end(), [&](const Routine& x) { return x.Handle == h; });
        if (it != routines.end()) {
            Forget(*it);
        }
        h.destroy();
    }
}

void Scheduler::Forget(Routine& r) {
    r.Handle = {};
    ++deadCount;
    auto count = ownerCounts.find(r.Owner);
    if (count != ownerCounts.end() && --count->second <= 0) {
        ownerCounts.erase(count);
    }
}

void Scheduler::Compact() {
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const Routine& r) { return !r.Handle; }),
                   routines.end());
    deadCount = 0;
}

void Scheduler::Drop(Routine& r) {
    if (!r.Handle) {
        return;
    }
    if (r.Handle == current) {
        currentStopped = true;
    } else {
        r.Handle.destroy();
    }
    Forget(r);
}

void Scheduler::Stop(std::uint64_t id) {
    for (auto& r : routines) {
        if (r.Id == id) {
            Drop(r);
        }
    }
}

void Scheduler::StopAllOf(const Component* owner) {
    // Every component that is hidden or destroyed asks this; most own no sequence at all.
    if (ownerCounts.find(owner) == ownerCounts.end()) {
        return;
    }
    for (auto& r : routines) {
        if (r.Owner == owner) {
            Drop(r);
        }
    }
}

void Scheduler::Tick() {
    ticking = true;
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        Task::Handle h = routines[i].Handle;
        if (!h) {
            continue;
        }
        auto& ready = h.promise().ready;
        if (!ready || ready()) {
            Routine copy = routines[i];
            Resume(copy);
        }
    }
    ticking = false;
    Compact();
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const Routine& r) { return r.Handle; }));
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    return std::any_of(routines.begin(), routines.end(), [&](const Routine& r) { return r.Id == id && r.Handle; });
}

} // namespace engine
