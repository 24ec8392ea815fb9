/*
 * Holds two sibling panels and keeps one of them active at a time. OnEnable picks which one opens,
 * and LateUpdate turns the container off once both are inactive.
 */
#include "weapons/UIPanelWeapons.h"

#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/UIPanelCharacters.h"
#include "weapons/UIPanelPortal.h"

UIPanelWeapons& UIPanelWeapons::Build(engine::SceneObject& canvas) {
    engine::SceneObject& root = PanelKit::Fill(canvas, "PanelWeapons");
    auto& container = root.AddComponent<UIPanelWeapons>();
    container.Characters = &UIPanelCharacters::Build(root, container);
    container.Portal = &UIPanelPortal::Build(root, container);
    root.SetActive(false);
    return container;
}

void UIPanelWeapons::ShowWeapons() {
    // Both switches happen within one call, so LateUpdate does not find the two panels inactive
    // halfway through and close the container. ShowPortal relies on the same.
    Portal->Object().SetActive(false);
    Characters->Object().SetActive(true);
}

void UIPanelWeapons::ShowPortal() {
    Characters->Object().SetActive(false);
    Portal->Object().SetActive(true);
}

void UIPanelWeapons::OnEnable() {
    if (Progress::game().HasGivenOneFreeWeapon) {
        ShowWeapons();
    } else {
        ShowPortal();
    }
}

void UIPanelWeapons::LateUpdate() {
    // A panel closed by its button or by Esc leaves nothing open here.
    if (!Characters->Object().ActiveSelf() && !Portal->Object().ActiveSelf()) {
        Object().SetActive(false);
    }
}
