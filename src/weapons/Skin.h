#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

// The player's character in the mine: the active character skin on its rig, the equipped weapon in its hand
// (the active pickaxe skin when no weapon is equipped) and the dig swing of every tap.
class Skin : public engine::Component {
public:
    static constexpr float DigSeconds = 0.18f;
    static constexpr float RestAngle = 25.0f;
    static constexpr float SwingAngle = 75.0f;

    // One model per character skin, by skin number.
    std::vector<engine::SceneObject*> CharacterSkins;
    engine::SceneObject* Avatar1 = nullptr;
    engine::SceneObject* Avatar2 = nullptr;
    engine::SceneObject* Avatar3 = nullptr;
    // One model per weapon, named by weapon ID, and the models shown when none is equipped.
    std::vector<engine::SceneObject*> Weapons;
    std::vector<engine::SceneObject*> WeaponsDefault;
    // What swings: the hand holding the models.
    engine::SceneObject* Hand = nullptr;

    // The rig a character skin is drawn on: 1, 2 or 3.
    static int RigOf(int skin);
    // Builds the rigs, looks and weapon models on the character's object.
    static Skin& Build(engine::SceneObject& character);
    // The character of the current scene, or nullptr.
    static Skin* Find();

    void Setup();
    void Dig();

    void OnEnable() override;

private:
    std::uint64_t swing = 0;
};
