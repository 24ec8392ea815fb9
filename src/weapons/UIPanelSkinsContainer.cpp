/*
 * Holds the character and pickaxe skin pages under one root and keeps at most one of them showing.
 * Each page's tab button leads to the other page, and the root closes itself when both are off.
 */
#include "weapons/UIPanelSkinsContainer.h"

#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "weapons/UIPanelSkins.h"
#include "weapons/UIPanelSkinsPickaxes.h"

UIPanelSkinsContainer& UIPanelSkinsContainer::Build(engine::SceneObject& canvas) {
    engine::SceneObject& root = PanelKit::Fill(canvas, "PanelSkins");
    auto& container = root.AddComponent<UIPanelSkinsContainer>();
    container.Characters = &UIPanelSkins::Build(root);
    container.Pickaxes = &UIPanelSkinsPickaxes::Build(root);
    root.SetActive(false);
    return container;
}

void UIPanelSkinsContainer::ShowCharacters() {
    Pickaxes->Object().SetActive(false);
    Characters->Object().SetActive(true);
}

void UIPanelSkinsContainer::ShowPickaxes() {
    Characters->Object().SetActive(false);
    Pickaxes->Object().SetActive(true);
}

// Every opening starts on the characters, whichever page was showing last.
void UIPanelSkinsContainer::OnEnable() {
    toPickaxes = Characters->ButtonPickaxes->AddOnClick([this] { ShowPickaxes(); });
    toCharacters = Pickaxes->ButtonCharacters->AddOnClick([this] { ShowCharacters(); });
    ShowCharacters();
}

void UIPanelSkinsContainer::OnDisable() {
    Characters->ButtonPickaxes->RemoveOnClick(toPickaxes);
    Pickaxes->ButtonCharacters->RemoveOnClick(toCharacters);
}

// A page can be closed on its own, which would leave an empty root active, and switching it on
// again would then not run OnEnable. The page swaps finish within one call, so their moment with
// both off is not seen here.
void UIPanelSkinsContainer::LateUpdate() {
    if (!Characters->Object().ActiveSelf() && !Pickaxes->Object().ActiveSelf()) {
        Object().SetActive(false);
    }
}
