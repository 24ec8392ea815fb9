/*
 * Shows the state of the shop's offers and forwards presses to ShopRules. Refresh sets the visible
 * offers and all texts, and ends with RefreshTimer, which handles only the rewarded offer. Update
 * repeats just that smaller part, so the countdown runs without rewriting the rest. The component
 * keeps no reward state itself; it asks ShopRules anew each time.
 */
#include "shop/UIShop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "shop/ShopRules.h"

namespace {

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

} // namespace

// Runs on opening, on a language change and after a press on either one-time offer, which is what
// makes a taken offer disappear.
void UIShop::Refresh() {
    const bool rate = ShopRules::RateOpen();
    const bool community = ShopRules::CommunityOpen();
    SetShown(ObjRate, rate);
    SetShown(ObjDiscord, community);
    SetShown(ObjFreeGems, rate || community);
    const int gems = ShopRules::RewardGems;
    if (TextRewardRate) {
        TextRewardRate->SetText(LocalizationManager::Format("shop.rate_reward", gems));
    }
    if (TextRewardDiscord) {
        TextRewardDiscord->SetText(LocalizationManager::Format("shop.community_reward", gems));
    }
    for (engine::Text* text : {TextRewardFreeGems, TextRewardFreeGems2}) {
        if (text) {
            text->SetText(LocalizationManager::Format("shop.free_gems_reward", gems));
        }
    }
    RefreshTimer();
}

// The time is read once, so availability and the countdown agree within one call.
void UIShop::RefreshTimer() {
    const engine::DateTime now = GetWorld().GetClock().Now();
    const bool available = ShopRules::FreeGemsAvailable(now);
    SetShown(ObjVideoAdAvailable, available);
    SetShown(ObjVideoAdUnavailable, !available);
    if (!available && TextVideoAdTimer) {
        const engine::TimeSpan left = ShopRules::FreeGemsLeft(now);
        // Minutes and seconds are separate parts: 365 seconds left gives 6 and 5.
        TextVideoAdTimer->SetText(LocalizationManager::Format("shop.new_in", left.Minutes(), left.Seconds()));
    }
    if (ButtonVideoAd) {
        ButtonVideoAd->Interactable = available;
    }
}

// Missing buttons are skipped. Each token is stored beside its button, because OnDisable needs
// both to remove the handler.
void UIShop::OnEnable() {
    auto listen = [this](engine::Button* button, auto handler) {
        if (button) {
            tokens.emplace_back(button, button->AddOnClick(handler));
        }
    };
    listen(ButtonClose, [this] { Object().SetActive(false); });
    listen(ButtonRate, [this] {
        ShopRules::Rate();
        Refresh();
    });
    listen(ButtonDiscord, [this] {
        ShopRules::JoinCommunity();
        Refresh();
    });
    listen(ButtonVideoAd, [this] {
        ShopRules::TakeFreeGems(GetWorld().GetClock().Now());
        // The ad may be granted only later; the switch to the countdown then comes from Update,
        // which also ends the countdown when the time is up.
        RefreshTimer();
    });
    // The texts follow the language while the shop is open.
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] { Refresh(); });
    Refresh();
}

// Clearing the list after removal keeps a later opening from leaving old tokens behind new ones.
void UIShop::OnDisable() {
    for (auto& [button, token] : tokens) {
        button->RemoveOnClick(token);
    }
    tokens.clear();
    languageToken.Release();
}

void UIShop::Update() {
    RefreshTimer();
}
