/*
 * Keeps the roster panel in step with the saved progress. Setup is the central refresh: it sizes
 * the list, updates the rows made so far, then the hire button, count, price, first-hire lock and
 * free-recruit countdown. Update calls it about once a second, and opening the panel, buying a
 * slot or finishing a collection, removal or reveal calls it as well. Click handlers are attached
 * once while the panel is enabled and awake; Suspend takes them off and stops the refresh while
 * the hire dialog rolls. Rows and the hire dialog also come here for avatar entries, the countdown
 * text and the clock messages.
 */
#include "mercenaries/UIPanelMercenaries.h"

#include <algorithm>

#include "common/CurrencyType.h"
#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/AnimFlyCoins.h"
#include "hud/AnimationsFlyResourcesManager.h"
#include "hud/UI.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelHireMercenary.h"
#include "mercenaries/UIPanelMercenariesItem.h"
#include "progress/Progress.h"

void UIPanelMercenaries::OnEnable() {
    timer = 0.0f;
    // Reset before use, so a suspension left from an earlier showing cannot keep Update idle.
    suspended = false;
    Attach();
    Setup(true);
    for (UIPanelMercenariesItem* row : Mercenaries) {
        if (row) {
            row->ApplyAvatar();
        }
    }
    // A clock cover left open when the panel was last hidden must not lie over it now.
    HideClockCheck();
}

void UIPanelMercenaries::RefreshFirstHireLock() {
    // Before the first hire the player must hire: the panel cannot be left, nor anything else bought. Checked on
    // every refresh too, so the panel lets go as soon as the first mercenary is in.
    const bool hired = Progress::game().HasGivenOneFreeMercenary;
    for (engine::Button* b : {ButtonInformation, ButtonClose}) {
        if (b) {
            b->Interactable = hired;
        }
    }
    // The lock is touched only when it disagrees with the progress: hired should mean unlocked, so
    // equal values are the mismatch.
    if (Frame && Frame->CloseLocked() == hired) {
        Frame->SetCloseLocked(!hired);
    }
    if (ObjTutorial) {
        ObjTutorial->SetActive(!hired);
    }
}

void UIPanelMercenaries::OnDisable() {
    Detach();
    suspended = false;
    if (UI::HasInstance()) {
        UI::Instance()->ResetMercenaryNotificationChange();
    }
}

// Registers the click handlers. The attached flag makes a second call harmless, which matters
// because both OnEnable and Suspend come here.
void UIPanelMercenaries::Attach() {
    if (attached) {
        return;
    }
    attached = true;
    // A missing button stores no token, which Detach relies on when it pairs them up again.
    auto add = [this](engine::Button* b, auto handler) {
        if (b) {
            tokens.push_back(b->AddOnClick(handler));
        }
    };
    // Both hire buttons open the same dialog, which decides for itself between a free and a paid
    // hire.
    add(ButtonBuyMercenaryFree, [this] { Hire(); });
    add(ButtonBuyMercenaryMoney, [this] { Hire(); });
    add(ButtonIncreaseMercenariesLimit, [this] { BuySlot(); });
    add(ButtonInformation, [this] {
        if (PanelHelp) {
            PanelHelp->SetAsLastSibling();
            PanelHelp->SetActive(true);
        }
    });
    add(ButtonClockCheckOk, [this] { HideClockCheck(); });
}

void UIPanelMercenaries::Detach() {
    if (!attached) {
        return;
    }
    attached = false;
    std::size_t i = 0;
    // The order must stay that of the add calls in Attach. A button added there but not here would
    // shift the tokens after it onto the wrong buttons.
    for (engine::Button* b : {ButtonBuyMercenaryFree, ButtonBuyMercenaryMoney, ButtonIncreaseMercenariesLimit,
                              ButtonInformation, ButtonClockCheckOk}) {
        if (b && i < tokens.size()) {
            b->RemoveOnClick(tokens[i++]);
        }
    }
    tokens.clear();
}

// Repeating the current value does nothing. Waking restarts the one-second count, so the next
// timed refresh is a full interval away.
void UIPanelMercenaries::Suspend(bool value) {
    if (value == suspended) {
        return;
    }
    suspended = value;
    if (suspended) {
        Detach();
    } else {
        Attach();
        timer = 0.0f;
    }
}

