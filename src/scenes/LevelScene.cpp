/*
 * Assembles the whole game scene in one pass: fills the sprite atlas if it is empty, creates the
 * canvas switched off, and hands it to one builder after another. Later steps look up by name path
 * what earlier ones created, so builders come first, then Wire, then the screen fitting, and only
 * then is the canvas switched on. RegisterScenes ties both scene names to their Build functions,
 * which is how the load requested by InitController ends up here.
 */
#include "scenes/LevelScene.h"

#include "achievements/AchievementsPanelBuilder.h"
#include "achievements/MissionsManager.h"
#include "art/ArchaeologistArt.h"
#include "art/ArsenalArt.h"
#include "art/ArtLibrary.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/AudioManager.h"
#include "mining/GraphicsDataCollection.h"
#include "hud/ProgressionManager.h"
#include "hud/UI.h"
#include "mercenaries/MercenariesPanelBuilder.h"
#include "mining/Apgreid.h"
#include "mining/Game.h"
#include "mining/GameBuilder.h"
#include "mining/HeroPanelBuilder.h"
#include "mining/MineBuilder.h"
#include "mining/PanelUpgrades.h"
#include "mining/SkillsPanelBuilder.h"
#include "online/LeaderboardPanelBuilder.h"
#include "prestige/Prestige.h"
#include "prestige/PrestigePanelBuilder.h"
#include "rewards/DailyBonusPanelBuilder.h"
#include "rewards/DailyBonusRules.h"
#include "rewards/GiftsBuilder.h"
#include "rewards/OfflineEarningsBuilder.h"
#include "rewards/SeasonalEvents.h"
#include "rewards/SeasonalEventsBuilder.h"
#include "scenes/BottomBarBuilder.h"
#include "scenes/FeatureRules.h"
#include "scenes/HudBuilder.h"
#include "scenes/InitScene.h"
#include "scenes/ScreenFitBuilder.h"
#include "common/kit/PanelKit.h"
#include "scenes/SettingsPanelBuilder.h"
#include "shop/GemsPanelBuilder.h"
#include "shop/ShopPanelBuilder.h"
#include "tutorial/TutorialBuilder.h"
#include "weapons/Skin.h"
#include "weapons/UIPanelSkinsContainer.h"
#include "weapons/UIPanelWeapons.h"

