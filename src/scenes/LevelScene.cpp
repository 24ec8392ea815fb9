#include "scenes/LevelScene.h"

#include "art/ArsenalArt.h"
#include "art/ArtLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/AudioManager.h"
#include "mining/GraphicsDataCollection.h"
#include "hud/ProgressionManager.h"
#include "hud/UI.h"
#include "mining/Apgreid.h"
#include "mining/Game.h"
#include "mining/GameBuilder.h"
#include "mining/HeroPanelBuilder.h"
#include "mining/MineBuilder.h"
#include "mining/PanelUpgrades.h"
#include "mining/SkillsPanelBuilder.h"
#include "online/LeaderboardPanelBuilder.h"
#include "scenes/BottomBarBuilder.h"
#include "scenes/HudBuilder.h"
#include "scenes/InitScene.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsPanelBuilder.h"
#include "weapons/Skin.h"
#include "weapons/UIPanelSkinsContainer.h"
#include "weapons/UIPanelWeapons.h"

namespace {

template <class T> T* ComponentAt(engine::SceneObject& canvas, const char* path) {
    engine::SceneObject* o = canvas.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

void SkillPictures(engine::SceneObject& canvas) {
    auto& graphics = canvas.CreateChild("GraphicsDataCollection").AddComponent<GraphicsDataCollection>();
    using S = SkillType;
    graphics.SkillSets = {{S::DamageX2, "icon_dps"},
                          {S::DPS, "icon_upgrades"},
                          {S::Gold, "icon_gold"},
                          {S::ClickDamage, "icon_tap"},
                          {S::Skill, "icon_skills"},
                          {S::CritChanceClick, "icon_active"},
                          {S::CritMultiplierClick, "icon_weapons"},
                          {S::ActiveAutoClick, "icon_tap"},
                          {S::ActiveBonusDPS, "icon_dps"},
                          {S::ActiveBonusGold, "icon_gold"},
                          {S::ActiveBonusTapCritChance, "icon_active"},
                          {S::ActiveBonusTapDamage, "icon_weapons"},
                          {S::ActiveMinusBlockHP, "icon_crack"}};
    graphics.AncientsTextures = {"icon_archaeologists"};
}

void Wire(engine::SceneObject& canvas) {
    UI* ui = ComponentAt<UI>(canvas, "UI");
    if (!ui) {
        return;
    }
    ui->Game = Game::Instance();
    if (engine::SceneObject* heroPanel = canvas.Find("PanelUpgrades")) {
        ui->ObjUpgrade = heroPanel;
        if (auto* panel = heroPanel->GetComponent<PanelUpgrades>()) {
            ui->Upgrades = panel->Upgrades;
        }
    }
    ui->ObjButtonInfoPrestigePoints = canvas.Find("BottomBar/ButtonPrestigeUpgrades/ObjButtonInfoPrestigePoints");
    ui->ObjMissionsNotification = canvas.Find("BottomBar/ButtonMercenaries/ObjMissionsNotification");
    if (auto* gate = ComponentAt<ProgressionManager>(canvas, "ProgressionManager")) {
        gate->ObjUpgradesMultiplier = canvas.Find("PanelUpgrades/ObjUpgradesMultiplier");
    }
}

} // namespace

void LevelScene::Build(engine::SceneObject& root) {
    engine::World& world = root.GetWorld();
    if (world.State<engine::SpriteAtlas>().Count() == 0) {
        ArtLibrary::Generate();
    }
    engine::SceneObject& canvas = SceneWidgets::Fill(root, "Canvas");
    // Nothing under the canvas wakes before everything is built and wired.
    canvas.SetActive(false);

    GameBuilder::Build(root);
    MineBuilder::Build(canvas);
    HudBuilder::Build(canvas);
    HeroPanelBuilder::Build(canvas);
    SkillsPanelBuilder::Build(canvas);
    BottomBarBuilder::Build(canvas);
    SettingsPanelBuilder::Build(canvas);
    LeaderboardPanelBuilder::Build(canvas);
    ArsenalArt::Ensure();
    if (engine::SceneObject* character = canvas.Find("Mine/SteveRigidbody")) {
        Skin::Build(*character);
    }
    UIPanelWeapons::Build(canvas);
    UIPanelSkinsContainer::Build(canvas);
    SkillPictures(canvas);
    Wire(canvas);

    AudioManager::Ensure();
    canvas.SetActive(true);
}

void LevelScene::RegisterScenes(engine::World& world) {
    world.Scenes().RegisterScene(InitScene::Name, &InitScene::Build);
    world.Scenes().RegisterScene(Name, &LevelScene::Build);
}