void UIPanelMercenaries::Update() {
    if (suspended) {
        return;
    }
    auto& g = Progress::game();
    for (auto& m : g.Mercenaries) {
        // The text form of the start time is rewritten from the time value on each frame the panel
        // is awake.
        m.LastQuestStartTimeSTR = m.LastQuestStartTime.ToIso8601(GetWorld().GetClock());
    }
    timer += GetWorld().Time().DeltaTime;
    if (timer >= 1.0f) {
        timer = 0.0f;
        // The recruit timer is checked before Setup, so the refresh shows its outcome at once.
        QuestsManager::CheckFreeMercenariesTimer();
        Setup(false);
    }
}

// Files a new row under its index, growing the vector with nulls where rows in between are not
// made yet: index 3 in an empty vector gives three nulls and the row. The row needs its panel
// pointer before Setup, which reads it to apply the avatar.
void UIPanelMercenaries::AddRow(int index, UIPanelMercenariesItem& row) {
    if (index < 0) {
        return;
    }
    if (Mercenaries.size() <= static_cast<std::size_t>(index)) {
        Mercenaries.resize(static_cast<std::size_t>(index) + 1, nullptr);
    }
    Mercenaries[static_cast<std::size_t>(index)] = &row;
    row.PanelMercenaries = this;
    row.Setup(index, true);
}

void UIPanelMercenaries::Setup(bool firstSetup) {
    const auto& g = Progress::game();
    const int size = static_cast<int>(g.Mercenaries.size());
    if (List) {
        // The list gets the new count before the rows are filled in.
        List->SetCount(size);
    }
    for (std::size_t i = 0; i < Mercenaries.size(); ++i) {
        // Kept rows can outnumber the mercenaries after a removal; those past the end are left
        // alone here.
        if (UIPanelMercenariesItem* row = Mercenaries[i]; row && static_cast<int>(i) < size) {
            row->Setup(static_cast<int>(i), firstSetup);
        }
    }
    if (ButtonBuyMercenaryMoney) {
        // The paid button is always hidden on this panel; payment is offered in the hire dialog.
        ButtonBuyMercenaryMoney->Object().SetActive(false);
    }
    if (ButtonBuyMercenaryFree) {
        ButtonBuyMercenaryFree->Object().SetActive(QuestsManager::CanHire());
    }
    RefreshCountAndPrice();
    RefreshFirstHireLock();
    // Runs last on purpose: a ready free recruit shows the hire button even where the CanHire test
    // above has hidden it.
    UpdateRecruit();
}

void UIPanelMercenaries::RefreshCountAndPrice() {
    const auto& g = Progress::game();
    if (TextMercenariesCount) {
        TextMercenariesCount->SetText(LocalizationManager::Format(
            "merc.count", static_cast<std::int32_t>(g.Mercenaries.size()), g.MaxMercenaries));
    }
    if (PriceMercenariesLimit) {
        const std::int32_t price = QuestsManager::GetLimitIncreasePrice();
        // The last argument is true only after the first hire and with enough premium money; a
        // balance equal to the price is enough.
        PriceMercenariesLimit->Set(LocalizationManager::Format("merc.slot_price", price), CurrencyType::Premium,
                                   g.HasGivenOneFreeMercenary && g.PremiumMoneyValue() >= price);
    }
}

void UIPanelMercenaries::UpdateRecruit() {
    const auto& g = Progress::game();
    if (!QuestsManager::IsSet(g.FreeMercenaryTimer)) {
        if (TextTimerFreeMercenary) {
            TextTimerFreeMercenary->Object().SetActive(false);
        }
        return;
    }
    if (QuestsManager::FreeRecruitReady()) {
        if (TextTimerFreeMercenary) {
            TextTimerFreeMercenary->Object().SetActive(false);
        }
        if (ButtonBuyMercenaryFree) {
            ButtonBuyMercenaryFree->Object().SetActive(true);
        }
        if (ButtonBuyMercenaryMoney) {
            ButtonBuyMercenaryMoney->Object().SetActive(false);
        }
        return;
    }
    UIPanelMercenaries::ShowFreeRecruitTimer(TextTimerFreeMercenary);
}

