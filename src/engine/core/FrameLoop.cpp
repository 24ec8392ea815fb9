#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {

int Depth(const SceneObject* o) {
    int depth = 0;
    for (; o->Parent(); o = o->Parent()) {
        ++depth;
    }
    return depth;
}

bool Idle(const Component* c) {
    return c->SkipsUpdate() && c->SkipsLateUpdate();
}

} // namespace

bool FrameLoop::Before(const Component* a, const Component* b) {
    const SceneObject* x = &a->Object();
    const SceneObject* y = &b->Object();
    if (x == y) {
        return a->attachIndex < b->attachIndex;
    }
    // Up to the same depth, then up together to the children of the nearest common ancestor: panels switch whole
    // subtrees of components in and out, and each one is placed by this comparison.
    int dx = Depth(x);
    int dy = Depth(y);
    for (; dx > dy; --dx) {
        x = x->Parent();
    }
    if (x == y) {
        return false; // b's object is an ancestor of a's: its components come first
    }
    for (; dy > dx; --dy) {
        y = y->Parent();
    }
    if (x == y) {
        return true;
    }
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (!x->Parent()) {
        return x->rootOrder < y->rootOrder;
    }
    return x->siblingKey < y->siblingKey;
}

void FrameLoop::Insert(Component* c) {
    auto at = std::upper_bound(ticking.begin(), ticking.end(), c,
                               [this](const Component* x, const Component* y) { return Before(x, y); });
    ticking.insert(at, c);
    c->listed = true;
    listChanged = true;
}

void FrameLoop::Remove(Component* c) {
    auto at = std::lower_bound(ticking.begin(), ticking.end(), c,
                               [this](const Component* x, const Component* y) { return Before(x, y); });
    if (at == ticking.end() || *at != c) {
        assert(false && "the update list lost its tree order");
        at = std::find(ticking.begin(), ticking.end(), c);
    }
    if (at != ticking.end()) {
        ticking.erase(at);
    }
    c->listed = false;
    listChanged = true;
}

void FrameLoop::Activated(Component& c) {
    const SceneObject* top = &c.Object();
    while (top->Parent()) {
        top = top->Parent();
    }
    if (top->rootOrder < 0) {
        return; // not in a scene: the loop never reaches it
    }
    if (!c.started && !c.queuedStart) {
        c.queuedStart = true;
        c.startSlot = toStart.size();
        toStart.push_back(&c);
    }
    if (!c.listed && !Idle(&c)) {
        Insert(&c);
    }
}

void FrameLoop::Deactivated(Component& c) {
    if (c.listed) {
        Remove(&c);
    }
    if (c.queuedStart) {
        c.queuedStart = false;
        Component* last = toStart.back();
        toStart[c.startSlot] = last;
        last->startSlot = c.startSlot;
        toStart.pop_back();
    }
}

void FrameLoop::ResumeUpdates(Component& c) {
    c.skipUpdate = false;
    if (c.listed || !c.IsActiveAndEnabled()) {
        return;
    }
    const SceneObject* top = &c.Object();
    while (top->Parent()) {
        top = top->Parent();
    }
    if (top->rootOrder >= 0) {
        Insert(&c);
    }
}

bool FrameLoop::Wake(Component& c) {
    if (c.listed) {
        // Still in the list: the pass polls it, in this frame if it has not passed it yet, else in the next.
        c.skipUpdate = false;
        return false;
    }
    const bool ahead = phase == Phase::Starting ||
                       (phase == Phase::Updating && updating < frameList.size() && Before(frameList[updating], &c));
    if (!ahead) {
        ResumeUpdates(c);
    }
    return ahead;
}

void FrameLoop::TakeOut(SceneObject& node) {
    for (const auto& c : node.Components()) {
        if (c->listed) {
            Remove(c.get());
            moving.push_back(c.get());
        }
    }
    for (const auto& child : node.Children()) {
        TakeOut(*child);
    }
}

void FrameLoop::BeforeMove(SceneObject& subtree) {
    moving.clear();
    TakeOut(subtree);
}

void FrameLoop::AfterMove(SceneObject&) {
    for (Component* c : moving) {
        Insert(c);
    }
    moving.clear();
}

void FrameLoop::DropIdle() {
    ticking.erase(std::remove_if(ticking.begin(), ticking.end(),
                                 [](Component* c) {
                                     if (!Idle(c)) {
                                         return false;
                                     }
                                     c->listed = false;
                                     return true;
                                 }),
                  ticking.end());
    listChanged = true;
}

void FrameLoop::RunFrame(Scheduler& scheduler) {
    // The copies are taken before any Start runs: what the frame enables waits for the next one. They are kept
    // from frame to frame while the list stands still, as it does on most frames. Only the base LateUpdate sets
    // skipLateUpdate and nothing clears it, so the LateUpdate pass can be sorted out now; one that sets it
    // later is passed over by the pass itself.
    if (listChanged) {
        listChanged = false;
        frameList.assign(ticking.begin(), ticking.end());
        lateList.clear();
        for (Component* c : ticking) {
            if (!c->skipLateUpdate) {
                lateList.push_back(c);
            }
        }
    }
    phase = Phase::Starting;
    if (!toStart.empty()) {
        startList.swap(toStart);
        toStart.clear();
        for (Component* c : startList) {
            c->queuedStart = false;
        }
        std::sort(startList.begin(), startList.end(),
                  [this](const Component* x, const Component* y) { return Before(x, y); });
        for (Component* c : startList) {
            if (!c->started && c->IsActiveAndEnabled()) {
                c->started = true;
                c->Start();
            }
        }
        startList.clear();
    }
    bool newlyIdle = false;
    phase = Phase::Updating;
    // Nothing changes the copy while the pass runs, so its bounds are read once.
    Component* const* list = frameList.data();
    const std::size_t count = frameList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->skipUpdate && c->started && c->IsActiveAndEnabled()) {
            updating = i;
            c->Update();
            newlyIdle |= c->skipUpdate;
        }
    }
    phase = Phase::Rest;
    scheduler.Tick();
    for (Component* c : lateList) {
        if (!c->skipLateUpdate && c->started && c->IsActiveAndEnabled()) {
            c->LateUpdate();
            newlyIdle |= c->skipLateUpdate;
        }
    }
    if (newlyIdle) {
        DropIdle();
    }
    phase = Phase::Between;
}

} // namespace engine
