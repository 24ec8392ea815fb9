/*
 * Builds the character skin list and carries out buying and putting on a skin. The shown vector
 * maps list rows to skin numbers; Setup recomputes it and refills the rows whenever ownership or
 * the active skin changes here. Clicks pass a skin number to SkinsManager, and on success the list
 * and the Skin are set up again.
 */
#include "weapons/UIPanelSkins.h"

#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mining/Game.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/Skin.h"
#include "weapons/SkinsManager.h"
#include "weapons/UISkin.h"

using engine::SceneObject;

UIPanelSkins& UIPanelSkins::Build(SceneObject& parent) {
    PanelFrame& frame = PanelKit::FeatureFrame(parent, "PanelCharacterSkins", "skins.title");
    auto& panel = frame.Object().AddComponent<UIPanelSkins>();
    panel.Frame = &frame;
    SceneObject& body = *frame.Body;
    const float w = 1080.0f - 60.0f - 2.0f * KitStyle::Margin;
    const float half = (w - 16.0f) * 0.5f;
    SceneObject& tab = PanelKit::At(body, "ObjTabCharacters", 0.0f, 0.0f, half, KitStyle::ButtonHeight);
    PanelKit::AddImage(tab, "button_green", engine::Color::White(), true);
    PanelKit::Label(PanelKit::Fill(tab, "Text"), "skins.characters", KitStyle::LabelSize).Bold = true;
    // No handler is attached here: UIPanelSkinsContainer listens to this button and swaps the
    // pages.
    panel.ButtonPickaxes =
        &PanelKit::AddButton(PanelKit::At(body, "ButtonPickaxes", half + 16.0f, 0.0f, half, KitStyle::ButtonHeight),
                             "button", "skins.pickaxes");
    SceneObject& list = PanelKit::Fill(body, "List", 0.0f, KitStyle::ButtonHeight + 20.0f, 0.0f, 0.0f);
    panel.List = &PanelKit::List(list, RowHeight, 10.0f);
    UIPanelSkins* self = &panel;
    panel.List->MakeRow = [self](int index, SceneObject& row) {
        UISkin& item = UISkin::Build(row);
        // The handlers read item.Index at the time of the click, so a row that has since been set
        // up for another skin acts on that one. The row's own index would not do: if skin 2 is
        // hidden, row 2 holds skin 3.
        item.ButtonBuy->Button->AddOnClick([self, &item] { self->OnSkinBuyClick(item.Index); });
        item.ButtonActivate->AddOnClick([self, &item] { self->OnSkinActivateClick(item.Index); });
        if (static_cast<std::size_t>(index) < self->shown.size()) {
            item.Setup(self->shown[static_cast<std::size_t>(index)]);
        }
    };
    return panel;
}

UIPanelSkins* UIPanelSkins::Find() {
    // The name must stay the same as the one Build gives the frame. The result is null when no
    // such object is found.
    SceneObject* o = engine::World::Current().Scenes().Find("PanelCharacterSkins");
    return o ? o->GetComponent<UIPanelSkins>() : nullptr;
}

std::vector<int> UIPanelSkins::Shown() {
    const auto& g = Progress::game();
    std::vector<int> list;
    for (int i = 0; i < SkinsManager::CharacterCount; ++i) {
        const auto* skin = SkinsManager::Character(i);
        // An event skin that is already owned stays listed after its event has ended.
        if (skin->Event && !SkinsManager::OwnsCharacter(g, i) && !SkinsManager::EventRunning(*skin->Event)) {
            continue;
        }
        list.push_back(i);
    }
    return list;
}

void UIPanelSkins::OnEnable() {
    Setup();
}

void UIPanelSkins::Setup() {
    // The new numbers must be in place before the count changes, because MakeRow reads them for
    // any row it builds. Null rows are skipped here.
    shown = Shown();
    List->SetCount(static_cast<int>(shown.size()));
    for (std::size_t i = 0; i < List->Rows().size() && i < shown.size(); ++i) {
        if (SceneObject* row = List->Rows()[i]) {
            row->GetComponent<UISkin>()->Setup(shown[i]);
        }
    }
}

void UIPanelSkins::OnSkinBuyClick(int index) {
    auto& g = Progress::game();
    const auto* skin = SkinsManager::Character(index);
    if (!skin || SkinsManager::OwnsCharacter(g, index)) {
        return;
    }
    // This price is a marker and not an amount, so it is handled before any check of what the
    // player can afford.
    if (skin->Price == SkinsManager::PromoCodePrice) {
        // Codes are typed in the settings.
        if (SceneObject* settings = engine::World::Current().Scenes().Find("PanelSettings")) {
            Frame->Close();
            settings->SetActive(true);
        }
        return;
    }
    if (!SkinsManager::CanBuyCharacter(g, index)) {
        return;
    }
    // The rule charges; the grant and its refreshes are the same as a promo code's.
    if (SkinsManager::BuyCharacter(g, index) == SkinsManager::BuyResult::Bought) {
        OnPremiumSkinBought(index);
    }
}

void UIPanelSkins::OnSkinActivateClick(int index) {
    if (SkinsManager::ActivateCharacter(Progress::game(), index)) {
        Setup();
        if (Skin* skin = Skin::Find()) {
            skin->Setup();
        }
    }
}

// The list is rebuilt after the grant because it can grow: an event skin hidden until now appears
// once it is owned. Blocks are set up again only if a Game exists.
void UIPanelSkins::OnPremiumSkinBought(int index) {
    SkinsManager::GrantCharacter(Progress::game(), index);
    Setup();
    if (Skin* skin = Skin::Find()) {
        skin->Setup();
    }
    if (Game::HasInstance()) {
        Game::Instance()->ResetupBlocks();
    }
}
