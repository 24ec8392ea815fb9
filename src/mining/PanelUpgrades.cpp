#include "mining/PanelUpgrades.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "mining/Apgreid.h"
#include "mining/UpgradesMult.h"
#include "progress/Progress.h"

PanelUpgrades* PanelUpgrades::Find() {
    if (!engine::World::CurrentOrNull()) {
        return nullptr;
    }
    return Instance();
}

void PanelUpgrades::SetupUpgrades() {
    const auto& game = Progress::game();
    const double gold = game.MoneyValue();
    const auto& upgrades = game.Upgrades;
    int highest = 0;
    for (Apgreid* row : Upgrades) {
        const int p = row->Index;
        // As Apgreid::HeroLevel, without finding the record again for each of the 42 rows.
        const std::int32_t level =
            p >= 0 && static_cast<std::size_t>(p) < upgrades.size() ? upgrades[static_cast<std::size_t>(p)] : 0;
        if (level > 0 || gold >= Apgreid::GetPrice(p, level)) {
            row->IsOpen = true;
            highest = std::max(highest, p);
        }
    }
    if (highest <= Apgreid::HeroCount - 1) {
        for (Apgreid* row : Upgrades) {
            if (row->Index == highest + 1) {
                row->IsOpen = true;
            }
        }
    }
    for (Apgreid* row : Upgrades) {
        row->Object().SetActive(row->IsOpen);
    }
}

void PanelUpgrades::RefreshRows() {
    SetupUpgrades();
    // Nothing a row does changes what the texts are written in, so the whole list reads it once.
    const Apgreid::TextInputs inputs = Apgreid::TextInputs::Now();
    // A row switched off (a lesson locks its button) keeps what it shows until it is switched on again.
    for (Apgreid* row : Upgrades) {
        if (row->IsOpen && row->Enabled()) {
            row->Setup(inputs);
        }
    }
}

bool PanelUpgrades::IsShown() const {
    return Object().ActiveInHierarchy();
}

void PanelUpgrades::Show() {
    Object().SetActive(true);
}

void PanelUpgrades::Hide() {
    Object().SetActive(false);
}

void PanelUpgrades::Toggle() {
    Object().SetActive(!Object().ActiveSelf());
}

void PanelUpgrades::OnEnable() {
    if (ButtonClose) {
        closeToken = ButtonClose->AddOnClick([this] { Hide(); });
    }
    timer = 0.0f;
    RefreshRows();
}

void PanelUpgrades::OnDisable() {
    if (ButtonClose && closeToken) {
        ButtonClose->RemoveOnClick(closeToken);
    }
    closeToken = 0;
}

void PanelUpgrades::Update() {
    timer += GetWorld().Time().DeltaTime;
    const float interval = UpgradesMult::CurrentType() == MultType::max ? MaxModeRefreshSeconds : RefreshSeconds;
    if (timer >= interval) {
        timer = 0.0f;
        RefreshRows();
    }
}
