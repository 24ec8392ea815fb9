#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"

namespace engine {
class SceneObject;
class Graphic;
} // namespace engine

// Shared helpers: timed actions on an owner's frame loop, list helpers and visibility helpers.
class StaticUtilities {
public:
    using Progress = std::function<void(float t)>;
    using Frame = std::function<void()>;
    using Finish = std::function<void()>;

    // t starts at 0 and grows each frame by frame time / duration, after which both per-frame callbacks run
    // (the first with t, which can pass 1 on the last step). On the first frame that starts with t >= 1 both run
    // once more, the first with exactly 1, and then the finish callback. The first step runs at once.
    static std::uint64_t TimedAction(engine::Component& owner, float duration, Progress onProgress, Frame onFrame,
                                     Finish onFinish);
    static std::uint64_t TimedActionUnscaled(engine::Component& owner, float duration, Progress onProgress,
                                             Frame onFrame, Finish onFinish);
    // Only the fraction callback, ending with exactly 1; no finish callback.
    static std::uint64_t TimedPreciseAction(engine::Component& owner, float duration, Progress onProgress);
    // Runs the finish callback after the given number of frames.
    static std::uint64_t TimedActionFrames(engine::Component& owner, int frames, Finish onFinish);

    // A uniformly drawn element (gameplay stream); the element type's default for an empty list.
    template <class E> static E RandomElement(const std::vector<E>& list) {
        if (list.empty()) {
            return E{};
        }
        auto& rnd = engine::World::Current().GetRandom().Gameplay;
        return list[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(list.size())))];
    }

    // Works on a copy: for i from the count down to 1, swaps element i - 1 with one drawn from positions 0..i-1.
    template <class E> static std::vector<E> Shuffle(const std::vector<E>& list) {
        std::vector<E> copy = list;
        auto& rnd = engine::World::Current().GetRandom().Gameplay;
        for (int i = static_cast<int>(copy.size()); i >= 1; --i) {
            int j = rnd.Range(0, i);
            std::swap(copy[static_cast<std::size_t>(i - 1)], copy[static_cast<std::size_t>(j)]);
        }
        return copy;
    }

    template <class E> static std::vector<E> CopyList(const std::vector<E>& list) { return list; }

    static void SetVisibility(engine::SceneObject& obj, bool visible);
    static void MakeVisible(engine::SceneObject& obj) { SetVisibility(obj, true); }
    static void MakeInvisible(engine::SceneObject& obj) { SetVisibility(obj, false); }
};
