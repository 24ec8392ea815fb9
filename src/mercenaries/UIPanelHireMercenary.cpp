/*
 * Drives a hire from the button press to the revealed mercenary. QuestsManager adds the recruit to
 * the roster first, then GenerateMercenary prepares the hidden portrait and texts, locks the frame
 * and spins the scroller, whose reveal callback starts the Reveal coroutine. isAnim is set from
 * the spin to the end of the reveal, blocking further hires and keeping the button refresh away.
 * The roster panel is suspended over the same stretch and must be released at its end, whether
 * Reveal finishes or the dialog is disabled halfway.
 */
#include "mercenaries/UIPanelHireMercenary.h"

#include <algorithm>

#include "common/CurrencyType.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/HtmlColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "progress/Progress.h"
#include "rewards/RandomRewardScroller.h"

void UIPanelHireMercenary::OnEnable() {
    if (ButtonBuyMercenaryFree) {
        tokens.push_back(ButtonBuyMercenaryFree->AddOnClick([this] { HireFree(); }));
    }
    if (ButtonBuyMercenaryMoney) {
        tokens.push_back(ButtonBuyMercenaryMoney->AddOnClick([this] { HirePaid(); }));
    }
    // The parts of an earlier reveal are hidden, so the dialog does not open with the last recruit
    // on show.
    for (engine::SceneObject* o :
         {RootAvatar, TextName ? &TextName->Object() : nullptr, TextQuality ? &TextQuality->Object() : nullptr}) {
        if (o) {
            o->SetActive(false);
        }
    }
    if (Frame) {
        Frame->SetCloseLocked(false);
    }
    isAnim = false;
    timer = 0.0f;
    // Read once and kept, because the hire itself can change the progress flag while Reveal still
    // has to know that this was the first one.
    is_tutorial = !Progress::game().HasGivenOneFreeMercenary;
    if (ObjTutorialHire) {
        ObjTutorialHire->SetActive(is_tutorial);
    }
    if (RewardScroller) {
        RewardScroller->SetEnabled(true);
        // Both callbacks capture this dialog, so OnDisable clears them again.
        RewardScroller->OnRevealAct = [this] { ShowAvatar(); };
        // Once a roll has settled the light stays on the quality won, beside the mercenary it shows.
        RewardScroller->OnEndAct = [this] { RewardScroller->SetEnabled(false); };
    }
}

void UIPanelHireMercenary::OnDisable() {
    std::size_t i = 0;
    // Same order and same null test as in OnEnable, which is what pairs each token with its
    // button.
    for (engine::Button* b : {ButtonBuyMercenaryFree, ButtonBuyMercenaryMoney}) {
        if (b && i < tokens.size()) {
            b->RemoveOnClick(tokens[i++]);
        }
    }
    tokens.clear();
    if (RewardScroller) {
        RewardScroller->OnRevealAct = nullptr;
        RewardScroller->OnEndAct = nullptr;
    }
    // Closed in the middle of a roll (a scene change): the roster panel must not stay asleep.
    if (isAnim && PanelMercenaries) {
        PanelMercenaries->Suspend(false);
    }
    isAnim = false;
}

// Counts frame time and refreshes the recruit state about once a second; the part of a frame
// beyond the second is dropped.
void UIPanelHireMercenary::Update() {
    timer += GetWorld().Time().DeltaTime;
    if (timer >= 1.0f) {
        timer = 0.0f;
        UpdateRecruit();
    }
}

// Sets the buttons, price and frame for the present progress and shows the dialog. It runs on
// opening and again after a reveal, when it brings the hire buttons back.
void UIPanelHireMercenary::Setup(bool free) {
    isFree = free;
    const auto& g = Progress::game();
    const bool room = QuestsManager::CanHire();
    if (ButtonBuyMercenaryFree) {
        // Free mode shows this button even with a full roster. Otherwise it needs both a first
        // hire still to come and room. Once the first hire is made the paid button takes its
        // place, and with no room neither is shown here.
        ButtonBuyMercenaryFree->Object().SetActive(free || (!g.HasGivenOneFreeMercenary && room));
    }
    if (ButtonBuyMercenaryMoney) {
        ButtonBuyMercenaryMoney->Object().SetActive(!free && g.HasGivenOneFreeMercenary && room);
    }
    if (PriceBuyMercenaryMoney) {
        PriceBuyMercenaryMoney->Set(LocalizationManager::Format("merc.hire_price", QuestsManager::HirePrice),
                                    CurrencyType::Premium, g.PremiumMoneyValue() >= QuestsManager::HirePrice);
    }
    engine::SceneObject& self = Object();
    self.SetAsLastSibling();
    self.SetActive(true);
    // During a roll the frame stays locked, so the dialog cannot be closed through it before the
    // reveal ends.
    if (Frame && !isAnim) {
        Frame->SetCloseLocked(false);
    }
    if (ObjTutorialClose) {
        ObjTutorialClose->SetActive(false);
    }
    UpdateRecruit();
}

