/*
 * Each option button writes its mode into the World-wide state, and the markers are then redrawn
 * from that state, so a selector enabled later shows the mode already chosen. The click handlers
 * live between OnEnable and OnDisable, their tokens matched to Options by index.
 */
#include "prestige/PrestigeUpgradesMult.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "mining/UpgradesMult.h"
#include "prestige/PrestigeUpgradesMultState.h"

MultType PrestigeUpgradesMult::CurrentType() {
    return PrestigeUpgradesMultState::Get().Type;
}

int PrestigeUpgradesMult::GetMultiplier() {
    return UpgradesMult::GetMultiplier(CurrentType());
}

void PrestigeUpgradesMult::SetMultType(MultType type) {
    PrestigeUpgradesMultState::Get().Type = type;
    ShowMarkers();
}

void PrestigeUpgradesMult::OnEnable() {
    // Zero stands for an option without a button, which OnDisable skips.
    tokens.assign(Options.size(), 0);
    for (std::size_t i = 0; i < Options.size(); ++i) {
        if (Options[i].Button) {
            // Copied so that the handler keeps its own mode after the loop ends.
            const MultType type = Options[i].Type;
            tokens[i] = Options[i].Button->AddOnClick([this, type] { SetMultType(type); });
        }
    }
    ShowMarkers();
}

void PrestigeUpgradesMult::OnDisable() {
    for (std::size_t i = 0; i < Options.size() && i < tokens.size(); ++i) {
        if (Options[i].Button && tokens[i] != 0) {
            Options[i].Button->RemoveOnClick(tokens[i]);
        }
    }
    tokens.clear();
}

void PrestigeUpgradesMult::ShowMarkers() {
    const MultType current = CurrentType();
    for (const Option& option : Options) {
        if (option.Marker) {
            option.Marker->SetActive(option.Type == current);
        }
    }
}
