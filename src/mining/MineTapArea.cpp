/*
 * Passes a press on the mining area to the Game as a tap at the pointer's position; without a Game
 * the press does nothing.
 */
#include "mining/MineTapArea.h"

#include "engine/ui/PointerEventData.h"
#include "mining/Game.h"

void MineTapArea::OnPointerDown(const engine::PointerEventData& data) {
    if (Game::HasInstance()) {
        Game::Instance()->Tap(true, data.Position);
    }
}
