/*
 * Finds the button by name once at start, then keeps a panel toggle subscribed to it while the
 * component is enabled.
 */
#include "mining/PanelUpgradesOpener.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "mining/PanelUpgrades.h"

void PanelUpgradesOpener::Start() {
    started = true;
    if (auto* found = GetWorld().Scenes().Find("ButtonUpgrades")) {
        button = found->GetComponent<engine::Button>();
    }
    Attach();
}

void PanelUpgradesOpener::OnEnable() {
    // Before Start the button is still unknown, so the first subscription is left to Start.
    if (started) {
        Attach();
    }
}

void PanelUpgradesOpener::OnDisable() {
    if (button && token) {
        button->RemoveOnClick(token);
    }
    token = 0;
}

void PanelUpgradesOpener::Attach() {
    if (button && Panel && !token) {
        token = button->AddOnClick([this] { Panel->Toggle(); });
    }
}
