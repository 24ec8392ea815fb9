#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/Ticker.h"

namespace engine {

class Component;

// Runs the World's timed sequences on the frame loop, each tied to the component that owns it. A routine that
// suspends is filed by what it waits for: the next frame, a condition tested each frame, or a time on a clock,
// kept in a queue ordered by wake time. A tick resumes only the routines that are due, in the order they were
// started, so that a wait of a minute costs nothing on the frames in between.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    std::uint64_t Start(Component* owner, Task task);
    // Runs the ticker's first step at once and the others one a frame; the ticker must outlive the sequence
    // (its owner's disabling or destruction stops it, as with a coroutine).
    std::uint64_t Start(Component* owner, Ticker& ticker);
    void Stop(std::uint64_t id);
    void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over. Routines started during the tick first run in the next tick.
    void Tick();
    std::size_t Count() const { return live; }
    // The number of the tick running now (they count from 1), or 0 between ticks: what is started during a
    // tick first runs in the next one, and batches of work stepped by one sequence keep to the same rule.
    std::uint64_t RunningTick() const { return ticking ? ticks : 0; }
    bool IsRunning(std::uint64_t id) const;

private:
    static constexpr int SlotBits = 24;
    static constexpr std::uint64_t SlotCount = std::uint64_t{1} << SlotBits;
    struct Routine {
        std::uint64_t Id = 0; // 0 marks a free slot
        Component* Owner = nullptr;
        Task::Handle Handle;
        Ticker* Steps = nullptr; // set instead of Handle for a ticker
    };
    struct Due {
        std::uint64_t Id;
        std::uint32_t Slot;
    };
    struct Wake {
        double Until;
        std::uint64_t Id;
        std::uint32_t Slot;
    };
    // Routines waiting on one clock, the earliest wake time (then the earliest started) on top.
    struct TimeQueue {
        const double* Clock;
        std::vector<Wake> Heap;
    };

    std::uint32_t TakeSlot(std::uint64_t& id, Component* owner);
    void Resume(std::uint32_t slot);
    void StepTicker(std::uint32_t slot);
    void File(std::uint32_t slot); // queues a routine that has just suspended
    void FileNextFrame(Due d);
    void Drop(std::uint32_t slot);
    void Forget(std::uint32_t slot); // frees the slot of a routine that ended or was stopped

    std::vector<Routine> slots;
    std::vector<std::uint32_t> freeSlots;
    // The next frame and conditions, in the order started, as a tick resumes them.
    std::vector<Due> waiting;
    std::vector<TimeQueue> timeQueues;
    std::vector<Due> due;   // what the running tick may resume
    std::vector<Due> woken; // of those, the ones whose time came
    std::vector<std::uint64_t> stopping;
    std::uint64_t nextId = 1;
    std::uint64_t ticks = 0;
    bool ticking = false;
    std::size_t live = 0;
    // The routine being resumed right now; stopping it from inside its own body must not destroy its frame.
    Task::Handle current;
    bool currentStopped = false;
};

} // namespace engine
