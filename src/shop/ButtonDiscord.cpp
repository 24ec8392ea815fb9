/*
 * Attaches the community button's click while the component is enabled, detaches it by its token
 * when disabled, and shows the badge for as long as IsDiscordReward is unset in the progress.
 */
#include "shop/ButtonDiscord.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "progress/Progress.h"
#include "shop/ShopRules.h"

void ButtonDiscord::Refresh() {
    if (ObjReward) {
        ObjReward->SetActive(!Progress::game().IsDiscordReward);
    }
}

void ButtonDiscord::OnEnable() {
    if (Button) {
        clickToken = Button->AddOnClick([this] {
            ShopRules::OpenCommunity();
            Refresh();
        });
    }
    Refresh();
}

void ButtonDiscord::OnDisable() {
    if (Button) {
        Button->RemoveOnClick(clickToken);
    }
    clickToken = 0;
}
