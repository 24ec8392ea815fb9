/*
 * Shows one row for each hired kind, opens the hiring panel and carries out the reset. Refresh
 * collects the hired kinds from the record, sizes the list and hands the existing rows their
 * kinds; it runs on enabling, after a reset, on a timer and when the buy mode changes. The list
 * makes its rows through MakeRow, which reads the same kinds, so they must be collected before the
 * list is sized.
 */
#include "prestige/PanelPrestigeUpgrades.h"

#include <string>

#include "common/kit/LazyList.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "prestige/ApgreidPrestige.h"
#include "prestige/ArchaeologistRowBuilder.h"
#include "prestige/ArchaeologistRules.h"
#include "prestige/PrestigeUpgradesMult.h"
#include "prestige/UIPanelPurchaseAncients.h"

// Objects that bear the name but lack the component are passed over. The result is null when there
// is no current world or no match, so callers must test it.
PanelPrestigeUpgrades* PanelPrestigeUpgrades::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        return nullptr;
    }
    for (engine::SceneObject* o : world->Scenes().FindAll("PanelPrestigeUpgrades")) {
        if (auto* panel = o->GetComponent<PanelPrestigeUpgrades>()) {
            return panel;
        }
    }
    return nullptr;
}

void PanelPrestigeUpgrades::Awake() {
    if (List) {
        List->MakeRow = [this](int index, engine::SceneObject& row) { MakeRow(index, row); };
    }
}

void PanelPrestigeUpgrades::MakeRow(int index, engine::SceneObject& row) {
    // Rows are named by their place in the list, so a script reaches the first hired kind's row the same way
    // whichever kind it is.
    row.SetName("ApgreidPrestige_" + std::to_string(index));
    // The row wakes once it is whole, with its button known; the list shows it after this.
    row.SetActive(false);
    ApgreidPrestige& r = ArchaeologistRowBuilder::Build(row);
    // A row made past the end of kinds is built but not set up; it waits for a Refresh that covers
    // its place.
    if (index < static_cast<int>(kinds.size())) {
        r.Upgrade = kinds[static_cast<std::size_t>(index)];
        r.Setup();
    }
}

void PanelPrestigeUpgrades::Refresh() {
    shownMode = PrestigeUpgradesMult::CurrentType();
    kinds.clear();
    // Rows follow the order of the kinds, not of hiring. When kinds 1 and 5 are listed and 2 is
    // hired, 5 moves from the second row to the third, which is why the existing rows are given
    // their kinds again below.
    for (int k = 0; k < ArchaeologistRules::KindCount; ++k) {
        const auto kind = static_cast<PrestigeUpgradeType>(k);
        if (ArchaeologistRules::Level(kind) > 0) {
            kinds.push_back(kind);
        }
    }
    if (ObjEmptyHint) {
        ObjEmptyHint->SetActive(kinds.empty());
    }
    if (!List) {
        return;
    }
    List->SetCount(static_cast<int>(kinds.size()));
    const auto& rows = List->Rows();
    for (std::size_t i = 0; i < rows.size() && i < kinds.size(); ++i) {
        if (rows[i]) {
            if (auto* row = rows[i]->GetComponent<ApgreidPrestige>()) {
                row->Upgrade = kinds[i];
                row->Setup();
            }
        }
    }
}

void PanelPrestigeUpgrades::OnClickHire() {
    if (PanelPurchaseAncients) {
        PanelPurchaseAncients->Object().SetActive(true);
    }
}

void PanelPrestigeUpgrades::OnClickReset() {
    // A refused reset changed nothing, so there is nothing to redraw. After a successful one the
    // list is empty and the hired kinds can be hired again, so the old offers are replaced.
    if (!ArchaeologistRules::Refund()) {
        return;
    }
    Refresh();
    if (PanelPurchaseAncients) {
        PanelPurchaseAncients->GenerateOptions();
    }
}

void PanelPrestigeUpgrades::OnEnable() {
    if (ButtonHire) {
        hireToken = ButtonHire->AddOnClick([this] { OnClickHire(); });
    }
    if (ButtonResetPrestigeUpgrades) {
        resetToken = ButtonResetPrestigeUpgrades->AddOnClick([this] { OnClickReset(); });
    }
    // The hiring panel opens over the list and starts closed each time the list opens.
    if (PanelPurchaseAncients) {
        PanelPurchaseAncients->Object().SetActive(false);
    }
    timer = 0.0f;
    Refresh();
}

void PanelPrestigeUpgrades::OnDisable() {
    // The handlers capture this panel, so they are removed when it is disabled; a token of 0 means
    // none was attached.
    if (ButtonHire && hireToken != 0) {
        ButtonHire->RemoveOnClick(hireToken);
    }
    if (ButtonResetPrestigeUpgrades && resetToken != 0) {
        ButtonResetPrestigeUpgrades->RemoveOnClick(resetToken);
    }
    hireToken = resetToken = 0;
}

void PanelPrestigeUpgrades::Update() {
    timer += GetWorld().Time().DeltaTime;
    // A changed buy mode shows at the next update without waiting for the timer. The timer picks
    // up changes made elsewhere, such as points earned that make a row affordable.
    if (timer >= RefreshSeconds || PrestigeUpgradesMult::CurrentType() != shownMode) {
        timer = 0.0f;
        Refresh();
    }
}
