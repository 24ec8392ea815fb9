/*
 * Shows the candy count, the gems it would bring and the time left, and exchanges everything on
 * one press. The amounts and the sums come from the progress record and SeasonalEvents; this
 * component keeps only its tick timer and its click token. The labels are refreshed on enabling
 * and about once a second after that, and the counts also right after an exchange.
 */
#include "rewards/NewYearExchanger.h"

#include <string>

#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "rewards/SeasonalEvents.h"

void NewYearExchanger::Refresh() {
    const std::int32_t gems = SeasonalEvents::GemsForCandies();
    if (TextCountCandies) {
        TextCountCandies->SetText(std::to_string(Progress::game().EventCurrencyNewYear));
    }
    if (TextCountGems) {
        // Small counts stay exact: 9999 is written in full, while 10000 and up use the player's
        // notation.
        TextCountGems->SetText(gems < 10000 ? std::to_string(gems)
                                            : BigNumberFormat::FormatNumber(gems, BigNumberFormat::CurrentNotation()));
    }
    if (ButtonExchangeAll) {
        // Too few candies for a single gem disables the button.
        ButtonExchangeAll->Interactable = gems > 0;
    }
}

void NewYearExchanger::RefreshTimer() {
    if (!TextTimer) {
        return;
    }
    const engine::DateTime now = GetWorld().GetClock().Now();
    const engine::TimeSpan left = SeasonalEvents::ExchangeEnd(now) - now;
    // At zero or below, the countdown's object is hidden, so the text set next is not seen.
    TextTimer->Object().SetActive(left > engine::TimeSpan::Zero());
    TextTimer->SetText(
        LocalizationManager::Format("event.time_remaining", left.Days(), left.Hours(), left.Minutes(), left.Seconds()));
}

void NewYearExchanger::OnButtonExchangeClick() {
    SeasonalEvents::ExchangeAllCandies();
    Refresh();
}

void NewYearExchanger::OnEnable() {
    // A nonzero token means the handler is attached already; a second one would run the exchange
    // twice per press.
    if (ButtonExchangeAll && token == 0) {
        token = ButtonExchangeAll->AddOnClick([this] { OnButtonExchangeClick(); });
    }
    timer = 0.0f;
    Refresh();
    RefreshTimer();
}

void NewYearExchanger::OnDisable() {
    if (ButtonExchangeAll && token != 0) {
        ButtonExchangeAll->RemoveOnClick(token);
    }
    token = 0;
}

void NewYearExchanger::Update() {
    timer += GetWorld().Time().DeltaTime;
    if (timer >= TickSeconds) {
        timer = 0.0f;
        Refresh();
        RefreshTimer();
    }
}
