#include "hud/ParticlesEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Graphic.h"
#include "hud/ParticlesPool.h"

void ParticlesEmitter::Setup(float sizeX, float sizeY) {
    CircleRadius = sizeX * 0.25f;
    SquareSize = engine::Vector3{sizeX * 0.5f, sizeY * 0.5f, 0.0f};
    TriangleSize = sizeX * 0.5f;
}

void ParticlesEmitter::Spawn() {
    engine::Transform& t = Object().GetTransform();
    // Canvas y grows downwards; offsets are given with y up.
    t.AnchoredPosition = engine::Vector2{t.AnchoredPosition.X + Offset.X, t.AnchoredPosition.Y - Offset.Y};
    if (!Pool) {
        return;
    }
    for (int i = 0; i < ObjectsCount; ++i) {
        engine::SceneObject* particle = Pool->GetObject("Square");
        if (particle) {
            StartCoroutine(Particle(particle));
        }
    }
}

engine::Task ParticlesEmitter::Particle(engine::SceneObject* particle) {
    engine::World& world = GetWorld();
    auto& cosmetic = world.GetRandom().Cosmetic;
    engine::SceneObject* home = particle->Parent();
    inFlight.push_back(InFlight{particle, home});
    particle->SetParent(Object());
    particle->SetActive(true);

    engine::Transform& t = particle->GetTransform();
    const float startScale = cosmetic.Range(1.0f, 2.0f);
    t.LocalScale = engine::Vector2{startScale, startScale};
    t.Rotation = cosmetic.Range(0.0f, 360.0f);
    if (auto* graphic = particle->GetComponent<engine::Graphic>()) {
        graphic->Color.A = cosmetic.Range(0.3f, 1.0f);
    }
    t.AnchorMin = engine::Vector2{0.5f, 0.5f};
    t.AnchorMax = engine::Vector2{0.5f, 0.5f};
    const float x = cosmetic.Range(-SquareSize.X, SquareSize.X) * 0.5f;
    const float y = cosmetic.Range(-SquareSize.Y, SquareSize.Y) * 0.5f;
    t.AnchoredPosition = engine::Vector2{x, y};

    co_await engine::NextFrame();
    const float length = std::sqrt(x * x + y * y);
    const engine::Vector2 direction = length > 0.0f ? engine::Vector2{x / length, y / length} : engine::Vector2{};

    float progress = 0.0f;
    while (progress < 1.0f) {
        const float dt = world.Time().DeltaTime;
        progress += TimeNeeded > 0.0f ? dt / TimeNeeded : 1.0f;
        const float k = std::clamp(progress, 0.0f, 1.0f);
        const float s = startScale + (0.0f - startScale) * k;
        t.LocalScale = engine::Vector2{s, s};
        t.AnchoredPosition = t.AnchoredPosition + direction * (dt * MoveSpeed);
        if (progress >= 1.0f) {
            break;
        }
        co_await engine::NextFrame();
    }
    Return(particle);
}

void ParticlesEmitter::Return(engine::SceneObject* particle) {
    for (auto it = inFlight.begin(); it != inFlight.end(); ++it) {
        if (it->Particle == particle) {
            if (it->Home && !it->Home->IsDestroyed() && !particle->IsDestroyed()) {
                particle->SetParent(*it->Home);
            }
            particle->SetActive(false);
            inFlight.erase(it);
            return;
        }
    }
}

void ParticlesEmitter::OnDisable() {
    while (!inFlight.empty()) {
        Return(inFlight.back().Particle);
    }
}
