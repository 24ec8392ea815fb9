#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/Component.h"

namespace engine {

namespace {

bool LaterWake(const auto& a, const auto& b) {
    return a.Until != b.Until ? a.Until > b.Until : a.Id > b.Id;
}

} // namespace

Scheduler::~Scheduler() {
    // The owners are gone by now; only the frames are left to free, oldest first as they were started.
    std::vector<Routine*> left;
    for (auto& r : slots) {
        if (r.Id != 0 && !r.Steps) {
            left.push_back(&r);
        }
    }
    std::sort(left.begin(), left.end(), [](const Routine* a, const Routine* b) { return a->Id < b->Id; });
    for (Routine* r : left) {
        r->Handle.destroy();
    }
}

std::uint32_t Scheduler::TakeSlot(std::uint64_t& id, Component* owner) {
    std::uint32_t slot;
    if (freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(slots.size());
        assert(slot < SlotCount && "too many sequences at once");
        slots.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    // The start count in the high bits keeps ids in the order started; the slot in the low bits finds a routine
    // by its id at once.
    id = (nextId++ << SlotBits) | slot;
    ++live;
    if (owner) {
        ++owner->routineCount;
    }
    return slot;
}

std::uint64_t Scheduler::Start(Component* owner, Task task) {
    Task::Handle h = task.Release();
    if (!h) {
        return 0;
    }
    std::uint64_t id = 0;
    const std::uint32_t slot = TakeSlot(id, owner);
    slots[slot] = Routine{id, owner, h};
    // The body runs at once up to its first wait.
    Resume(slot);
    return id;
}

std::uint64_t Scheduler::Start(Component* owner, Ticker& ticker) {
    std::uint64_t id = 0;
    const std::uint32_t slot = TakeSlot(id, owner);
    slots[slot] = Routine{id, owner, {}, &ticker};
    StepTicker(slot);
    return id;
}

void Scheduler::StepTicker(std::uint32_t slot) {
    const std::uint64_t id = slots[slot].Id;
    const bool more = slots[slot].Steps->Step();
    // The step may have started or stopped sequences, this one among them: index the slots afresh.
    if (slots[slot].Id != id) {
        return;
    }
    if (!more) {
        Forget(slot);
        return;
    }
    if (waiting.empty() || waiting.back().Id < id) {
        waiting.push_back(Due{id, slot});
        return;
    }
    File(slot);
}

void Scheduler::Resume(std::uint32_t slot) {
    const std::uint64_t id = slots[slot].Id;
    Task::Handle h = slots[slot].Handle;
    Task::Handle outer = std::exchange(current, h);
    bool outerStopped = std::exchange(currentStopped, false);
    auto& promise = h.promise();
    promise.Wait = WaitKind::NextFrame; // an awaiter of another kind resumes on the next frame
    if (promise.ready) {
        promise.ready = nullptr;
    }
    h.resume();
    bool stopped = currentStopped;
    current = outer;
    currentStopped = outerStopped;
    // The body may have started routines, which can move the slots; index them afresh. A routine stopped from
    // inside its own body has already left its slot, which a routine started after may have taken.
    if (stopped || h.done()) {
        if (slots[slot].Id == id) {
            Forget(slot);
        }
        h.destroy();
        return;
    }
    // Most routines wait for the next frame and are the latest started of those waiting: file them here.
    if (promise.Wait == WaitKind::NextFrame && (waiting.empty() || waiting.back().Id < id)) {
        waiting.push_back(Due{id, slot});
        return;
    }
    File(slot);
}

void Scheduler::File(std::uint32_t slot) {
    const Routine& r = slots[slot];
    if (r.Steps) {
        FileNextFrame(Due{r.Id, slot});
        return;
    }
    auto& promise = r.Handle.promise();
    if (promise.Wait == WaitKind::Condition && !promise.ready) {
        promise.Wait = WaitKind::NextFrame;
    }
    if (promise.Wait != WaitKind::Time) {
        // Almost always the highest id so far. A routine that starts others before its first wait is filed
        // after them, and a tick refiles its routines while those it started are already waiting.
        FileNextFrame(Due{r.Id, slot});
        return;
    }
    if (std::isnan(promise.Until)) {
        return; // no clock reading ever reaches it: it waits until it is stopped
    }
    auto queue = std::find_if(timeQueues.begin(), timeQueues.end(),
                              [&](const TimeQueue& q) { return q.Clock == promise.Clock; });
    if (queue == timeQueues.end()) {
        timeQueues.push_back(TimeQueue{promise.Clock, {}});
        queue = timeQueues.end() - 1;
    }
    auto& heap = queue->Heap;
    heap.push_back(Wake{promise.Until, r.Id, slot});
    std::push_heap(heap.begin(), heap.end(), LaterWake<Wake, Wake>);
    if (heap.size() > 64 && heap.size() > 2 * live) {
        // Routines stopped during long waits leave their entries behind; shed them before they pile up.
        heap.erase(std::remove_if(heap.begin(), heap.end(), [&](const Wake& w) { return slots[w.Slot].Id != w.Id; }),
                   heap.end());
        std::make_heap(heap.begin(), heap.end(), LaterWake<Wake, Wake>);
    }
}

void Scheduler::FileNextFrame(Due d) {
    if (waiting.empty() || waiting.back().Id < d.Id) {
        waiting.push_back(d);
    } else {
        waiting.insert(
            std::upper_bound(waiting.begin(), waiting.end(), d, [](const Due& a, const Due& b) { return a.Id < b.Id; }),
            d);
    }
}

void Scheduler::Forget(std::uint32_t slot) {
    Routine& r = slots[slot];
    if (r.Owner) {
        --r.Owner->routineCount;
    }
    r = Routine{};
    freeSlots.push_back(slot);
    --live;
}

void Scheduler::Drop(std::uint32_t slot) {
    Routine& r = slots[slot];
    if (r.Id == 0) {
        return;
    }
    Task::Handle h = r.Handle;
    const bool ticker = r.Steps != nullptr;
    // Forget first: the frame's locals may stop or start routines as they are destroyed.
    Forget(slot);
    if (ticker) {
        return; // no frame to free; the ticker belongs to its owner
    }
    if (h == current) {
        currentStopped = true;
    } else {
        h.destroy();
    }
}

void Scheduler::Stop(std::uint64_t id) {
    const std::uint64_t slot = id & (SlotCount - 1);
    if (id != 0 && slot < slots.size() && slots[slot].Id == id) {
        Drop(static_cast<std::uint32_t>(slot));
    }
}

void Scheduler::StopAllOf(const Component* owner) {
    // Every component that is hidden or destroyed asks this; most own no sequence at all.
    if (!owner || owner->routineCount == 0) {
        return;
    }
    // Stopping one destroys its frame, whose locals may stop sequences again: borrow the buffer, do not share it.
    std::vector<std::uint64_t> ids;
    ids.swap(stopping);
    ids.clear();
    for (const auto& r : slots) {
        if (r.Id != 0 && r.Owner == owner) {
            ids.push_back(r.Id);
            if (static_cast<int>(ids.size()) == owner->routineCount) {
                break;
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    for (std::uint64_t id : ids) {
        Stop(id);
    }
    stopping.swap(ids);
}

void Scheduler::Tick() {
    ++ticks;
    ticking = true;
    due.clear();
    due.swap(waiting);
    woken.clear();
    for (auto& queue : timeQueues) {
        // Entries of stopped routines go first, so that a clock nobody waits on any more is never read.
        while (!queue.Heap.empty() && slots[queue.Heap.front().Slot].Id != queue.Heap.front().Id) {
            std::pop_heap(queue.Heap.begin(), queue.Heap.end(), LaterWake<Wake, Wake>);
            queue.Heap.pop_back();
        }
        if (queue.Heap.empty()) {
            continue;
        }
        const double now = *queue.Clock;
        while (!queue.Heap.empty() && now >= queue.Heap.front().Until) {
            std::pop_heap(queue.Heap.begin(), queue.Heap.end(), LaterWake<Wake, Wake>);
            woken.push_back(Due{queue.Heap.back().Id, queue.Heap.back().Slot});
            queue.Heap.pop_back();
        }
    }
    auto byId = [](const Due& a, const Due& b) { return a.Id < b.Id; };
    if (!woken.empty()) {
        // In the order the routines were started, as one pass over all of them would meet them.
        std::sort(woken.begin(), woken.end(), byId);
        std::size_t before = due.size();
        due.insert(due.end(), woken.begin(), woken.end());
        std::inplace_merge(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(before), due.end(), byId);
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        const Due d = due[i];
        if (slots[d.Slot].Id != d.Id) {
            continue; // stopped meanwhile
        }
        if (slots[d.Slot].Steps) {
            StepTicker(d.Slot);
            continue;
        }
        auto& promise = slots[d.Slot].Handle.promise();
        if (promise.Wait == WaitKind::Condition) {
            bool ready = promise.ready();
            if (slots[d.Slot].Id != d.Id) {
                continue;
            }
            if (!ready) {
                File(d.Slot);
                continue;
            }
        }
        Resume(d.Slot);
    }
    due.clear();
    ticking = false;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    const std::uint64_t slot = id & (SlotCount - 1);
    return id != 0 && slot < slots.size() && slots[slot].Id == id;
}

} // namespace engine
