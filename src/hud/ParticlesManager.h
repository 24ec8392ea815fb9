#pragma once

#include <vector>

#include "common/Singletone.h"

namespace engine {
class SceneObject;
}

// The prepared bursts for level-ups, hero appearances and New Year candies. A getter picks one of the free
// objects of its kind at random; nullptr when every one is playing.
class ParticlesManager : public Singletone<ParticlesManager> {
public:
    std::vector<engine::SceneObject*> ParticlesLevelUp;
    std::vector<engine::SceneObject*> ParticlesAppear;
    std::vector<engine::SceneObject*> ParticlesNewYearCandy;

    engine::SceneObject* GetParticleLevelUp() { return Pick(ParticlesLevelUp); }
    engine::SceneObject* GetParticleAppear() { return Pick(ParticlesAppear); }
    engine::SceneObject* GetParticleNewYearCandy() { return Pick(ParticlesNewYearCandy); }
    void HideAllParticlesLevelUp() { HideAll(ParticlesLevelUp); }
    void HideAllParticlesAppear() { HideAll(ParticlesAppear); }
    void HideAllParticlesNewYearCandy() { HideAll(ParticlesNewYearCandy); }

private:
    engine::SceneObject* Pick(const std::vector<engine::SceneObject*>& list);
    static void HideAll(const std::vector<engine::SceneObject*>& list);
};
