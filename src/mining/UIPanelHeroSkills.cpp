/*
 * Fills a hero's skill panel from the tables of SkillsManager and the figures of the running game.
 * Show and Refresh both go through Fill, which remembers the hero in HeroPosition and hands the
 * data to the item widgets and the three texts; widgets left null are skipped. While enabled, the
 * panel listens for the close button and for language changes, which call Refresh so that the
 * texts are formatted anew.
 */
#include "mining/UIPanelHeroSkills.h"

#include <string>

#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/Apgreid.h"
#include "mining/Digger.h"
#include "mining/Game.h"
#include "mining/UIPanelHeroSkillItem.h"

UIPanelHeroSkills* UIPanelHeroSkills::Find() {
    return HasInstance() ? Instance() : nullptr;
}

void UIPanelHeroSkills::Show(std::int32_t position) {
    if (position < 1 || position > SkillsManager::HeroCount) {
        return;
    }
    Object().SetActive(true);
    Fill(position);
}

void UIPanelHeroSkills::Hide() {
    Object().SetActive(false);
}

void UIPanelHeroSkills::Refresh() {
    // Fill must not get position 0, since position - 1 would become a huge index. A hidden panel
    // can be skipped because Show fills it again.
    if (HeroPosition != 0 && Object().ActiveInHierarchy()) {
        Fill(HeroPosition);
    }
}

void UIPanelHeroSkills::Fill(std::int32_t position) {
    HeroPosition = position;
    // Positions count from 1 and table rows from 0, so hero 42 reads row 41. Fill relies on its
    // callers for the range.
    const auto& types = SkillsManager::HeroSkills()[static_cast<std::size_t>(position - 1)];
    const auto& prices = SkillsManager::HeroSkillPrices()[static_cast<std::size_t>(position - 1)];
    for (int j = 0; j < SkillsManager::SkillSlots; ++j) {
        if (UIPanelHeroSkillItem* item = Items[static_cast<std::size_t>(j)]) {
            item->Panel = this;
            item->Setup(position, j, types[static_cast<std::size_t>(j)],
                        SkillsManager::LevelForSkill[static_cast<std::size_t>(j)],
                        SkillsManager::GetSlotState(position, j), prices[static_cast<std::size_t>(j)]);
        }
    }

    const std::int32_t level = Apgreid::HeroLevel(position);
    if (TextName) {
        TextName->SetText(Apgreid::HeroName(position));
    }
    if (TextLevel) {
        TextLevel->SetText(LocalizationManager::Format("skills.hero_level", level));
    }
    if (TextDamage) {
        Game* game = Game::HasInstance() ? Game::Instance() : nullptr;
        if (position == 1) {
            const double tap = game ? game->TAP_DAMAGE() : Apgreid::GetDamage(1, level);
            TextDamage->SetText(LocalizationManager::Format(
                "skills.hero_tap_damage", BigNumberFormat::FormatNumber(tap, BigNumberFormat::CurrentNotation())));
        } else {
            // Diggers begin with hero 2, so hero 2 reads entry 0 and hero 5 entry 3. Without a
            // game or that digger, the damage is computed from the level.
            const std::size_t figure = static_cast<std::size_t>(position - 2);
            const Digger* digger = game && figure < game->Diggers.size() ? game->Diggers[figure] : nullptr;
            const double dps = digger ? digger->DPS : Apgreid::GetDamage(position, level);
            TextDamage->SetText(LocalizationManager::Format(
                "skills.hero_dps", BigNumberFormat::FormatNumber(dps, BigNumberFormat::CurrentNotation())));
        }
    }
}

void UIPanelHeroSkills::OnEnable() {
    // The token check keeps a repeated enable from adding a second handler.
    if (ButtonClose && !closeToken) {
        closeToken = ButtonClose->AddOnClick([this] { Hide(); });
    }
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] { Refresh(); });
}

void UIPanelHeroSkills::OnDisable() {
    if (ButtonClose && closeToken) {
        ButtonClose->RemoveOnClick(closeToken);
    }
    // Zero lets the next OnEnable register the button again.
    closeToken = 0;
    languageToken.Release();
}
