#include "mining/Digger.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "mining/Game.h"
#include "progress/Progress.h"

void Digger::OnEnable() {
    // A random start spreads the figures' swings over the interval.
    time = GetWorld().GetRandom().Gameplay.Range(0.0f, Timer);
}

namespace {

// Back, then down onto the rock.
float SwingAngle(float elapsed) {
    constexpr float Duration = 0.5f;
    const float t = elapsed / Duration;
    return t < 0.6f ? -35.0f * (t / 0.6f) : -35.0f + 60.0f * ((t - 0.6f) / 0.4f);
}

} // namespace

void Digger::Update() {
    time += GetWorld().Time().DeltaTime;
    if (time >= Timer) {
        time = 0.0f;
        StartCoroutine(Swing());
    }
    if (!swings.empty()) {
        PlaySwings();
    }
}

void Digger::OnDisable() {
    // A swing cut short leaves the part where it was.
    swings.clear();
}

engine::Task Digger::Swing() {
    if (Progress::game().ShowAnimations) {
        engine::SceneObject& part = Tool ? *Tool : Object();
        part.GetTransform().Rotation = SwingAngle(0.0f);
        swings.push_back(SwingPose{&part, 0.0f});
    }
    co_await engine::WaitSeconds(HitDelaySeconds);
    if (Game) {
        Game->Dig(*this);
    }
}

void Digger::PlaySwings() {
    // A pose advances on the frame it starts too, before the frame is drawn, and rests once its half second is
    // over.
    constexpr float Duration = 0.5f;
    const float dt = GetWorld().Time().DeltaTime;
    std::size_t kept = 0;
    for (SwingPose& pose : swings) {
        pose.Elapsed += dt;
        if (pose.Elapsed < Duration) {
            pose.Part->GetTransform().Rotation = SwingAngle(pose.Elapsed);
            swings[kept++] = pose;
        } else {
            pose.Part->GetTransform().Rotation = 0.0f;
        }
    }
    swings.resize(kept);
}
