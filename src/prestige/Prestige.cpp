/*
 * Shows the banked and the coming prestige points and passes a click on to PrestigeRules. Enabling
 * subscribes to the button and refreshes, each Update refreshes again, and disabling unsubscribes
 * with the kept token. CanPrestige decides both the button's state and the hint, so the two stay
 * opposite.
 */
#include "prestige/Prestige.h"

#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "prestige/PrestigeRules.h"
#include "progress/Progress.h"

void Prestige::DoPrestige() {
    PrestigeRules::DoPrestige();
}

void Prestige::FreeReset() {
    PrestigeRules::FreeReset();
}

void Prestige::OnEnable() {
    if (ButtonPrestige) {
        clickToken = ButtonPrestige->AddOnClick([this] { DoPrestige(); });
    }
    Refresh();
}

void Prestige::OnDisable() {
    // A zero token means nothing was subscribed, so a panel without a button has nothing to
    // remove.
    if (ButtonPrestige && clickToken != 0) {
        ButtonPrestige->RemoveOnClick(clickToken);
    }
    clickToken = 0;
}

void Prestige::Update() {
    Refresh();
}

void Prestige::Refresh() {
    const auto& g = Progress::game();
    using F = BigNumberFormat;
    if (TextNextPrestige) {
        TextNextPrestige->SetText(F::FormatNumber(g.CurrentRunPrestigePoints, F::Notation::Scientific));
    }
    if (TextCurPrestige) {
        TextCurPrestige->SetText(F::FormatNumber(g.PrestigePointsValue(), F::Notation::Scientific));
    }
    const bool usable = PrestigeRules::CanPrestige(g);
    if (ButtonPrestige) {
        ButtonPrestige->Interactable = usable;
    }
    if (ObjLockedHint) {
        ObjLockedHint->SetActive(!usable);
    }
}
