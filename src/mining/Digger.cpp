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

void Digger::Update() {
    time += GetWorld().Time().DeltaTime;
    if (time >= Timer) {
        time = 0.0f;
        StartCoroutine(Swing());
    }
}

engine::Task Digger::Swing() {
    if (Progress::game().ShowAnimations) {
        StartCoroutine(SwingAnimation());
    }
    co_await engine::WaitSeconds(HitDelaySeconds);
    if (Game) {
        Game->Dig(*this);
    }
}

engine::Task Digger::SwingAnimation() {
    // A pickaxe swing: back, then down onto the rock, then rest.
    engine::SceneObject& part = Tool ? *Tool : Object();
    constexpr float Duration = 0.5f;
    float elapsed = 0.0f;
    while (elapsed < Duration) {
        float t = elapsed / Duration;
        part.GetTransform().Rotation = t < 0.6f ? -35.0f * (t / 0.6f) : -35.0f + 60.0f * ((t - 0.6f) / 0.4f);
        co_await engine::NextFrame();
        elapsed += GetWorld().Time().DeltaTime;
    }
    part.GetTransform().Rotation = 0.0f;
}