// Handles three cases: no timer set hides the countdown, a ready recruit swaps the paid button for
// the free one, and a running timer shows the time left.
void UIPanelHireMercenary::UpdateRecruit() {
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
        // The buttons were hidden for the roll and must not come back in the middle of it; the
        // next refresh after the reveal sets them.
        if (!isAnim) {
            if (ButtonBuyMercenaryFree) {
                ButtonBuyMercenaryFree->Object().SetActive(true);
            }
            if (ButtonBuyMercenaryMoney) {
                ButtonBuyMercenaryMoney->Object().SetActive(false);
            }
        }
        return;
    }
    UIPanelMercenaries::ShowFreeRecruitTimer(TextTimerFreeMercenary);
}

void UIPanelHireMercenary::HireFree() {
    if (isAnim) {
        return;
    }
    if (is_tutorial && ObjTutorialHire) {
        ObjTutorialHire->SetActive(false);
    }
    if (QuestsManager::HireFree() != nullptr) {
        // The new mercenary is taken to be the last roster entry, so index is size minus one: 4 in
        // a roster of five.
        GenerateMercenary(static_cast<int>(Progress::game().Mercenaries.size()) - 1);
    }
}

void UIPanelHireMercenary::HirePaid() {
    if (isAnim) {
        return;
    }
    if (QuestsManager::HireForGems() != nullptr) {
        GenerateMercenary(static_cast<int>(Progress::game().Mercenaries.size()) - 1);
    }
}

void UIPanelHireMercenary::ShowRecruit(int index) {
    // Setup has to come first, as it shows the buttons and can unlock the frame, both of which
    // GenerateMercenary then reverses.
    Setup(true);
    GenerateMercenary(index);
}

void UIPanelHireMercenary::GenerateMercenary(int index) {
    const auto& list = Progress::game().Mercenaries;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return;
    }
    const QuestsManager::MercenaryData& m = list[static_cast<std::size_t>(index)];
    for (engine::Button* b : {ButtonBuyMercenaryFree, ButtonBuyMercenaryMoney}) {
        if (b) {
            b->Object().SetActive(false);
        }
    }
    if (PanelMercenaries) {
        // The roster panel drops its click handlers and its refresh until Reveal or OnDisable
        // wakes it.
        PanelMercenaries->Suspend(true);
    }
    for (engine::SceneObject* o :
         {RootAvatar, TextName ? &TextName->Object() : nullptr, TextQuality ? &TextQuality->Object() : nullptr}) {
        if (o) {
            o->SetActive(false);
        }
    }
    isAnim = true;
    if (PanelMercenaries) {
        // The picture is set while its root is still hidden; without a roster panel or an entry
        // the previous picture stays.
        if (const auto* entry = PanelMercenaries->Avatar(m.AvatarID)) {
            if (AvatarImage) {
                AvatarImage->SpriteName = entry->Sprite;
            }
            if (AvatarRect) {
                AvatarRect->GetTransform().SizeDelta = entry->SizeDelta;
            }
        }
    }
    const auto color = engine::ParseHtmlColor(QuestsManager::QualityColor(m.Quality));
    // A quality colour that does not parse falls back to white.
    const engine::Color tint = color ? engine::Color::FromColor32(*color) : engine::Color::White();
    if (TextName) {
        TextName->SetText(m.Name);
        TextName->Color = tint;
    }
    if (TextQuality) {
        TextQuality->SetText(m.Quality);
        TextQuality->Color = tint;
    }
    if (Frame) {
        Frame->SetCloseLocked(true);
    }
    if (RewardScroller) {
        RewardScroller->SetEnabled(true);
        // The roll's result is already fixed: the scroller is given the quality of the mercenary
        // just added.
        RewardScroller->Spin(static_cast<int>(QuestsManager::QualityOf(m)));
    } else {
        // Without a scroller no callback would come, and isAnim would stay set, so the reveal
        // starts directly.
        ShowAvatar();
    }
}

void UIPanelHireMercenary::ShowAvatar() {
    StartCoroutine(Reveal());
}

// Grows the portrait, the name and the quality one after another, then hands control back to both
// panels. A missing part is skipped without a wait.
engine::Task UIPanelHireMercenary::Reveal() {
    for (auto [object, scale] :
         {std::pair{RootAvatar, AvatarScale}, std::pair{TextName ? &TextName->Object() : nullptr, TextScale},
          std::pair{TextQuality ? &TextQuality->Object() : nullptr, TextScale}}) {
        if (!object) {
            continue;
        }
        object->SetActive(true);
        float elapsed = 0.0f;
        for (;;) {
            // At 0.1 seconds a frame t runs 0, 0.5, 1, so the portrait scales 0, 1, 2. The cap
            // makes a long frame end exactly at full scale.
            const float t = std::min(elapsed / RevealStepSeconds, 1.0f);
            object->GetTransform().LocalScale = {scale * t, scale * t};
            if (t >= 1.0f) {
                break;
            }
            co_await engine::NextFrame();
            elapsed += GetWorld().Time().DeltaTime;
        }
    }
    // Cleared before Setup below, which would otherwise leave the frame locked and a ready free
    // recruit's button unset.
    isAnim = false;
    if (PanelMercenaries) {
        PanelMercenaries->Suspend(false);
        PanelMercenaries->Setup(false);
    }
    Setup(false);
    // Comes after Setup, because Setup hides the closing hint.
    if (is_tutorial) {
        if (ObjTutorialClose) {
            ObjTutorialClose->SetActive(true);
        }
        if (PanelMercenaries) {
            PanelMercenaries->ShowTutorialStartQuest();
        }
    }
}
