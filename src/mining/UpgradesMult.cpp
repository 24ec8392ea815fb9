/*
 * Switches the shared buy mode and keeps the markers in step with it. The button handlers are
 * registered on enable and end in SetMultType, which writes the mode to UpgradesMultState before
 * it redraws the markers. OnEnable redraws them too, because the mode may have changed while this
 * component was disabled.
 */
#include "mining/UpgradesMult.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "mining/UpgradesMultState.h"

MultType UpgradesMult::CurrentType() {
    return UpgradesMultState::Get().Type;
}

int UpgradesMult::GetMultiplier() {
    return GetMultiplier(CurrentType());
}

int UpgradesMult::GetMultiplier(MultType type) {
    switch (type) {
    case MultType::x1:
        return 1;
    case MultType::x10:
        return 10;
    case MultType::x25:
        return 25;
    case MultType::x50:
        return 50;
    case MultType::x100:
        return 100;
    case MultType::max:
        return -1;
    }
    // Reached only by a value without a case above, which then counts as one level.
    return 1;
}

void UpgradesMult::SetMultType(MultType type) {
    UpgradesMultState::Get().Type = type;
    ShowMarkers();
}

void UpgradesMult::OnEnable() {
    for (int i = 0; i < ModeCount; ++i) {
        if (Buttons[i]) {
            // A copy for each handler, since i has moved on by the time of a click.
            MultType mode = Modes[i];
            tokens[i] = Buttons[i]->AddOnClick([this, mode] { SetMultType(mode); });
        }
    }
    ShowMarkers();
}

void UpgradesMult::OnDisable() {
    for (int i = 0; i < ModeCount; ++i) {
        if (Buttons[i] && tokens[i] != 0) {
            Buttons[i]->RemoveOnClick(tokens[i]);
        }
        tokens[i] = 0;
    }
}

void UpgradesMult::ShowMarkers() {
    MultType current = CurrentType();
    for (int i = 0; i < ModeCount; ++i) {
        if (Markers[i]) {
            Markers[i]->SetActive(Modes[i] == current);
        }
    }
}
