/*
 * Decides when the shop's gems may be taken and pays them, with all state kept in the progress
 * record. The two one-time rewards are each guarded by a flag that is set together with the
 * payment. The repeating reward is guarded by the time it was last used and is paid later, from
 * the callback of the rewarded ad.
 */
#include "shop/ShopRules.h"

#include <algorithm>
#include <limits>

#include "common/LinkSettings.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "online/Analytics.h"
#include "progress/Progress.h"
#include "common/AdsManager.h"

namespace {

// Adds to the balance and to the running total of earned gems. The check subtracts before adding,
// so the total cannot overflow: with 25 gems, a total above 2147483622 stays as it is while the
// balance is still raised.
void PayGems(int gems) {
    auto& g = Progress::game();
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + gems);
    if (g.PremiumMoneyEarned <= std::numeric_limits<std::int32_t>::max() - gems) {
        g.PremiumMoneyEarned += gems;
    }
}

// An empty link is skipped quietly, so a reward is paid even when no page is set.
void Open(const std::string& url) {
    if (!url.empty()) {
        engine::World::Current().GetPlatform().OpenUrl(url);
    }
}

} // namespace

bool ShopRules::RateOpen() {
    return !Progress::game().IsRateShop;
}

bool ShopRules::CommunityOpen() {
    return !Progress::game().IsDiscordShop;
}

bool ShopRules::Rate() {
    auto& g = Progress::game();
    if (g.IsRateShop) {
        return false;
    }
    PayGems(RewardGems);
    g.IsRateShop = true;
    Open(engine::World::Current().State<LinkSettings>().StorePageUrl);
    return true;
}

bool ShopRules::JoinCommunity() {
    auto& g = Progress::game();
    if (g.IsDiscordShop) {
        return false;
    }
    PayGems(RewardGems);
    g.IsDiscordShop = true;
    Open(engine::World::Current().State<LinkSettings>().CommunityInviteUrl);
    return true;
}

// Sets a different flag from JoinCommunity, so using this button leaves the shop's paid offer
// open.
void ShopRules::OpenCommunity() {
    Progress::game().IsDiscordReward = true;
    Open(engine::World::Current().State<LinkSettings>().CommunityInviteUrl);
}

// Four minutes after the last use this gives six minutes; from ten minutes on it gives zero, never
// a negative span.
engine::TimeSpan ShopRules::FreeGemsLeft(engine::DateTime now) {
    const engine::DateTime next = Progress::game().TimeShopGemsRewardUsed.AddSeconds(FreeGemsCooldownSeconds);
    return next > now ? next - now : engine::TimeSpan::Zero();
}

// Exactly 600 seconds already counts as available, which agrees with FreeGemsLeft reaching zero at
// that moment.
bool ShopRules::FreeGemsAvailable(engine::DateTime now) {
    const double elapsed = (now - Progress::game().TimeShopGemsRewardUsed).TotalSeconds();
    return elapsed >= FreeGemsCooldownSeconds;
}

// True means only that the ad was requested. Payment waits for a successful callback, and a failed
// one leaves the cooldown untouched.
bool ShopRules::TakeFreeGems(engine::DateTime now) {
    if (!FreeGemsAvailable(now)) {
        return false;
    }
    AdsManager::Instance()->ShowRewarded([now](bool success) {
        if (!success) {
            return;
        }
        PayGems(RewardGems);
        // The cooldown counts from the time passed in with the request, captured by value because
        // the callback may outlive this call.
        Progress::game().TimeShopGemsRewardUsed = now;
        Analytics::LogEvent("AD_Shop_Money");
    });
    return true;
}
