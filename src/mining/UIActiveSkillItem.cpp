#include "mining/UIActiveSkillItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mining/SkillsManager.h"

namespace {

void SetShown(engine::SceneObject* obj, bool shown) {
    if (obj) {
        obj->SetActive(shown);
    }
}

void SetShown(engine::Component* c, bool shown) {
    if (c) {
        c->Object().SetActive(shown);
    }
}

// Whole seconds of a non-negative count, truncated, kept within an int when the clock was set far back.
std::int32_t WholeSeconds(double seconds) {
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), 0.0, static_cast<double>(INT32_MAX)));
}

} // namespace

std::string UIActiveSkillItem::Describe(SkillType type) {
    std::string text = SkillsManager::GetActiveSkillDescription(type);
    const auto seconds = static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(SkillsManager::GetActiveSkillEffectiveDuration(type))));
    const std::string value = std::to_string(seconds);
    for (std::size_t at = text.find("{X}"); at != std::string::npos; at = text.find("{X}", at + value.size())) {
        text.replace(at, 3, value);
    }
    return text;
}

void UIActiveSkillItem::Setup() {
    const std::string sprite = SkillsManager::SkillSpriteName(Skill);
    if (Icon1) {
        Icon1->SpriteName = sprite;
    }
    if (Icon2) {
        Icon2->SpriteName = sprite;
    }
    if (TextName) {
        TextName->SetText(SkillsManager::GetActiveSkillName(Skill));
    }
    if (TextDescription) {
        TextDescription->SetText(Describe(Skill));
    }
    const bool owned = SkillsManager::IsActiveSkillOwned(Skill);
    if (ButtonActivate) {
        ButtonActivate->Interactable = owned;
    }
    SetShown(ObjLocked, !owned);
    UpdateTime();
}

void UIActiveSkillItem::UpdateTime() {
    const double e = SkillsManager::GetActiveSkillElapsed(Skill);
    const double cooldown = SkillsManager::GetActiveSkillCooldown(Skill);
    const double duration = SkillsManager::GetActiveSkillEffectiveDuration(Skill);
    const bool owned = SkillsManager::IsActiveSkillOwned(Skill);
    const bool used = SkillsManager::GetActiveSkillTimeUsed(Skill) != engine::DateTime::MinValue();

    if (!used || e >= cooldown) {
        SetShown(TextCooldown, false);
        SetShown(FillActive, true);
        if (FillActive) {
            FillActive->FillAmount = 1.0f;
        }
        if (ButtonActivate) {
            ButtonActivate->Interactable = owned;
        }
        SetShown(ObjActive, false);
    }
    if (!used) {
        return;
    }
    if (e <= duration) {
        SetShown(FillActive, true);
        if (FillActive) {
            FillActive->FillAmount = duration > 0.0 ? static_cast<float>(e / duration) : 1.0f;
        }
        if (TextCooldown) {
            TextCooldown->SetText(engine::Format("Remaining: {0:D2} sec", WholeSeconds(duration - e)));
        }
        SetShown(TextCooldown, true);
        if (ButtonActivate) {
            ButtonActivate->Interactable = false;
        }
        SetShown(ObjActive, true);
    } else if (e <= cooldown) {
        // Counts down to the moment the button becomes usable again.
        const engine::TimeSpan left = engine::TimeSpan::FromSeconds(cooldown - e);
        if (TextCooldown) {
            TextCooldown->SetText(engine::Format("Cooldown {0:D2}:{1:D2}", left.Minutes(), left.Seconds()));
        }
        SetShown(TextCooldown, true);
        SetShown(FillActive, false);
        if (ButtonActivate) {
            ButtonActivate->Interactable = false;
        }
        SetShown(ObjActive, false);
    }
}

void UIActiveSkillItem::OnClickActivate() {
    if (!SkillsManager::CanActivateSkill(Skill)) {
        return;
    }
    SkillsManager::ActivateSkill(Skill);
    UpdateTime();
}

void UIActiveSkillItem::OnEnable() {
    if (ButtonActivate && !activateToken) {
        activateToken = ButtonActivate->AddOnClick([this] { OnClickActivate(); });
    }
    Setup();
}

void UIActiveSkillItem::OnDisable() {
    if (ButtonActivate && activateToken) {
        ButtonActivate->RemoveOnClick(activateToken);
    }
    activateToken = 0;
}

void UIActiveSkillItem::Update() {
    UpdateTime();
}