namespace {

// Gives null both when the path leads nowhere and when the object lacks the component, so callers
// need a single test.
template <class T> T* ComponentAt(engine::SceneObject& canvas, const char* path) {
    engine::SceneObject* o = canvas.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

void SkillPictures(engine::SceneObject& canvas) {
    auto& graphics = canvas.CreateChild("GraphicsDataCollection").AddComponent<GraphicsDataCollection>();
    using S = SkillType;
    // A picture may serve several skills: ClickDamage and ActiveAutoClick both show icon_tap,
    // DamageX2 and ActiveBonusDPS both show icon_dps.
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
    graphics.AncientsTextures = ArchaeologistArt::Names();
}

// Joins components that different builders made and that could not know each other while being
// built. Objects are found by path from the canvas, so renaming or moving one in its builder means
// changing the path here too. Without a UI component the function returns at once and none of the
// links below are made.
void Wire(engine::SceneObject& canvas) {
    UI* ui = ComponentAt<UI>(canvas, "UI");
    if (!ui) {
        return;
    }
    // Set before the Prestige step further down, which passes this same pointer on.
    ui->Game = Game::Instance();
    if (engine::SceneObject* heroPanel = canvas.Find("PanelUpgrades")) {
        ui->ObjUpgrade = heroPanel;
        if (auto* panel = heroPanel->GetComponent<PanelUpgrades>()) {
            ui->Upgrades = panel->Upgrades;
        }
    }
    // These lookups are stored untested: a path that matches nothing leaves the UI field null.
    ui->ObjButtonInfoPrestigePoints = canvas.Find("BottomBar/ButtonPrestigeUpgrades/ObjButtonInfoPrestigePoints");
    ui->ObjMissionsNotification = canvas.Find("BottomBar/ButtonMercenaries/ObjMissionsNotification");
    ui->ObjUpgradePrestige = canvas.Find("PanelPrestigeUpgrades");
    // Button and price text both come from the one PriceButton, so the two UI fields are set
    // together or not at all.
    if (auto* reset = ComponentAt<PriceButton>(canvas, "PanelPrestigeUpgrades/Body/ButtonResetPrestigeUpgrades")) {
        ui->ButtonResetPrestigeUpgrades = reset->Button;
        ui->TextResetPrestigeUpgrades = reset->Price;
    }
    if (auto* prestige = ComponentAt<Prestige>(canvas, "PanelPrestige")) {
        prestige->Game = ui->Game;
    }
    // The multiplier selector lives in the hero panel while ProgressionManager sits directly under
    // the canvas, so the link has to wait until both exist.
    if (auto* gate = ComponentAt<ProgressionManager>(canvas, "ProgressionManager")) {
        gate->ObjUpgradesMultiplier = canvas.Find("PanelUpgrades/ObjUpgradesMultiplier");
    }
}

} // namespace

void LevelScene::Build(engine::SceneObject& root) {
    engine::World& world = root.GetWorld();
    // Coming from the Init scene the atlas is already filled and this is skipped; it matters when
    // Level is the first scene built in the World.
    if (world.State<engine::SpriteAtlas>().Count() == 0) {
        ArtLibrary::Generate();
    }
    engine::SceneObject& canvas = PanelKit::Fill(root, "Canvas");
    // Nothing under the canvas wakes before everything is built and wired.
    canvas.SetActive(false);

    // First, so that the rules are in place before anything that reads them wakes.
    canvas.CreateChild("FeatureRules").AddComponent<FeatureRules>();
    // Takes the root because the Game object stands beside the canvas, not under it. Wire reads
    // Game::Instance() later, so this has to run before it.
    GameBuilder::Build(root);
    MineBuilder::Build(canvas);
    HudBuilder::Build(canvas);
    // Eggs float over the mine, under every panel.
    SeasonalEventsBuilder::Build(canvas);
    HeroPanelBuilder::Build(canvas);
    SkillsPanelBuilder::Build(canvas);
    PrestigePanelBuilder::Build(canvas);
    BottomBarBuilder::Build(canvas);
    SettingsPanelBuilder::Build(canvas);
    LeaderboardPanelBuilder::Build(canvas);
    ShopPanelBuilder::Build(canvas);
    GemsPanelBuilder::Build(canvas);
    AchievementsPanelBuilder::Build(canvas);
    MercenariesPanelBuilder::Build(canvas);
    DailyBonusPanelBuilder::Build(canvas);
    SeasonalEventsBuilder::BuildPanels(canvas);
    GiftsBuilder::Build(canvas);
    ArsenalArt::Ensure();
    // The character is made by MineBuilder, so the mine must be built by now; if the path finds
    // nothing, the scene goes on without a Skin.
    if (engine::SceneObject* character = canvas.Find("Mine/SteveRigidbody")) {
        Skin::Build(*character);
    }
    UIPanelWeapons::Build(canvas);
    UIPanelSkinsContainer::Build(canvas);
    // The offer of gold for the time away sits over everything.
    OfflineEarningsBuilder::Build(canvas);
    SkillPictures(canvas);
    // Over every panel: the lessons' text and lock, then the question and the notice.
    TutorialBuilder::Build(canvas);
    PanelKit::BuildConfirmDialog(canvas);
    PanelKit::BuildMessageBox(canvas);
    Wire(canvas);
    // Last of the building steps because it searches the finished canvas: it walks all children to
    // dim price icons and adds components to panels found by path. Anything built after it would
    // miss that treatment.
    ScreenFitBuilder::Build(root, canvas);

    AudioManager::Ensure();
    canvas.SetActive(true);
}

// Has to run before InitController asks for its NextScene, "Level", which must stay equal to
// LevelScene::Name for the load to find this entry.
void LevelScene::RegisterScenes(engine::World& world) {
    world.Scenes().RegisterScene(InitScene::Name, &InitScene::Build);
    world.Scenes().RegisterScene(Name, &LevelScene::Build);
}
