#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine
class LazyList;
class PanelFrame;
class PriceButton;
class QualityMarker;
class UICharacterItem;
class UIPanelCharacterPerks;
class UIPanelWeapons;

// The weapon panel: the collection in its list order, and the details of one weapon with its perks, equipping,
// gem level-ups and the duplicate gates. Every rule is WeaponsManager's; the panel shows and forwards.
class UIPanelCharacters : public engine::Component {
public:
    static constexpr float RowHeight = 130.0f;

    std::string CurrentUnitID;
    UIPanelWeapons* Controller = nullptr;
    PanelFrame* Frame = nullptr;
    LazyList* List = nullptr;
    // One preview per weapon, named by weapon ID.
    std::vector<engine::SceneObject*> CharacterSkins;
    UIPanelCharacterPerks* PanelPerks = nullptr;
    QualityMarker* Marker = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::SceneObject* ObjNotOwned = nullptr;
    engine::SceneObject* ObjEquipped = nullptr;
    engine::Button* ButtonSelect = nullptr;
    PriceButton* ButtonUpgradeCoins = nullptr;
    engine::Button* ButtonUpgradeDuplicates = nullptr;
    engine::Text* TextDuplicates = nullptr;
    QualityMarker* DuplicatesMarker = nullptr;
    engine::Button* ButtonNotAvailable = nullptr;
    engine::Button* ButtonPortals = nullptr;

    static UIPanelCharacters& Build(engine::SceneObject& parent, UIPanelWeapons& controller);

    // The weapons in list order: owned first, each group by quality from Common up, catalogue order within.
    static std::vector<std::string> ListOrder();

    void OnUnitClick(const std::string& id);
    void OnButtonSelectClick();
    void OnButtonUpgradeCoinsClick();
    void OnButtonUpgradeDuplicatesClick();
    void OnButtonPortalsClick();
    // Lays out the list and fills the details.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    void FillDetails();
    std::vector<std::string> order;
    std::vector<std::uint64_t> tokens;
};
