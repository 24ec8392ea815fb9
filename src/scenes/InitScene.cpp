#include "scenes/InitScene.h"

#include "art/ArtLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "online/AnalyticsManager.h"
#include "scenes/InitController.h"
#include "scenes/SceneWidgets.h"

void InitScene::Build(engine::SceneObject& root) {
    if (root.GetWorld().State<engine::SpriteAtlas>().Count() == 0) {
        ArtLibrary::Generate();
    }
    engine::SceneObject& canvas = SceneWidgets::Fill(root, "Canvas");
    SceneWidgets::AddImage(canvas, "", engine::Color{0.10f, 0.08f, 0.07f, 1.0f});
    engine::SceneObject& title =
        SceneWidgets::Anchored(canvas, "TextTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -80.0f}, {900.0f, 160.0f});
    SceneWidgets::AddText(title, "DEEPDIG", 120, engine::TextAlignment::MiddleCenter, SceneWidgets::GoldColor).Bold =
        true;
    engine::SceneObject& hero =
        SceneWidgets::Anchored(canvas, "Hero", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 140.0f}, {192.0f, 192.0f});
    SceneWidgets::AddImage(hero, "hero_1").RaycastTarget = false;
    engine::SceneObject& loading =
        SceneWidgets::Anchored(canvas, "TextLoading", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {900.0f, 80.0f});
    SceneWidgets::AddText(loading, "Loading...", 40, engine::TextAlignment::MiddleCenter, SceneWidgets::DimTextColor);
    root.CreateChild("InitController").AddComponent<InitController>();
    AnalyticsManager::Create();
}
