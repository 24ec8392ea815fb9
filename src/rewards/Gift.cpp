/*
 * Runs a gift popup: enabling it attaches both button handlers and fills in the amounts, and
 * disabling it detaches them. Gold amounts are computed in Show and kept in reward1 and reward2,
 * so a take pays the figure displayed even if income has changed since. Closing deactivates the
 * popup's own object, so the next activation computes fresh amounts.
 */
#include "rewards/Gift.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/UI.h"
#include "online/Analytics.h"
#include "rewards/GiftRules.h"
#include "common/AdsManager.h"

void Gift::OnEnable() {
    if (ButtonReward1) {
        token1 = ButtonReward1->AddOnClick([this] { TakeSmall(); });
    }
    if (ButtonReward2) {
        token2 = ButtonReward2->AddOnClick([this] { TakeLarge(); });
    }
    Show();
}

void Gift::OnDisable() {
    if (ButtonReward1 && token1) {
        ButtonReward1->RemoveOnClick(token1);
    }
    if (ButtonReward2 && token2) {
        ButtonReward2->RemoveOnClick(token2);
    }
    // Zero means no handler is attached, so a second disable removes nothing.
    token1 = token2 = 0;
}

void Gift::Show() {
    if (IsGemsReward) {
        ++Counter::Get().GIFT_COUNTER;
        if (TextReward1) {
            TextReward1->SetText(std::to_string(GiftRules::SmallGems));
        }
        // The text shows what the larger choice grants, on every popup.
        if (TextReward2) {
            TextReward2->SetText(std::to_string(GiftRules::LargeGems));
        }
        return;
    }
    reward1 = GiftRules::SmallGold();
    reward2 = GiftRules::LargeGold();
    if (TextReward1) {
        TextReward1->SetText("+" + UI::FormatNumber(reward1, UI::CurrentNotation()));
    }
    if (TextReward2) {
        TextReward2->SetText("+" + UI::FormatNumber(reward2, UI::CurrentNotation()));
    }
}

void Gift::Close() { Object().SetActive(false); }

void Gift::TakeSmall() {
    if (IsGemsReward) {
        GiftRules::GrantGems(GiftRules::SmallGems);
    } else {
        GiftRules::GrantGold(reward1);
    }
    Close();
}

void Gift::TakeLarge() {
    // The larger reward is paid in this callback, and only on success. Close below does not depend
    // on the result, so a failed offer pays nothing and the popup is gone all the same.
    AdsManager::Instance()->ShowRewarded([this](bool success) {
        if (!success) {
            return;
        }
        if (IsGemsReward) {
            GiftRules::GrantGems(GiftRules::LargeGems);
            Analytics::LogEvent("AD_Gift_Gems");
        } else {
            GiftRules::GrantGold(reward2);
            Analytics::LogEvent("AD_Gift_Money");
        }
    });
    Close();
}
