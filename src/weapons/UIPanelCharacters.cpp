/*
 * Runs the weapon panel: details of one weapon at the top, the list of all weapons below.
 * CurrentUnitID is the weapon being looked at, which need not be the equipped one. Each button
 * handler changes that choice or the progress record and then calls Refresh, which sorts the list
 * again, updates the rows and refills the details from the record. OnEnable chooses the first
 * weapon and connects the buttons, and OnDisable disconnects them.
 */
#include "weapons/UIPanelCharacters.h"

#include <algorithm>

#include "art/ArsenalArt.h"
#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/Skin.h"
#include "weapons/UICharacterItem.h"
#include "weapons/UIPanelCharacterPerks.h"
#include "weapons/UIPanelWeapons.h"
#include "weapons/WeaponsManager.h"

using engine::SceneObject;
using engine::TextAlignment;

namespace {

constexpr float PreviewSize = 260.0f;
// The details begin 30 units right of the preview, at 290.
constexpr float InfoX = PreviewSize + 30.0f;
constexpr float ButtonsY = 430.0f;
constexpr float ListY = 650.0f;

} // namespace

// Creates all parts once, including pieces that share a place; FillDetails decides which of them
// show. The panel keeps a plain pointer to the controller, so the controller must outlive it.
UIPanelCharacters& UIPanelCharacters::Build(SceneObject& parent, UIPanelWeapons& controller) {
    PanelFrame& frame = PanelKit::FeatureFrame(parent, "PanelCharacters", "weapons.title");
    auto& panel = frame.Object().AddComponent<UIPanelCharacters>();
    panel.Frame = &frame;
    panel.Controller = &controller;
    SceneObject& body = *frame.Body;
    const float w = 1080.0f - 60.0f - 2.0f * KitStyle::Margin;

    SceneObject& preview = PanelKit::At(body, "ObjQuality", 0.0f, 0.0f, PreviewSize, PreviewSize);
    panel.Marker = &PanelKit::AddQualityMarker(preview, "button");
    panel.Marker->Image->Type = engine::ImageType::Sliced;
    // One picture per weapon, named by weapon ID, because FillDetails picks the visible one by
    // name.
    for (const auto& weapon : WeaponsManager::Weapons()) {
        SceneObject& model = PanelKit::Fill(preview, weapon.ID, 20.0f, 20.0f, 20.0f, 20.0f);
        PanelKit::AddImage(model, ArsenalArt::WeaponSprite(weapon.ID)).RaycastTarget = false;
        panel.CharacterSkins.push_back(&model);
    }
    const float infoW = w - InfoX;
    panel.TextName =
        &PanelKit::Value(PanelKit::At(body, "TextName", InfoX, 0.0f, infoW, 64.0f), "", 44, TextAlignment::MiddleLeft);
    panel.TextName->Bold = true;
    panel.TextLevel = &PanelKit::Value(PanelKit::At(body, "TextLevel", InfoX, 64.0f, infoW * 0.5f, 48.0f), "",
                                       KitStyle::SmallSize, TextAlignment::MiddleLeft, KitStyle::DimTextColor);
    SceneObject& notOwned = PanelKit::At(body, "ObjNotOwned", InfoX + infoW * 0.5f, 64.0f, infoW * 0.5f, 48.0f);
    PanelKit::Label(notOwned, "weapons.not_owned", KitStyle::SmallSize, TextAlignment::MiddleRight,
                    KitStyle::PriceShortColor)
        .Bold = true;
    panel.ObjNotOwned = &notOwned;
    // The perk area is four rows of 56 high, so it ends at 124 + 224 = 348, above the buttons at
    // 430.
    panel.PanelPerks = &UIPanelCharacterPerks::Build(body, InfoX, 124.0f, infoW);

    // Three equal slots with gaps of 16 between them: a width of 932 gives slots of 300 at 0, 316
    // and 632.
    const float third = (w - 2.0f * 16.0f) / 3.0f;
    panel.ButtonSelect =
        &PanelKit::AddButton(PanelKit::At(body, "ButtonSelect", 0.0f, ButtonsY, third, KitStyle::ButtonHeight),
                             "button_green", "weapons.equip");
    SceneObject& equipped = PanelKit::At(body, "ObjEquipped", 0.0f, ButtonsY, third, KitStyle::ButtonHeight);
    PanelKit::Label(equipped, "weapons.equipped", KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::GoldColor)
        .Bold = true;
    panel.ObjEquipped = &equipped;
    // Shares its place with the equip button and spans the coin upgrade slot as well. Both of
    // those show only for an owned weapon, and this one only for a weapon not owned.
    panel.ButtonNotAvailable = &PanelKit::AddButton(
        PanelKit::At(body, "ButtonNotAvailable", 0.0f, ButtonsY, third * 2.0f + 16.0f, KitStyle::ButtonHeight),
        "button", "weapons.get_in_portal");
    panel.ButtonUpgradeCoins = &PanelKit::AddPriceButton(
        PanelKit::At(body, "ButtonUpgradeCoins", third + 16.0f, ButtonsY, third, KitStyle::ButtonHeight));
    SceneObject& unlock =
        PanelKit::At(body, "ButtonUpgradeDuplicates", 2.0f * (third + 16.0f), ButtonsY, third, KitStyle::ButtonHeight);
    panel.ButtonUpgradeDuplicates = &PanelKit::AddButton(unlock, "button_green");
    SceneObject& dupMarker =
        PanelKit::Anchored(unlock, "ObjQuality", {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {48.0f, 48.0f});
    panel.DuplicatesMarker = &PanelKit::AddQualityMarker(dupMarker, "icon_weapons");
    panel.TextDuplicates =
        &PanelKit::Value(PanelKit::Fill(unlock, "Text", 70.0f, 4.0f, 12.0f, 4.0f), "", KitStyle::LabelSize);
    panel.TextDuplicates->Bold = true;
    panel.ButtonPortals = &PanelKit::AddButton(
        PanelKit::At(body, "ButtonPortals", 0.0f, ButtonsY + KitStyle::ButtonHeight + 20.0f, w, KitStyle::ButtonHeight),
        "button", "weapons.portal");

    SceneObject& list = PanelKit::Fill(body, "List", 0.0f, ListY, 0.0f, 0.0f);
    panel.List = &PanelKit::List(list, RowHeight, 10.0f);
    UIPanelCharacters* self = &panel;
    // Fills a row as it is built, from the order and choice of that moment, so a row made after
    // the last Refresh is still right. The handler keeps a reference to the item instead of a copy
    // of its ID, since Refresh can give the row another weapon.
    panel.List->MakeRow = [self](int index, SceneObject& row) {
        UICharacterItem& item = UICharacterItem::Build(row);
        // The row shows whichever weapon the list order puts at its place.
        item.Button->AddOnClick([self, &item] { self->OnUnitClick(item.ID); });
        if (static_cast<std::size_t>(index) < self->order.size()) {
            item.Setup(self->order[static_cast<std::size_t>(index)], self->CurrentUnitID);
        }
    };
    return panel;
}

// Owned weapons come first, then lower quality before higher. An owned Epic, an unowned Common and
// an owned Rare end up as Rare, Epic, Common.
std::vector<std::string> UIPanelCharacters::ListOrder() {
    const auto& g = Progress::game();
    std::vector<std::string> ids;
    for (const auto& weapon : WeaponsManager::Weapons()) {
        ids.push_back(weapon.ID);
    }
    auto owned = [&g](const std::string& id) {
        const ProgressWeapon* r = WeaponsManager::FindRecord(g, id);
        return r && r->IsBought;
    };
    // The stable sort keeps table order among weapons equal in both respects, so rows do not swap
    // places between refreshes.
    std::stable_sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
        const bool oa = owned(a);
        const bool ob = owned(b);
        if (oa != ob) {
            return oa;
        }
        return WeaponsManager::GetQuality(a) < WeaponsManager::GetQuality(b);
    });
    return ids;
}

