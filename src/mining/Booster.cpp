/*
 * Connects a booster button and its countdown text to the mining component. A click only requests
 * the booster; the offer may answer later, and the Refresh in LateUpdate then shows the text.
 */
#include "mining/Booster.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/BoosterRules.h"
#include "mining/Game.h"

::Game* Booster::MiningGame() {
    // The instance is looked up until one exists and then kept in the field.
    if (!Game && ::Game::HasInstance()) {
        Game = ::Game::Instance();
    }
    return Game;
}

void Booster::Refresh() {
    ::Game* game = MiningGame();
    const bool running = game && BoosterRules::IsRunning(*game, Type);
    if (!TextDuration) {
        return;
    }
    TextDuration->Object().SetActive(running);
    if (running) {
        const engine::TimeSpan left = BoosterRules::Remaining(*game, Type, GetWorld().GetClock().Now());
        TextDuration->SetText(LocalizationManager::Format("boosters.remaining", left.Minutes(), left.Seconds()));
    }
}

void Booster::OnClick() {
    if (::Game* game = MiningGame()) {
        game->UseBoost(Type);
    }
    Refresh();
}

void Booster::OnEnable() {
    // A nonzero token means the handler is registered, so enabling twice does not add it again.
    if (Button && !clickToken) {
        clickToken = Button->AddOnClick([this] { OnClick(); });
    }
    Refresh();
}

void Booster::OnDisable() {
    if (Button && clickToken) {
        Button->RemoveOnClick(clickToken);
    }
    clickToken = 0;
}

void Booster::LateUpdate() {
    Refresh();
}
