/*
 * Finds the "Game" child of the root, or creates it, and adds whichever of its components are
 * still missing, so a second call on the same root adds nothing.
 */
#include "mining/GameBuilder.h"

#include "engine/core/SceneObject.h"
#include "mining/Game.h"
#include "mining/GameTimer.h"
#include "progress/Save.h"

engine::SceneObject& GameBuilder::Build(engine::SceneObject& root) {
    engine::SceneObject* object = nullptr;
    // Only direct children are searched, and the first one with the name is taken.
    for (const auto& child : root.Children()) {
        if (child->Name() == "Game") {
            object = child.get();
            break;
        }
    }
    if (!object) {
        object = &root.CreateChild("Game");
    }
    // The mine may have been built first and made the mining component already.
    Game* game = object->GetComponent<Game>();
    if (!game) {
        game = &object->AddComponent<Game>();
    }
    if (!object->GetComponent<Save>()) {
        game->Save = &object->AddComponent<Save>();
    }
    if (!object->GetComponent<GameTimer>()) {
        object->AddComponent<GameTimer>();
    }
    return *object;
}
