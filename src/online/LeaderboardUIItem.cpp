/*
 * Fills one leaderboard row in a single pass, through two helpers that skip any widget the row
 * does not have.
 */
#include "online/LeaderboardUIItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace {

void Show(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

void Write(engine::Text* text, std::string value) {
    if (text != nullptr) {
        text->SetText(std::move(value));
    }
}

} // namespace

void LeaderboardUIItem::Setup(std::int32_t index, const std::string& name, std::int32_t score, bool isPlayer) {
    Write(TextIndex, std::to_string(index));
    Write(TextName, name);
    Write(TextScore, std::to_string(score));
    Show(ObjPlyer, isPlayer);
    // Place 3 shows the bronze medal and place 4 the number; a place of 0 or below would show
    // neither.
    Show(TextIndex != nullptr ? &TextIndex->Object() : nullptr, index > 3);
    Show(ObjGold, index == 1);
    Show(ObjSilver, index == 2);
    Show(ObjBronze, index == 3);
}