// Opens on the equipped weapon. If there is none, or the table does not know it, the first bought
// weapon in the record that the table knows is taken, and Com_1 if there is no such weapon.
void UIPanelCharacters::OnEnable() {
    const auto& g = Progress::game();
    CurrentUnitID = g.CurrentWeaponID;
    if (CurrentUnitID.empty() || !WeaponsManager::Find(CurrentUnitID)) {
        CurrentUnitID = "Com_1";
        for (const ProgressWeapon& w : g.Weapons) {
            if (w.IsBought && WeaponsManager::Find(w.ID)) {
                CurrentUnitID = w.ID;
                break;
            }
        }
    }
    // OnDisable pairs these tokens with its own button list by position, so both lists must keep
    // the same order.
    tokens = {ButtonSelect->AddOnClick([this] { OnButtonSelectClick(); }),
              ButtonUpgradeCoins->Button->AddOnClick([this] { OnButtonUpgradeCoinsClick(); }),
              ButtonUpgradeDuplicates->AddOnClick([this] { OnButtonUpgradeDuplicatesClick(); }),
              ButtonNotAvailable->AddOnClick([this] { OnButtonPortalsClick(); }),
              ButtonPortals->AddOnClick([this] { OnButtonPortalsClick(); })};
    Refresh();
}

// Without this, every reopening would add another set of handlers and one press would act several
// times.
void UIPanelCharacters::OnDisable() {
    const std::vector<engine::Button*> buttons{ButtonSelect, ButtonUpgradeCoins->Button, ButtonUpgradeDuplicates,
                                               ButtonNotAvailable, ButtonPortals};
    for (std::size_t i = 0; i < tokens.size() && i < buttons.size(); ++i) {
        buttons[i]->RemoveOnClick(tokens[i]);
    }
    tokens.clear();
}

