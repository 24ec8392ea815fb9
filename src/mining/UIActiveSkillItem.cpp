/*
 * Shows one active skill and starts it on a tap. Setup writes what depends on the language and on
 * ownership, then UpdateTime derives the ready, running or cooling-down display from the stored
 * time of last use and the clock. That runs again on every Update, so the item keeps no timer of
 * its own and is right again after being hidden. OnEnable attaches the click and language
 * handlers, and OnDisable removes them.
 */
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
#include "localization/LocalizationManager.h"
#include "mining/SkillTexts.h"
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
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. 12.9 gives 12 and -0.5 gives 0.
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), 0.0, static_cast<double>(INT32_MAX)));
}

} // namespace

std::string UIActiveSkillItem::Describe(SkillType type) {
    // In the default rounding mode halves go to the even number: 30.5 becomes 30 and 31.5 becomes
    // 32.
    const auto seconds = static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(SkillsManager::GetActiveSkillEffectiveDuration(type))));
    return SkillTexts::Description(type, std::to_string(seconds));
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
        TextName->SetText(SkillTexts::Name(Skill));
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

    // MinValue as the time of last use means never used, which counts as ready however large the
    // elapsed time is. The running test further down is separate, so a skill that lasts longer
    // than its cooldown still ends up shown as running.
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
            // With 12 of 30 seconds gone the dial stands at 0.4 and the text says 18. The check
            // avoids dividing by a zero duration.
            FillActive->FillAmount = duration > 0.0 ? static_cast<float>(e / duration) : 1.0f;
        }
        if (TextCooldown) {
            TextCooldown->SetText(LocalizationManager::Format("skills.remaining", WholeSeconds(duration - e)));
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
            // The remaining time is split into minutes and seconds: 125 seconds left are passed as
            // 2 and 5.
            TextCooldown->SetText(LocalizationManager::Format("skills.cooldown", left.Minutes(), left.Seconds()));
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
    // This check is needed here because ActivateSkill itself tests neither ownership nor cooldown.
    if (!SkillsManager::CanActivateSkill(Skill)) {
        return;
    }
    SkillsManager::ActivateSkill(Skill);
    UpdateTime();
}

void UIActiveSkillItem::OnEnable() {
    // A token of 0 means not attached, so enabling twice cannot add a second handler.
    if (ButtonActivate && !activateToken) {
        activateToken = ButtonActivate->AddOnClick([this] { OnClickActivate(); });
    }
    // Texts are resolved when written, so a language change has to run Setup again.
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] { Setup(); });
    Setup();
}

void UIActiveSkillItem::OnDisable() {
    if (ButtonActivate && activateToken) {
        ButtonActivate->RemoveOnClick(activateToken);
    }
    activateToken = 0;
    languageToken.Release();
}

void UIActiveSkillItem::Update() {
    UpdateTime();
}
