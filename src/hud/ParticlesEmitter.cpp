/*
 * Throws bursts of pooled squares and steers them until they have shrunk away. Spawn borrows the
 * squares, Launch gives each a random start under the emitter, and Fly moves the whole burst in
 * one coroutine and hands the squares back through Return. The inFlight list records which squares
 * are still borrowed and where they came from, so Return can work both for a finished flight and
 * for OnDisable.
 */
#include "hud/ParticlesEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/ui/Graphic.h"
#include "hud/ParticlesPool.h"

// With sizeX 100 the squares' area becomes 50 wide, and Launch then starts them between -25 and 25
// from the centre, the middle half of the element.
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
    // A hidden emitter launches nothing, but still asks the pool, which makes a square when none is free.
    const bool launching = IsActiveAndEnabled();
    std::vector<Flight> burst;
    for (int i = 0; i < ObjectsCount; ++i) {
        engine::SceneObject* particle = Pool->GetObject("Square");
        // Launch shows the square, which makes GetObject pass it over on the next turn of the
        // loop.
        if (particle && launching) {
            Launch(particle, burst);
        }
    }
    if (!burst.empty()) {
        StartCoroutine(Fly(std::move(burst)));
    }
}

void ParticlesEmitter::Launch(engine::SceneObject* particle, std::vector<Flight>& burst) {
    auto& cosmetic = GetWorld().GetRandom().Cosmetic;
    // The parent must be read before SetParent below, or the emitter itself would be recorded as
    // the square's home.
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
    // Anchored to the middle, so the position below is an offset from the emitter's centre and
    // also gives the direction of flight.
    t.AnchorMin = engine::Vector2{0.5f, 0.5f};
    t.AnchorMax = engine::Vector2{0.5f, 0.5f};
    const float x = cosmetic.Range(-SquareSize.X, SquareSize.X) * 0.5f;
    const float y = cosmetic.Range(-SquareSize.Y, SquareSize.Y) * 0.5f;
    t.AnchoredPosition = engine::Vector2{x, y};
    burst.push_back(Flight{particle, startScale, x, y});
}

// Takes the burst by value so that the list lives in the coroutine across frames, after Spawn has
// returned.
engine::Task ParticlesEmitter::Fly(std::vector<Flight> burst) {
    engine::World& world = GetWorld();
    co_await engine::NextFrame();
    std::vector<engine::Vector2> directions;
    directions.reserve(burst.size());
    for (const Flight& f : burst) {
        const float length = std::sqrt(f.X * f.X + f.Y * f.Y);
        // A square that starts exactly at the centre has no direction; it gets a zero vector
        // instead of a division by zero and shrinks on the spot.
        directions.push_back(length > 0.0f ? engine::Vector2{f.X / length, f.Y / length} : engine::Vector2{});
    }

    float progress = 0.0f;
    while (progress < 1.0f) {
        const float dt = world.Time().DeltaTime;
        // With TimeNeeded 0.5 and a frame of 0.1 s, progress grows by 0.2, so a square that began
        // at scale 1.5 is drawn at 1.2. A time of zero or less ends the flight in a single step.
        progress += TimeNeeded > 0.0f ? dt / TimeNeeded : 1.0f;
        const float k = std::clamp(progress, 0.0f, 1.0f);
        const bool landed = progress >= 1.0f;
        for (std::size_t i = 0; i < burst.size(); ++i) {
            engine::Transform& t = burst[i].Particle->GetTransform();
            const float s = burst[i].StartScale + (0.0f - burst[i].StartScale) * k;
            t.LocalScale = engine::Vector2{s, s};
            t.AnchoredPosition = t.AnchoredPosition + directions[i] * (dt * MoveSpeed);
            if (landed) {
                Return(burst[i].Particle);
                if (!IsActiveAndEnabled()) {
                    co_return; // hiding the emitter has sent the rest home
                }
            }
        }
        if (landed) {
            break;
        }
        co_await engine::NextFrame();
    }
}

// Does nothing for a square that is not in flight. When its home is gone, the square is hidden but
// stays under the emitter. The erase invalidates the iterator, hence the immediate return.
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
    // Return erases the entry it finds, so the list shrinks on each turn and the loop ends.
    while (!inFlight.empty()) {
        Return(inFlight.back().Particle);
    }
}
