/*
 * Fills whichever of five hooks are still empty with yes-or-no rules on enable and keeps a token
 * for each one filled, so clearing the tokens on disable concerns no rule installed by others.
 */
#include "scenes/FeatureRules.h"

#include "achievements/MissionsManager.h"
#include "mercenaries/QuestsManager.h"
#include "progress/TimedEventType.h"
#include "rewards/DailyBonusRules.h"
#include "rewards/SeasonalEvents.h"

void FeatureRules::OnEnable() {
    auto& hooks = FeatureHooks::Get();
    // The rule is a plain function pointer, so the lambdas below convert only while they capture
    // nothing.
    auto install = [this](FeatureHook<bool()>& hook, bool (*rule)()) {
        if (!hook.Installed()) {
            tokens.push_back(hook.Install(rule));
        }
    };
    install(hooks.AnyAchievementCollectable, &MissionsManager::AnyAchievementCollectable);
    install(hooks.MercenaryChangePending, &QuestsManager::ChangePending);
    install(hooks.DailyBonusClaimable, [] { return DailyBonusRules::Claimable(); });
    install(hooks.NewYearEventRunning, [] { return SeasonalEvents::IsRunning(TimedEventType::NewYear); });
    install(hooks.EasterEventRunning, [] { return SeasonalEvents::IsRunning(TimedEventType::Easter); });
}

void FeatureRules::OnDisable() {
    tokens.clear();
}
