/*
 * Builds the pickaxe tab of the skins entry and passes each row's button presses on to
 * SkinsManager or to the forge panel. The list makes its rows through the MakeRow callback, and a
 * press hands over the index the row holds at that moment. After a successful purchase or
 * activation, Setup redraws the rows that exist and the Skin, if one is found, is set up again.
 */
#include "weapons/UIPanelSkinsPickaxes.h"

#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/PanelUpgradePickaxe.h"
#include "weapons/Skin.h"
#include "weapons/SkinsManager.h"
#include "weapons/UISkinPickaxe.h"

using engine::SceneObject;

UIPanelSkinsPickaxes& UIPanelSkinsPickaxes::Build(SceneObject& parent) {
    PanelFrame& frame = PanelKit::FeatureFrame(parent, "PanelPickaxeSkins", "skins.title");
    auto& panel = frame.Object().AddComponent<UIPanelSkinsPickaxes>();
    panel.Frame = &frame;
    SceneObject& body = *frame.Body;
    const float w = 1080.0f - 60.0f - 2.0f * KitStyle::Margin;
    // The two tabs share the width with a gap of 16, so the second starts at half + 16 and ends at
    // w.
    const float half = (w - 16.0f) * 0.5f;
    panel.ButtonCharacters = &PanelKit::AddButton(
        PanelKit::At(body, "ButtonCharacters", 0.0f, 0.0f, half, KitStyle::ButtonHeight), "button", "skins.characters");
    SceneObject& tab = PanelKit::At(body, "ObjTabPickaxes", half + 16.0f, 0.0f, half, KitStyle::ButtonHeight);
    PanelKit::AddImage(tab, "button_green", engine::Color::White(), true);
    PanelKit::Label(PanelKit::Fill(tab, "Text"), "skins.pickaxes", KitStyle::LabelSize).Bold = true;
    SceneObject& list = PanelKit::Fill(body, "List", 0.0f, KitStyle::ButtonHeight + 20.0f, 0.0f, 0.0f);
    panel.List = &PanelKit::List(list, RowHeight, 10.0f);
    // The callback is stored in the list and can run after Build has returned, so it holds the
    // component's address by value.
    UIPanelSkinsPickaxes* self = &panel;
    panel.List->MakeRow = [self](int index, SceneObject& row) {
        UISkinPickaxe& item = UISkinPickaxe::Build(row);
        // The handlers read item.Index when pressed instead of capturing index, so they stay right
        // if Setup later gives the row another skin.
        item.ButtonBuy->Button->AddOnClick([self, &item] { self->OnSkinBuyClick(item.Index); });
        item.ButtonActivate->AddOnClick([self, &item] { self->OnSkinActivateClick(item.Index); });
        item.ButtonUpgrade->AddOnClick([self, &item] { self->ShowUpgradeItem(item.Index); });
        item.Setup(index);
    };
    panel.Forge = &PanelUpgradePickaxe::Build(frame.Object(), panel);
    return panel;
}

void UIPanelSkinsPickaxes::OnEnable() {
    // Hidden on each opening, so the panel starts at the list even if the forge was showing when
    // it was last closed.
    Forge->Object().SetActive(false);
    Setup();
}

void UIPanelSkinsPickaxes::Setup() {
    List->SetCount(SkinsManager::PickaxeCount);
    // A row's position is its skin index. Entries may be null and are skipped; MakeRow fills a row
    // when it is made.
    for (std::size_t i = 0; i < List->Rows().size(); ++i) {
        if (SceneObject* row = List->Rows()[i]) {
            row->GetComponent<UISkinPickaxe>()->Setup(static_cast<int>(i));
        }
    }
}

void UIPanelSkinsPickaxes::OnSkinBuyClick(int index) {
    if (SkinsManager::BuyPickaxe(Progress::game(), index)) {
        OnPremiumSkinBought(index);
    }
}

void UIPanelSkinsPickaxes::OnPremiumSkinBought(int index) {
    SkinsManager::GrantPickaxe(Progress::game(), index);
    Setup();
    if (Skin* skin = Skin::Find()) {
        skin->Setup();
    }
}

void UIPanelSkinsPickaxes::OnSkinActivateClick(int index) {
    if (SkinsManager::ActivatePickaxe(Progress::game(), index)) {
        Setup();
        if (Skin* skin = Skin::Find()) {
            skin->Setup();
        }
    }
}

void UIPanelSkinsPickaxes::ShowUpgradeItem(int index) {
    // The forge gets its skin before it is shown, so it does not appear with the previous one.
    Forge->Setup(index);
    Forge->Object().SetActive(true);
}
