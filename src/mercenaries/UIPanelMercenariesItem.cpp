/*
 * Shows one mercenary's row and turns its buttons into actions. Setup picks one of four states,
 * idle, on a quest, finished or fallen, and shows the matching object group with its progress and
 * texts. Most buttons pass the row's index to a dialog of the roster panel. Collecting is longer:
 * a coroutine waits for the clock check, finishes the quest through QuestsManager, shows the
 * reward text for a while and refreshes the panel, then starts the hire roll if the quest brought
 * a recruit.
 */
#include "mercenaries/UIPanelMercenariesItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/text/HtmlColor.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelChooseQuests.h"
#include "mercenaries/UIPanelDiscardMercenary.h"
#include "mercenaries/UIPanelHireMercenary.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "mercenaries/UIPanelReviveMercenary.h"
#include "progress/Progress.h"
#include "rewards/TrustedClock.h"

namespace {

using MercenaryData = QuestsManager::MercenaryData;

// Null for an index outside the roster. The pointer goes into the roster vector, so it must not be
// kept across a change to the roster or a wait.
MercenaryData* At(int index) {
    auto& list = Progress::game().Mercenaries;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

} // namespace

// Days appear only when there is at least one: 3725 seconds gives 01:02:05, and 90061 seconds
// gives 01:01:01:01.
std::string UIPanelMercenariesItem::FormatTimeLeft(double seconds) {
    const engine::TimeSpan left = engine::TimeSpan::FromSeconds(seconds);
    if (left.Days() <= 0) {
        return engine::Format("{0:D2}:{1:D2}:{2:D2}", left.Hours(), left.Minutes(), left.Seconds());
    }
    return engine::Format("{0:D2}:{1:D2}:{2:D2}:{3:D2}", left.Days(), left.Hours(), left.Minutes(), left.Seconds());
}

void UIPanelMercenariesItem::OnEnable() {
    auto add = [this](engine::Button* b, auto handler) {
        if (b) {
            tokens.push_back(b->AddOnClick(handler));
        }
    };
    add(ButtonQuestSelect, [this] { QuestSelect(); });
    add(ButtonDiscard, [this] { Discard(); });
    add(ButtonBury, [this] { Bury(); });
    add(ButtonRevive, [this] { Revive(); });
    add(ButtonCollectReward, [this] { Collect(); });
}

void UIPanelMercenariesItem::OnDisable() {
    std::size_t i = 0;
    // Follows the order of the add calls in OnEnable, with the same null test, so each token meets
    // its own button.
    for (engine::Button* b : {ButtonQuestSelect, ButtonDiscard, ButtonBury, ButtonRevive, ButtonCollectReward}) {
        if (b && i < tokens.size()) {
            b->RemoveOnClick(tokens[i++]);
        }
    }
    tokens.clear();
    // A hidden row drops its reward text with the sequence that would have hidden it.
    HideRewardTextsNow();
    // Without this a row hidden during the clock check could refuse later collect clicks.
    collecting = false;
}

// Sets each object of the four groups by whether it is in the shown list. An object shared by
// several groups therefore stays visible, where switching whole groups on and off in turn could
// hide it.
void UIPanelMercenariesItem::ShowGroups(const std::vector<engine::SceneObject*>& shown) {
    for (const auto* group : {&ObjectsSelect, &ObjectsActive, &ObjectsCompleted, &ObjectsFailed}) {
        for (engine::SceneObject* o : *group) {
            if (o) {
                o->SetActive(std::find(shown.begin(), shown.end(), o) != shown.end());
            }
        }
    }
}

// Fills the row from the roster entry at this index. The index is stored even if no such entry
// exists, and the old content then stays.
void UIPanelMercenariesItem::Setup(int index, bool firstSetup) {
    CurrentMercenary = index;
    const MercenaryData* m = At(index);
    if (!m) {
        return;
    }
    if (TextName) {
        TextName->SetText(m->Name + " the " + QuestsManager::LevelTitle(m->Level));
    }
    if (TextRank) {
        // XP is kept as a fraction and shown as a whole percentage: level 3 with 0.5 passes 3, 50
        // and the next level, 4.
        TextRank->SetText(LocalizationManager::Format("merc.level_line", m->Level,
                                                      std::nearbyint(static_cast<double>(m->XP) * 100.0),
                                                      std::int64_t{m->Level} + 1));
    }
    if (TextQuality) {
        TextQuality->SetText(m->Quality);
        const auto color = engine::ParseHtmlColor(QuestsManager::QualityColor(m->Quality));
        TextQuality->Color = color ? engine::Color::FromColor32(*color) : engine::Color::White();
    }
    if (TextDescription) {
        TextDescription->SetText(QuestsManager::PerkDescriptionText(*m));
    }

    const engine::DateTime now = GetWorld().GetClock().Now();
    // Idle is tested first, so an idle mercenary is never treated as fallen here.
    const bool dead = !QuestsManager::IsIdle(*m) && QuestsManager::IsDead(*m);
    const bool alive = !dead;
    if (QuestsManager::IsIdle(*m)) {
        ShowGroups(ObjectsSelect);
    } else if (dead) {
        ShowGroups(ObjectsFailed);
        // The part of the quest left when it fell, fixed until a revival.
        const double left = static_cast<double>(m->LastQuestDuration) - m->QuestResult;
        if (TextQuestProgress) {
            TextQuestProgress->SetText(FormatTimeLeft(left));
        }
        if (SliderQuestProgress) {
            // With a duration of 3600 and a QuestResult of 900, 2700 seconds are left: the text
            // reads 00:45:00 and the bar stands at 0.25.
            SliderQuestProgress->FillAmount =
                1.0f - static_cast<float>(left) / static_cast<float>(m->LastQuestDuration);
        }
    } else {
        const bool finished = QuestsManager::HasFinishedQuest(*m);
        ShowGroups(finished ? ObjectsCompleted : ObjectsActive);
        if (!finished) {
            const double elapsed = (now - m->LastQuestStartTime).TotalSeconds();
            // At least one second, so a zero duration cannot divide by zero below.
            const double duration = static_cast<double>(std::max(1, m->LastQuestDuration));
            if (SliderQuestProgress) {
                // The clamp holds the bar at empty if the clock reads earlier than the start, and
                // at full if the time has run out.
                SliderQuestProgress->FillAmount = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
            }
            if (TextQuestProgress) {
                // For a 3600 second quest, 900 seconds in, this shows 00:45:00; it stops at zero
                // instead of going negative.
                TextQuestProgress->SetText(FormatTimeLeft(std::max(0.0, duration - elapsed)));
            }
        }
    }
    if (!QuestsManager::IsIdle(*m) && TextQuestName) {
        TextQuestName->SetText(
            QuestsManager::GetRewardDescriptionText(*m, m->LastQuestRewardType, m->LastQuestRewardQty));
    }
    if (ObjCharacterAlive) {
        ObjCharacterAlive->SetActive(alive);
    }
    if (ObjCharacterDead) {
        ObjCharacterDead->SetActive(!alive);
    }
    // The timed refresh passes false and so leaves the picture alone; a full setup applies it
    // again.
    if (firstSetup) {
        ApplyAvatar();
    }
}

// Needs PanelMercenaries, which holds the avatar entries. Position and size come with the sprite,
// as each picture has its own framing.
void UIPanelMercenariesItem::ApplyAvatar() {
    const MercenaryData* m = At(CurrentMercenary);
    if (!m || !PanelMercenaries) {
        return;
    }
    const UIPanelMercenaries::AvatarEntry* entry = PanelMercenaries->Avatar(m->AvatarID);
    if (!entry) {
        return;
    }
    if (RectAvatar) {
        auto& t = RectAvatar->GetTransform();
        t.AnchoredPosition = entry->AnchoredPosition;
        t.SizeDelta = entry->SizeDelta;
    }
    if (ImageAvatar) {
        ImageAvatar->SpriteName = entry->Sprite;
    }
}

void UIPanelMercenariesItem::QuestSelect() {
    // A reward text from the last quest is cleared before the next one is chosen.
    HideRewardTextsNow();
    if (PanelMercenaries && PanelMercenaries->PanelSelectQuest) {
        PanelMercenaries->PanelSelectQuest->Setup(CurrentMercenary);
    }
    if (ObjTutorialStartQuest) {
        ObjTutorialStartQuest->SetActive(false);
    }
}

void UIPanelMercenariesItem::Discard() {
    if (PanelMercenaries && PanelMercenaries->PanelDiscardMercenary) {
        // Discard and Bury share one dialog; the second argument tells it which question to ask
        // and which action Yes takes.
        PanelMercenaries->PanelDiscardMercenary->Setup(CurrentMercenary, true);
    }
}

void UIPanelMercenariesItem::Bury() {
    if (PanelMercenaries && PanelMercenaries->PanelDiscardMercenary) {
        PanelMercenaries->PanelDiscardMercenary->Setup(CurrentMercenary, false);
    }
}

void UIPanelMercenariesItem::Revive() {
    const MercenaryData* m = At(CurrentMercenary);
    if (m && PanelMercenaries && PanelMercenaries->PanelReviveMercenary) {
        // The flag tells the dialog whether this mercenary has a bonus life left.
        PanelMercenaries->PanelReviveMercenary->Setup(CurrentMercenary, m->BonusLives > 0);
    }
}

void UIPanelMercenariesItem::Collect() {
    // One collection at a time: clicks during the clock check are ignored until CollectFlow clears
    // the flag.
    if (collecting) {
        return;
    }
    collecting = true;
    StartCoroutine(CollectFlow());
}

engine::Task UIPanelMercenariesItem::CollectFlow() {
    if (PanelMercenaries) {
        PanelMercenaries->ShowClockChecking();
    }
    TrustedClock::Request check = TrustedClock::Check(GetWorld());
    // The lambda refers to check by reference, which works because check lives in this coroutine
    // for the whole wait.
    co_await engine::WaitUntil([&check] { return check.Done(); });
    // Cleared before the outcome is looked at, so the player can try again after a refusal.
    collecting = false;
    const TrustedClock::Outcome outcome = check.Result();
    if (outcome != TrustedClock::Outcome::Trusted) {
        if (PanelMercenaries) {
            PanelMercenaries->ShowClockProblem(outcome == TrustedClock::Outcome::Tampered    ? "merc.clock_moved"
                                               : outcome == TrustedClock::Outcome::NoNetwork ? "merc.clock_no_network"
                                                                                             : "merc.clock_failed");
        }
        // Leaves before FinishQuest, so the reward is still there to collect.
        co_return;
    }
    if (PanelMercenaries) {
        PanelMercenaries->HideClockCheck();
    }
    // Looked up only now, because the roster may have changed during the wait.
    const MercenaryData* m = At(CurrentMercenary);
    if (!m || QuestsManager::IsDead(*m)) {
        co_return;
    }
    const QuestsManager::QuestReward reward = QuestsManager::FinishQuest(CurrentMercenary);
    // An empty text means there is no reward to show, and the bad-result text appears instead.
    if (!reward.Text.empty()) {
        if (PanelMercenaries) {
            PanelMercenaries->ShowAnimFlying(*this, reward.Type);
        }
        if (TextRewardGood) {
            TextRewardGood->SetText(reward.Text);
            TextRewardGood->Object().SetActive(true);
        }
    } else if (TextRewardBad) {
        TextRewardBad->Object().SetActive(true);
    }
    // A hide still pending from an earlier collection would cut the new text short, so it is
    // stopped and the wait starts afresh.
    if (rewardTextRoutine != 0) {
        StopCoroutine(rewardTextRoutine);
    }
    rewardTextRoutine = StartCoroutine(HideRewardTexts());
    if (PanelMercenaries) {
        // The rows are refreshed before ShowRecruit, which suspends this panel for the roll. A
        // negative RecruitIndex means no recruit came.
        PanelMercenaries->Setup(true);
        if (reward.RecruitIndex >= 0 && PanelMercenaries->PanelHireMercenary) {
            PanelMercenaries->PanelHireMercenary->ShowRecruit(reward.RecruitIndex);
        }
    }
}

engine::Task UIPanelMercenariesItem::HideRewardTexts() {
    co_await engine::WaitSeconds(RewardTextSeconds);
    // Zero marks that no hide is pending, so CollectFlow does not try to stop a routine that has
    // run out.
    rewardTextRoutine = 0;
    HideRewardTextsNow();
}

// Hides both texts whichever was shown; it does not stop a pending hide, which would merely hide
// them again.
void UIPanelMercenariesItem::HideRewardTextsNow() {
    if (TextRewardGood) {
        TextRewardGood->Object().SetActive(false);
    }
    if (TextRewardBad) {
        TextRewardBad->Object().SetActive(false);
    }
}
