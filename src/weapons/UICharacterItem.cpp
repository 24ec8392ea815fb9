/*
 * Builds one row of the weapon list and fills it from the weapon table and the player's record.
 * Build creates the parts once with empty texts, and Setup then writes them all for a given
 * weapon, so the same row can later show another one. The row only displays: whoever builds it
 * attaches the click handler and reads ID to learn which weapon was pressed.
 */
#include "weapons/UICharacterItem.h"

#include "art/ArsenalArt.h"
#include "common/kit/PanelKit.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/WeaponsManager.h"

using engine::TextAlignment;

UICharacterItem& UICharacterItem::Build(engine::SceneObject& row) {
    auto& item = row.AddComponent<UICharacterItem>();
    item.Button = &PanelKit::AddButton(row, "button");
    const float h = row.GetTransform().SizeDelta.Y;
    // The marker is a square set 10 units in from the row's edges, so its size follows the row's
    // height: a row 100 high gets a marker of 80, and the texts start at 110.
    engine::SceneObject& marker = PanelKit::At(row, "ObjQuality", 10.0f, 10.0f, h - 20.0f, h - 20.0f);
    item.Marker = &PanelKit::AddQualityMarker(marker);
    engine::SceneObject& picture = PanelKit::Fill(marker, "Picture", 8.0f, 8.0f, 8.0f, 8.0f);
    item.Picture = &PanelKit::AddImage(picture, "");
    item.Picture->RaycastTarget = false;
    item.TextName = &PanelKit::Value(PanelKit::Fill(row, "TextName", h + 10.0f, 12.0f, 150.0f, h * 0.5f), "",
                                     KitStyle::LabelSize, TextAlignment::MiddleLeft);
    item.TextName->Bold = true;
    item.TextLevel = &PanelKit::Value(PanelKit::Fill(row, "TextLevel", h + 10.0f, h * 0.5f, 150.0f, 8.0f), "",
                                      KitStyle::SmallSize, TextAlignment::MiddleLeft, KitStyle::DimTextColor);
    // The badge takes the last 24 + 96 = 120 units on the right, inside the 150 that the name and
    // level leave free.
    engine::SceneObject& duplicates =
        PanelKit::Anchored(row, "ObjDuplicates", {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {96.0f, 64.0f});
    PanelKit::AddImage(duplicates, "button_green", engine::Color::White(), true).RaycastTarget = false;
    item.TextDuplicates = &PanelKit::Value(PanelKit::Fill(duplicates, "Text"), "", KitStyle::SmallSize);
    item.ObjDuplicates = &duplicates;
    engine::SceneObject& selected = PanelKit::Fill(row, "ObjSelected");
    PanelKit::AddImage(selected, "", engine::Color{1.0f, 0.84f, 0.3f, 0.22f}).RaycastTarget = false;
    item.ObjSelected = &selected;
    engine::SceneObject& locked = PanelKit::Fill(row, "ObjLocked");
    PanelKit::AddImage(locked, "", engine::Color{0.0f, 0.0f, 0.0f, 0.45f}).RaycastTarget = false;
    item.ObjLocked = &locked;
    return item;
}

void UICharacterItem::Setup(const std::string& id, const std::string& current) {
    ID = id;
    Tier = WeaponsManager::GetQuality(id);
    // A weapon the player never got may have no record; it then shows as locked at level 1.
    const ProgressWeapon* record = WeaponsManager::FindRecord(Progress::game(), id);
    const bool owned = record && record->IsBought;
    const int level = record ? record->Level() : 1;
    Marker->Set(static_cast<int>(Tier));
    Picture->SpriteName = ArsenalArt::WeaponSprite(id);
    TextName->SetText(WeaponsManager::GetWeaponName(id));
    TextLevel->SetText(LocalizationManager::Format("weapons.level", level < 1 ? 1 : level));
    ObjSelected->SetActive(id == current);
    ObjLocked->SetActive(!owned);
    // Spare copies are shown only below the last level. The record test comes first, because the
    // text below reads the count from it.
    const bool badge = record && record->Duplicates > 0 && level < WeaponsManager::MaxLevel;
    ObjDuplicates->SetActive(badge);
    if (badge) {
        TextDuplicates->SetText("x" + std::to_string(record->Duplicates));
    }
}
