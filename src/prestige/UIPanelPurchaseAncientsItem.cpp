/*
 * Shows one offered kind and, when pressed, hands itself to the panel, whose SelectAncient clears
 * the highlight of every slot before setting this one's. The panel reuses the slot for each new
 * draw through Setup.
 */
#include "prestige/UIPanelPurchaseAncientsItem.h"

#include "art/ArchaeologistArt.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "prestige/UIPanelPurchaseAncients.h"

void UIPanelPurchaseAncientsItem::Setup(PrestigeUpgradeType kind) {
    Upgrade = kind;
    if (Image) {
        Image->SpriteName = ArchaeologistArt::IconName(kind);
    }
    // A reused slot must not keep the highlight of its former offer.
    Select(false);
}

void UIPanelPurchaseAncientsItem::Select(bool on) {
    if (ObjSelected) {
        ObjSelected->SetActive(on);
    }
}

void UIPanelPurchaseAncientsItem::OnEnable() {
    if (ButtonSelect) {
        clickToken = ButtonSelect->AddOnClick([this] {
            if (PanelPurchaseAncients) {
                PanelPurchaseAncients->SelectAncient(*this);
            }
        });
    }
}

void UIPanelPurchaseAncientsItem::OnDisable() {
    if (ButtonSelect && clickToken != 0) {
        ButtonSelect->RemoveOnClick(clickToken);
    }
    clickToken = 0;
}
