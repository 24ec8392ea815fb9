/*
 * Picks a random hidden object from a list of prepared effects, or hides a whole list; whether an
 * effect is free is read from its own active flag.
 */
#include "hud/ParticlesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/random/Random.h"

engine::SceneObject* ParticlesManager::Pick(const std::vector<engine::SceneObject*>& list) {
    std::vector<engine::SceneObject*> free;
    for (engine::SceneObject* o : list) {
        if (o && !o->ActiveSelf()) {
            free.push_back(o);
        }
    }
    if (free.empty()) {
        return nullptr;
    }
    auto& cosmetic = GetWorld().GetRandom().Cosmetic;
    // The object is returned still hidden, so until the caller shows it another pick may choose it
    // too.
    return free[static_cast<std::size_t>(cosmetic.Range(0, static_cast<int>(free.size())))];
}

void ParticlesManager::HideAll(const std::vector<engine::SceneObject*>& list) {
    for (engine::SceneObject* o : list) {
        if (o) {
            o->SetActive(false);
        }
    }
}
