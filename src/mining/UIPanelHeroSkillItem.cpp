/*
 * Shows one skill slot of a hero and sells it. Setup stores the slot's data, writes its texts and
 * picture, and shows the buy button, one of the two locks, or nothing when it is bought. While the
 * slot is not bought, Update compares its price with the current gold at short intervals. A
 * successful purchase makes the owning panel show the hero again, so a row does not change its own
 * state.
 */
#include "mining/UIPanelHeroSkillItem.h"

#include <string_view>

#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/Apgreid.h"
#include "mining/SkillTexts.h"
#include "mining/SkillsManager.h"
#include "mining/UIPanelHeroSkills.h"
#include "progress/Progress.h"

namespace {

constexpr engine::Color Affordable = engine::Color::White();
constexpr engine::Color Unaffordable{1.0f, 0.25f, 0.25f, 1.0f};

void SetShown(engine::SceneObject* obj, bool shown) {
    if (obj) {
        obj->SetActive(shown);
    }
}

} // namespace

std::string UIPanelHeroSkillItem::Describe(SkillType type, std::int32_t heroPosition) {
    if (type == SkillType::DamageX2) {
        return SkillTexts::Description(type, Apgreid::HeroName(heroPosition));
    }
    // A number of 0 marks a type that is not an active skill; such types need no filled-in value
    // and fall through to the empty one.
    if (SkillsManager::ActiveSkillNumber(type) != 0) {
        return SkillTexts::Description(type,
                                       engine::Format("{0}", SkillsManager::GetActiveSkillEffectiveDuration(type)));
    }
    return SkillTexts::Description(type, "");
}

void UIPanelHeroSkillItem::Setup(std::int32_t heroPosition, std::int32_t slot, SkillType type, std::int32_t unlockLevel,
                                 SkillSlotState state, double price) {
    // Kept for later calls: the click needs the hero and slot, RefreshPrice the price, and Update
    // the bought flag.
    HeroPosition = heroPosition;
    Slot = slot;
    Type = type;
    Price = price;
    State = state;
    IsBought = state == SkillSlotState::Bought;

    if (TextName) {
        TextName->SetText(SkillTexts::Name(type));
    }
    if (TextUnlockLevel) {
        TextUnlockLevel->SetText(LocalizationManager::Format("skills.unlock_level", unlockLevel));
    }
    if (TextDescription) {
        TextDescription->SetText(Describe(type, heroPosition));
    }
    if (Icon) {
        Icon->SpriteName = SkillsManager::SkillSpriteName(type);
    }

    switch (state) {
    case SkillSlotState::Bought:
        SetShown(ButtonBuy ? &ButtonBuy->Object() : nullptr, false);
        SetShown(ObjLockedByLevel, false);
        SetShown(ObjLockedByPrevious, false);
        break;
    case SkillSlotState::Buyable:
        SetShown(ObjLockedByLevel, false);
        SetShown(ObjLockedByPrevious, false);
        SetShown(ButtonBuy ? &ButtonBuy->Object() : nullptr, true);
        if (TextPrice) {
            TextPrice->SetText(BigNumberFormat::FormatNumber(price, BigNumberFormat::CurrentNotation()));
        }
        // Sets the button and colour at once instead of leaving those of the previous hero until
        // the next timed check.
        RefreshPrice();
        break;
    case SkillSlotState::LockedByLevel:
    case SkillSlotState::LockedByPreviousSkill:
        SetShown(ButtonBuy ? &ButtonBuy->Object() : nullptr, false);
        SetShown(ObjLockedByLevel, state == SkillSlotState::LockedByLevel);
        SetShown(ObjLockedByPrevious, state == SkillSlotState::LockedByPreviousSkill);
        break;
    }
    timer = 0.0f;
}

void UIPanelHeroSkillItem::RefreshPrice() {
    // Gold equal to the price is enough: 100 gold pays for a price of 100.
    const bool affordable = Price <= Progress::game().MoneyValue();
    if (ButtonBuy) {
        ButtonBuy->Interactable = affordable;
    }
    if (TextPrice) {
        TextPrice->Color = affordable ? Affordable : Unaffordable;
    }
}

void UIPanelHeroSkillItem::OnClickBuy() {
    // BuySkill checks state and gold itself and changes nothing when it returns false, so a button
    // state that is slightly out of date does no harm.
    if (!SkillsManager::BuySkill(HeroPosition, Slot)) {
        return;
    }
    if (Panel) {
        // The whole panel is shown again because a purchase can also unlock the next slot, not
        // just change this one.
        Panel->Show(HeroPosition);
    }
}

void UIPanelHeroSkillItem::OnEnable() {
    if (ButtonBuy && !buyToken) {
        buyToken = ButtonBuy->AddOnClick([this] { OnClickBuy(); });
    }
    timer = 0.0f;
}

void UIPanelHeroSkillItem::OnDisable() {
    if (ButtonBuy && buyToken) {
        ButtonBuy->RemoveOnClick(buyToken);
    }
    // Cleared so that the next OnEnable attaches the handler again.
    buyToken = 0;
}

void UIPanelHeroSkillItem::Update() {
    if (IsBought) {
        return;
    }
    timer += GetWorld().Time().DeltaTime;
    // With frames of 0.04 seconds the check runs on the third one, at 0.12. The timer then
    // restarts from 0 and the extra 0.02 is dropped, so the interval is a minimum.
    if (timer >= RefreshSeconds) {
        timer = 0.0f;
        RefreshPrice();
    }
}
