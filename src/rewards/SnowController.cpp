/*
 * Runs two things side by side: the Spells coroutine switches ParticleSnow on and off, while
 * Update moves its children and rests whenever the object is inactive.
 */
#include "rewards/SnowController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"

void SnowController::OnEnable() {
    StartCoroutine(Spells());
}

void SnowController::Update() {
    if (!ParticleSnow || !ParticleSnow->ActiveSelf()) {
        return;
    }
    const float fall = FallSpeed * GetWorld().Time().DeltaTime;
    for (const auto& flake : ParticleSnow->Children()) {
        auto& p = flake->GetTransform().AnchoredPosition;
        p.Y += fall;
        // Subtracting keeps the overshoot, so flakes hold their spacing: 1921.5 becomes 1.5, not
        // 0.
        if (p.Y > Bottom) {
            p.Y -= Bottom;
        }
    }
}

engine::Task SnowController::Spells() {
    for (;;) {
        if (ParticleSnow) {
            ParticleSnow->SetActive(true);
        }
        co_await engine::WaitSeconds(SnowSeconds);
        if (ParticleSnow) {
            ParticleSnow->SetActive(false);
        }
        co_await engine::WaitSeconds(GetWorld().GetRandom().Cosmetic.Range(15.0f, 20.0f));
    }
}
