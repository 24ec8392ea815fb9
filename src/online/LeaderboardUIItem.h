#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// One row of the leaderboard screen: the place, the name and the best level, the highlight of the player's own
// row, and a medal instead of the number for the first three places.
class LeaderboardUIItem : public engine::Component {
public:
    engine::Text* TextIndex = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextScore = nullptr;
    engine::SceneObject* ObjPlyer = nullptr;
    engine::SceneObject* ObjGold = nullptr;
    engine::SceneObject* ObjSilver = nullptr;
    engine::SceneObject* ObjBronze = nullptr;

    // Both numbers are written as plain decimal integers; the number itself shows only past the medal places.
    void Setup(std::int32_t index, const std::string& name, std::int32_t score, bool isPlayer);
};
