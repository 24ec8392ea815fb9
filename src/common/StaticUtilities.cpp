/*
 * Runs callbacks over time as coroutines on the component the caller passes in. The timed
 * functions only choose arguments for one of two file-local coroutines and return the id that
 * StartCoroutine gives. RunTimed advances a fraction by frame time, while RunFrames counts frames
 * and ignores time.
 */
#include "common/StaticUtilities.h"

#include "engine/core/SceneObject.h"

namespace {

// The callbacks are taken by value so that they live in the coroutine's own frame across the
// waits; an empty one is skipped.
engine::Task RunTimed(float duration, bool unscaled, StaticUtilities::Progress onProgress,
                      StaticUtilities::Frame onFrame, StaticUtilities::Finish onFinish) {
    engine::World& world = engine::World::Current();
    float t = 0.0f;
    while (t < 1.0f) {
        float dt = unscaled ? world.Time().UnscaledDeltaTime : world.Time().DeltaTime;
        // With a duration of 0.5 and frames of 0.2, t goes 0.4, 0.8, 1.2. A duration of zero or
        // less takes the whole step at once, which also avoids dividing by zero.
        t += duration > 0.0f ? dt / duration : 1.0f;
        if (onProgress) {
            onProgress(t);
        }
        if (onFrame) {
            onFrame();
        }
        co_await engine::NextFrame();
    }
    if (onProgress) {
        onProgress(1.0f);
    }
    if (onFrame) {
        onFrame();
    }
    if (onFinish) {
        onFinish();
    }
}

engine::Task RunFrames(int frames, StaticUtilities::Finish onFinish) {
    // A count of zero or less skips the wait, so the finish callback runs without a frame passing.
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame();
    }
    if (onFinish) {
        onFinish();
    }
}

} // namespace

std::uint64_t StaticUtilities::TimedAction(engine::Component& owner, float duration, Progress onProgress,
                                           Frame onFrame, Finish onFinish) {
    return owner.StartCoroutine(
        RunTimed(duration, false, std::move(onProgress), std::move(onFrame), std::move(onFinish)));
}

std::uint64_t StaticUtilities::TimedActionUnscaled(engine::Component& owner, float duration, Progress onProgress,
                                                   Frame onFrame, Finish onFinish) {
    return owner.StartCoroutine(
        RunTimed(duration, true, std::move(onProgress), std::move(onFrame), std::move(onFinish)));
}

std::uint64_t StaticUtilities::TimedPreciseAction(engine::Component& owner, float duration, Progress onProgress) {
    return owner.StartCoroutine(RunTimed(duration, false, std::move(onProgress), nullptr, nullptr));
}

std::uint64_t StaticUtilities::TimedActionFrames(engine::Component& owner, int frames, Finish onFinish) {
    return owner.StartCoroutine(RunFrames(frames, std::move(onFinish)));
}

void StaticUtilities::SetVisibility(engine::SceneObject& obj, bool visible) {
    obj.SetActive(visible);
}
