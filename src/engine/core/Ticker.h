#pragma once

namespace engine {

// A timed sequence that does a little work on every frame until it ends, run by the Scheduler like a coroutine
// (the same order, the same owner rules) but without a coroutine frame. For short animations of which many are
// alive at once, such as damage numbers, where the frame and its awaiters would cost more than the work.
class Ticker {
public:
    virtual ~Ticker() = default;
    // One frame's work; false when the sequence has ended. The first step runs as the sequence starts, the
    // others one a frame, where a coroutine waiting for the next frame would resume.
    virtual bool Step() = 0;

protected:
    Ticker() = default;
    Ticker(const Ticker&) = default;
    Ticker& operator=(const Ticker&) = default;
};

} // namespace engine