void UIPanelCharacters::Refresh() {
    // Set before the count, because MakeRow reads the order when the list builds a row.
    order = ListOrder();
    List->SetCount(static_cast<int>(order.size()));
    for (std::size_t i = 0; i < List->Rows().size(); ++i) {
        // Empty entries are skipped; MakeRow sets such a row up when it is built.
        if (SceneObject* row = List->Rows()[i]) {
            row->GetComponent<UICharacterItem>()->Setup(order[i], CurrentUnitID);
        }
    }
    FillDetails();
}

// Reads the record afresh each time and holds no state of its own, so it has to run after every
// change to the weapon.
void UIPanelCharacters::FillDetails() {
    const auto& g = Progress::game();
    const ProgressWeapon* record = WeaponsManager::FindRecord(g, CurrentUnitID);
    const bool owned = record && record->IsBought;
    const int level = record ? record->Level() : 1;
    const Quality quality = WeaponsManager::GetQuality(CurrentUnitID);
    for (SceneObject* model : CharacterSkins) {
        model->SetActive(model->Name() == CurrentUnitID);
    }
    Marker->Set(static_cast<int>(quality));
    TextName->SetText(WeaponsManager::GetWeaponName(CurrentUnitID));
    TextLevel->SetText(LocalizationManager::Format("weapons.level", level == 0 ? 1 : level));
    ObjNotOwned->SetActive(!owned);
    // Equipped implies owned, so exactly one of the equip button, the equipped label and the not
    // available button is shown.
    const bool equipped = owned && g.CurrentWeaponID == CurrentUnitID;
    ButtonSelect->Object().SetActive(owned && !equipped);
    ObjEquipped->SetActive(equipped);
    ButtonNotAvailable->Object().SetActive(!owned);
    PanelPerks->Setup(CurrentUnitID);

    // While the record asks for duplicates, the coin upgrade gives way to the duplicates button;
    // the two are never shown together.
    const bool gated = record && record->NeedDuplicatesToUnlock;
    const bool belowMax = level < WeaponsManager::MaxLevel;
    ButtonUpgradeCoins->Object().SetActive(owned && belowMax && !gated);
    if (ButtonUpgradeCoins->Object().ActiveSelf()) {
        const std::int32_t price = WeaponsManager::GetUnitUpgradePrice(quality, level);
        ButtonUpgradeCoins->Set(std::to_string(price), CurrencyType::Premium, g.PremiumMoneyValue() >= price);
        // Always pressable: a short balance simply does nothing.
        ButtonUpgradeCoins->Button->Interactable = true;
    }
    ButtonUpgradeDuplicates->Object().SetActive(gated && belowMax);
    if (record && gated) {
        const std::int32_t price = WeaponsManager::GetDuplicatesPrice(level);
        // Shows spare copies against the price: 3 copies at a price of 5 read 3/5, and the button
        // stays disabled until the count reaches the price.
        TextDuplicates->SetText(std::to_string(record->Duplicates) + "/" + std::to_string(price));
        ButtonUpgradeDuplicates->Interactable = record->Duplicates >= price;
        DuplicatesMarker->Set(static_cast<int>(quality));
    }
}

void UIPanelCharacters::OnUnitClick(const std::string& id) {
    // The argument can be the pressed row's own ID, which Refresh may overwrite, so it is copied
    // first.
    CurrentUnitID = id;
    Refresh();
}

void UIPanelCharacters::OnButtonSelectClick() {
    // The character in the mine is redrawn only when the weapon was really equipped, and only if
    // the current scene has one.
    if (WeaponsManager::Equip(Progress::game(), CurrentUnitID)) {
        if (Skin* skin = Skin::Find()) {
            skin->Setup();
        }
    }
    Refresh();
}

// The result is not checked: Refresh shows whatever the record now holds, including a swap to the
// duplicates button if the new level asks for them.
void UIPanelCharacters::OnButtonUpgradeCoinsClick() {
    WeaponsManager::LevelUpWithGems(Progress::game(), CurrentUnitID);
    Refresh();
}

// After a successful unlock the record no longer asks for duplicates, and Refresh brings the coin
// upgrade back.
void UIPanelCharacters::OnButtonUpgradeDuplicatesClick() {
    WeaponsManager::UnlockWithDuplicates(Progress::game(), CurrentUnitID);
    Refresh();
}

// Serves both the portal button and the wide one shown for a weapon not owned. The panel does not
// open the portal itself but leaves the switch to its controller.
void UIPanelCharacters::OnButtonPortalsClick() {
    Controller->ShowPortal();
}
