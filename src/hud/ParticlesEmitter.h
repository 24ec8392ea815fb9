#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/random/Vector3.h"

class ParticlesPool;

// A burst of squares from the pool that fly outwards from the emitter, shrinking to nothing over TimeNeeded.
class ParticlesEmitter : public engine::Component {
public:
    ParticlesPool* Pool = nullptr;
    std::string TextureType;
    int ObjectsCount = 20;
    float TimeNeeded = 0.5f;
    float CircleRadius = 0.25f;
    engine::Vector3 SquareSize{1.0f, 1.0f, 0.0f};
    float TriangleSize = 0.5f;
    engine::Vector3 Offset{0.0f, 0.0f, 0.0f};
    float SquareOffsetY = 0.04f;
    std::array<engine::Vector3, 4> TriangleOffsets{};
    // Units (reference pixels) per second.
    float MoveSpeed = 2.0f;
    engine::Vector3 TriangleVertex1{-0.75f, -0.25f, 0.0f};
    engine::Vector3 TriangleVertex2{0.25f, -0.25f, 0.0f};
    engine::Vector3 TriangleVertex3{0.25f, 0.75f, 0.0f};

    void Setup(const std::string& textureType) { TextureType = textureType; }
    void Setup(float sizeX, float sizeY);
    void Spawn();

    // A burst cut short must not leave pooled squares under the emitter, where they would go with it.
    void OnDisable() override;

private:
    struct InFlight {
        engine::SceneObject* Particle;
        engine::SceneObject* Home;
    };
    // A square of a burst, with what its flight was drawn from.
    struct Flight {
        engine::SceneObject* Particle;
        float StartScale;
        float X;
        float Y;
    };
    void Launch(engine::SceneObject* particle, std::vector<Flight>& burst);
    void Return(engine::SceneObject* particle);
    std::vector<InFlight> inFlight;
    // The squares of one burst fly in step, so one sequence moves them all: a sequence per square cost more
    // than the flight itself.
    engine::Task Fly(std::vector<Flight> burst);
};
