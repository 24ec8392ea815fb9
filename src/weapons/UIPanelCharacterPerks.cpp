/*
 * Shows a weapon's perks as a compact column. Build makes a row for every perk kind up front, and
 * Setup shows the ones the weapon has, stacks them from the top and hides the rest.
 */
#include "weapons/UIPanelCharacterPerks.h"

#include <string>

#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/WeaponsManager.h"

namespace {

// The order must follow the values of WeaponAffix, because Setup turns a row's position into an
// affix by a cast. The names also complete the localization keys, as in weapons.perk.DPS.
constexpr std::array<const char*, UIPanelCharacterPerks::Kinds> AffixNames{
    "TapDamage", "DPS", "ReduceBlockHP", "AutoTap", "SuperCritChance", "MorePrestigePoints", "SkillsDuration"};

} // namespace

UIPanelCharacterPerks& UIPanelCharacterPerks::Build(engine::SceneObject& parent, float x, float y, float w) {
    // The panel is four rows high, 224 units, although seven rows are made; Setup closes the gaps
    // between the visible ones.
    engine::SceneObject& root = PanelKit::At(parent, "PanelPerks", x, y, w, RowHeight * 4);
    auto& perks = root.AddComponent<UIPanelCharacterPerks>();
    for (int k = 0; k < Kinds; ++k) {
        const std::string name = AffixNames[static_cast<std::size_t>(k)];
        engine::SceneObject& row = PanelKit::At(root, "Perk_" + name, 0.0f, 0.0f, w, RowHeight);
        PanelKit::Label(PanelKit::At(row, "TextName", 0.0f, 0.0f, w * 0.48f, RowHeight), "weapons.perk." + name,
                        KitStyle::SmallSize, engine::TextAlignment::MiddleLeft, KitStyle::DimTextColor);
        perks.Values[static_cast<std::size_t>(k)] =
            &PanelKit::Value(PanelKit::At(row, "TextValue", w * 0.48f, 0.0f, w * 0.52f, RowHeight), "",
                             KitStyle::SmallSize, engine::TextAlignment::MiddleLeft);
        perks.Values[static_cast<std::size_t>(k)]->Bold = true;
        perks.Rows[static_cast<std::size_t>(k)] = &row;
    }
    return perks;
}

// An unknown weapon hides all rows, and one without a record shows its values at level 1.
void UIPanelCharacterPerks::Setup(const std::string& id) {
    const WeaponsManager::WeaponData* weapon = WeaponsManager::Find(id);
    const ProgressWeapon* record = WeaponsManager::FindRecord(Progress::game(), id);
    const int level = record ? record->Level() : 1;
    float y = 0.0f;
    for (int k = 0; k < Kinds; ++k) {
        const auto affix = static_cast<WeaponAffix>(k);
        const bool has = weapon && weapon->HasPerk(affix);
        engine::SceneObject& row = *Rows[static_cast<std::size_t>(k)];
        row.SetActive(has);
        if (!has) {
            continue;
        }
        // Only visible rows advance y, so a weapon with just DPS and AutoTap has them at 0 and 56.
        row.GetTransform().AnchoredPosition.Y = y;
        y += RowHeight;
        // The weapon pointer is not null here, since has is false for a weapon that was not found.
        Values[static_cast<std::size_t>(k)]->SetText(WeaponsManager::PerkRowText(*weapon, affix, level));
    }
}
