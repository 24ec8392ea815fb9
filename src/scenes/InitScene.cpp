/*
 * Lays out a static start-up screen and sets two things going beside it: the InitController, whose
 * Start begins the wait that leads to the game scene, and the AnalyticsManager. The controller
 * hangs from the root rather than the canvas, apart from the pictures and texts.
 */
#include "scenes/InitScene.h"

#include "art/ArtLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "online/AnalyticsManager.h"
#include "scenes/InitController.h"
#include "common/kit/PanelKit.h"

void InitScene::Build(engine::SceneObject& root) {
    // The atlas is state of the World, not of the scene, so pictures made here are still there
    // when LevelScene::Build makes the same test and skips the work.
    if (root.GetWorld().State<engine::SpriteAtlas>().Count() == 0) {
        ArtLibrary::Generate();
    }
    engine::SceneObject& canvas = PanelKit::Fill(root, "Canvas");
    PanelKit::AddImage(canvas, "", engine::Color{0.10f, 0.08f, 0.07f, 1.0f});
    engine::SceneObject& title =
        PanelKit::Anchored(canvas, "TextTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -80.0f}, {900.0f, 160.0f});
    PanelKit::Number(title, "DEEPDIG", 120, engine::TextAlignment::MiddleCenter, KitStyle::GoldColor).Bold =
        true;
    engine::SceneObject& hero =
        PanelKit::Anchored(canvas, "Hero", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 140.0f}, {192.0f, 192.0f});
    PanelKit::AddImage(hero, "hero_1").RaycastTarget = false;
    engine::SceneObject& loading =
        PanelKit::Anchored(canvas, "TextLoading", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {900.0f, 80.0f});
    PanelKit::Number(loading, "Loading...", 40, engine::TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    root.CreateChild("InitController").AddComponent<InitController>();
    AnalyticsManager::Create();
}
