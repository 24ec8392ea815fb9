/*
 * Builds one card of a portal reveal and fills it with a drawn weapon. Build creates the parts
 * once with empty picture and name, and Setup can then be called again for each new draw. The
 * duplicate mark is switched separately, after Setup.
 */
#include "weapons/PortalCharacterItem.h"

#include <algorithm>

#include "art/ArsenalArt.h"
#include "common/kit/PanelKit.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "weapons/WeaponsManager.h"

PortalCharacterItem& PortalCharacterItem::Build(engine::SceneObject& parent, const std::string& name, float x, float y,
                                                float w, float h) {
    // Pivoted at the centre so the card grows and spins about its middle.
    engine::SceneObject& card =
        PanelKit::Anchored(parent, name, {0.0f, 0.0f}, {0.5f, 0.5f}, {x + w * 0.5f, y + h * 0.5f}, {w, h});
    auto& item = card.AddComponent<PortalCharacterItem>();
    // The same centre the card is anchored at: x 20 with width 200 gives 120.
    item.HomeX = x + w * 0.5f;
    item.HomeY = y + h * 0.5f;
    item.Marker = &PanelKit::AddQualityMarker(card, "button");
    item.Marker->Image->Type = engine::ImageType::Sliced;
    // The inset of 8 leaves a rim of the marker's image showing around the panel as the quality
    // colour.
    engine::SceneObject& inner = PanelKit::Fill(card, "Inner", 8.0f, 8.0f, 8.0f, 8.0f);
    PanelKit::AddImage(inner, "panel", engine::Color::White(), true).RaycastTarget = false;
    // The picture stays square, limited by the tighter side: a card of 200 by 260 gives min(172,
    // 150), so 150.
    const float side = std::min(w - 28.0f, h - 110.0f);
    engine::SceneObject& avatar =
        PanelKit::Anchored(card, "Avatar", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, {side, side});
    item.Avatar = &PanelKit::AddImage(avatar, "");
    item.Avatar->RaycastTarget = false;
    engine::SceneObject& text = PanelKit::Fill(card, "TextName", 10.0f, h - 100.0f, 10.0f, 12.0f);
    item.TextName = &PanelKit::Value(text, "", 28);
    item.TextName->Bold = true;
    engine::SceneObject& duplicate =
        PanelKit::Anchored(card, "ObjDuplicate", {1.0f, 0.0f}, {1.0f, 0.0f}, {-6.0f, 6.0f}, {70.0f, 50.0f});
    PanelKit::AddImage(duplicate, "button_green", engine::Color::White(), true).RaycastTarget = false;
    PanelKit::Label(PanelKit::Fill(duplicate, "Text"), "portal.duplicate", KitStyle::SmallSize).Bold = true;
    item.ObjDuplicate = &duplicate;
    duplicate.SetActive(false);
    return item;
}

void PortalCharacterItem::Setup(Quality quality, const std::string& id) {
    Tier = quality;
    ID = id;
    Avatar->SpriteName = ArsenalArt::WeaponSprite(id);
    TextName->SetText(WeaponsManager::GetWeaponName(id));
    Marker->Set(static_cast<int>(quality));
    // Clears the mark left by the card's previous use, so SetDuplicate(true) has to come after
    // Setup.
    SetDuplicate(false);
}

void PortalCharacterItem::SetDuplicate(bool on) {
    ObjDuplicate->SetActive(on);
}