// Static so the hire dialog can show the same countdown on its own text. Callers first rule out an
// unset timer and a ready recruit.
void UIPanelMercenaries::ShowFreeRecruitTimer(engine::Text* text) {
    if (!text) {
        return;
    }
    const engine::TimeSpan left = QuestsManager::FreeRecruitLeft();
    text->SetText(LocalizationManager::Format("merc.free_recruit_in", left.Hours(), left.Minutes(), left.Seconds()));
    text->Object().SetActive(true);
}

// Shows the quest hint only while the roster holds exactly one mercenary.
void UIPanelMercenaries::ShowTutorialStartQuest() {
    if (Progress::game().Mercenaries.size() != 1) {
        return;
    }
    if (List) {
        // Row 0 is requested before the lookup below, since rows are made on demand and its slot
        // may still be empty.
        List->Row(0);
    }
    if (!Mercenaries.empty() && Mercenaries[0] && Mercenaries[0]->ObjTutorialStartQuest) {
        Mercenaries[0]->ObjTutorialStartQuest->SetActive(true);
    }
}

// Picks an animation and a target counter by reward type and starts the flight from the row's
// collect button. Another type leaves both pointers null, so nothing flies.
void UIPanelMercenaries::ShowAnimFlying(UIPanelMercenariesItem& row, const std::string& rewardType) {
    if (!AnimationsFlyResourcesManager::HasInstance()) {
        return;
    }
    auto* fly = AnimationsFlyResourcesManager::Instance();
    AnimFlyCoins* anim = nullptr;
    engine::SceneObject* end = nullptr;
    if (rewardType == "Gold") {
        anim = fly->GetAnimationCoins();
        end = CounterGold;
    } else if (rewardType == "Gems") {
        anim = fly->GetAnimationGems();
        end = CounterGems;
    } else if (rewardType == "PrestigePoints") {
        anim = fly->GetAnimationPrestige();
        end = CounterPrestige;
    }
    if (anim && end && row.ButtonCollectReward) {
        anim->Setup(&row.ButtonCollectReward->Object(), end);
        anim->StartAnim();
    }
}

void UIPanelMercenaries::TimeLapse() {
    QuestsManager::MercenaryTimelapse(4);
}

void UIPanelMercenaries::Hire() {
    if (PanelHireMercenary) {
        PanelHireMercenary->Setup(false);
    }
}

void UIPanelMercenaries::BuySlot() {
    // The refresh follows a successful purchase only, bringing count and price up to date.
    if (QuestsManager::BuyLimitIncrease()) {
        Setup(false);
    }
}

// The result points into CharacterAvatars, so it holds only until that vector changes. It is null
// only when there are no avatars at all.
const UIPanelMercenaries::AvatarEntry* UIPanelMercenaries::Avatar(int avatarId) const {
    if (avatarId < 0 || avatarId >= static_cast<int>(CharacterAvatars.size())) {
        // A damaged record's picture index falls back to the first picture.
        return CharacterAvatars.empty() ? nullptr : &CharacterAvatars.front();
    }
    return &CharacterAvatars[static_cast<std::size_t>(avatarId)];
}

void UIPanelMercenaries::ShowClockChecking() {
    if (TextClockCheck) {
        TextClockCheck->SetText(LocalizationManager::GetLocalizedElement("merc.clock_checking"));
    }
    if (ButtonClockCheckOk) {
        // No button while the check runs: the cover stays until the check's outcome replaces or
        // hides it.
        ButtonClockCheckOk->Object().SetActive(false);
    }
    if (ObjClockCheck) {
        ObjClockCheck->SetAsLastSibling();
        ObjClockCheck->SetActive(true);
    }
}

void UIPanelMercenaries::ShowClockProblem(const std::string& textKey) {
    if (TextClockCheck) {
        TextClockCheck->SetText(LocalizationManager::GetLocalizedElement(textKey));
    }
    if (ButtonClockCheckOk) {
        // A refusal stays on screen until the player presses this button, whose handler hides the
        // cover.
        ButtonClockCheckOk->Object().SetActive(true);
    }
    if (ObjClockCheck) {
        ObjClockCheck->SetAsLastSibling();
        ObjClockCheck->SetActive(true);
    }
}

void UIPanelMercenaries::HideClockCheck() {
    if (ObjClockCheck) {
        ObjClockCheck->SetActive(false);
    }
}
