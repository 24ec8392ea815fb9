/*
 * Builds and drives the panel on which the player tries to raise one pickaxe skin's level. Build
 * creates the controls and hands their pointers to the component; Setup then fills them from the
 * progress record for the skin in Index. A press goes to PickaxeForge::Try, which changes the
 * record, and the panel rereads that record instead of tracking the level itself. Update repeats
 * the button part once a second so the countdown moves and the button opens when the wait ends.
 */
#include "weapons/PanelUpgradePickaxe.h"

#include "art/ArsenalArt.h"
#include "common/kit/CountdownText.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/QualityMarker.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/PickaxeForge.h"
#include "weapons/SkinsManager.h"
#include "weapons/UIPanelSkinsPickaxes.h"

using engine::SceneObject;
using engine::TextAlignment;

namespace {

constexpr float BoxW = 940.0f;
constexpr float BoxH = 1120.0f;
constexpr float InnerW = BoxW - 2.0f * KitStyle::Margin;

// Runs as a coroutine on the panel and hides both banners, so it need not know which result was
// shown.
engine::Task HideResult(PanelUpgradePickaxe& forge) {
    co_await engine::WaitSeconds(PanelUpgradePickaxe::ResultSeconds);
    forge.ObjSuccess->SetActive(false);
    forge.ObjFail->SetActive(false);
}

// Both banners are built at the same spot, 640 down the body, so at most one may be active at a
// time. They start hidden and wait for a try.
SceneObject& Banner(SceneObject& body, const std::string& name, const std::string& key, engine::Color color) {
    SceneObject& o = PanelKit::At(body, name, 0.0f, 640.0f, InnerW, 90.0f);
    PanelKit::Label(o, key, KitStyle::TitleSize, TextAlignment::MiddleCenter, color).Bold = true;
    o.SetActive(false);
    return o;
}

} // namespace

PanelUpgradePickaxe& PanelUpgradePickaxe::Build(SceneObject& parent, UIPanelSkinsPickaxes& pickaxes) {
    PanelFrame& frame = PanelKit::Frame(parent, "PanelUpgradePickaxe", "forge.title", {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.0f, 0.0f}, {BoxW, BoxH});
    auto& forge = frame.Object().AddComponent<PanelUpgradePickaxe>();
    forge.Frame = &frame;
    forge.Pickaxes = &pickaxes;
    SceneObject& body = *frame.Body;
    SceneObject& picture =
        PanelKit::Anchored(body, "Picture", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {240.0f, 240.0f});
    forge.Picture = &PanelKit::AddImage(picture, "");
    forge.TextName = &PanelKit::Value(PanelKit::At(body, "TextName", 0.0f, 250.0f, InnerW, 64.0f), "", 44);
    forge.TextName->Bold = true;
    forge.TextLevel = &PanelKit::Value(PanelKit::At(body, "TextLevel", 0.0f, 314.0f, InnerW, 56.0f), "",
                                       KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::GoldColor);
    forge.TextChance =
        &PanelKit::Value(PanelKit::At(body, "TextChance", 0.0f, 370.0f, InnerW, 56.0f), "", KitStyle::LabelSize);
    // Shares the row at 370 with TextChance; Setup keeps exactly one of the two active.
    forge.ObjMaxx = &PanelKit::At(body, "ObjMaxx", 0.0f, 370.0f, InnerW, 56.0f);
    PanelKit::Label(*forge.ObjMaxx, "forge.max", KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::GoldColor)
        .Bold = true;
    forge.TextDescription = &PanelKit::Value(PanelKit::At(body, "TextDescription", 0.0f, 430.0f, InnerW, 130.0f), "",
                                             KitStyle::SmallSize, TextAlignment::UpperCenter);
    forge.ObjSuccess = &Banner(body, "ObjSuccess", "forge.success", QualityMarker::ColorOf(1));
    forge.ObjFail = &Banner(body, "ObjFail", "forge.fail", KitStyle::PriceShortColor);
    SceneObject& button = PanelKit::Anchored(body, "ButtonTryForge", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f},
                                             {InnerW, KitStyle::ButtonHeight + 16.0f});
    forge.ButtonTryForge = &PanelKit::AddButton(button, "button_green");
    forge.TextTry = &PanelKit::Value(PanelKit::Fill(button, "Text", 8.0f, 4.0f, 8.0f, 4.0f), "", KitStyle::LabelSize);
    forge.TextTry->Bold = true;
    return forge;
}

// Hiding the banners here keeps a result from an earlier showing off a reopened panel. Setup then
// rereads the level and the wait, which may have changed while the panel was disabled.
void PanelUpgradePickaxe::OnEnable() {
    token = ButtonTryForge->AddOnClick([this] { OnButtonTryForgeClick(); });
    ObjSuccess->SetActive(false);
    ObjFail->SetActive(false);
    Setup(Index);
}

// Removes the handler added by OnEnable; without this, each reopening would add another and one
// press would make several tries.
void PanelUpgradePickaxe::OnDisable() {
    ButtonTryForge->RemoveOnClick(token);
    token = 0;
}

void PanelUpgradePickaxe::Update() {
    refresh += GetWorld().Time().DeltaTime;
    // The label needs refreshing just once a second, which spares formatting the countdown on
    // every frame.
    if (refresh >= 1.0f) {
        refresh = 0.0f;
        RefreshButton();
    }
}

// Index is stored first because RefreshButton and the click handler read it later. An index
// without a skin returns early and leaves the displayed texts as they were.
void PanelUpgradePickaxe::Setup(int index) {
    Index = index;
    const SkinsManager::PickaxeSkin* skin = SkinsManager::Pickaxe(index);
    if (!skin) {
        return;
    }
    const int d = SkinsManager::PickaxeLevel(Progress::game(), index);
    Picture->SpriteName = ArsenalArt::PickaxeSprite(index);
    TextLevel->SetText(std::to_string(d) + "/" + std::to_string(PickaxeForge::MaxLevel));
    TextName->SetText(skin->Name);
    // Levels 0 to 4 keep the plain text colour although their tier is 0; from 5 on the tier
    // decides, so level 12 takes the colour of tier 2.
    TextName->Color = d <= 4 ? KitStyle::TextColor : QualityMarker::ColorOf(PickaxeForge::LevelTier(d));
    TextChance->SetText(PickaxeForge::ChanceText(d));
    TextChance->Object().SetActive(d < PickaxeForge::MaxLevel);
    ObjMaxx->SetActive(d >= PickaxeForge::MaxLevel);
    TextDescription->SetText(PickaxeForge::Description(index, d));
    RefreshButton();
}

// Rereads level and time on each call, so it is right both after a try and when the wait simply
// runs out. At the maximum the whole button is hidden, and the text set below is then not seen.
void PanelUpgradePickaxe::RefreshButton() {
    const auto& g = Progress::game();
    const engine::DateTime now = GetWorld().GetClock().Now();
    const bool max = SkinsManager::PickaxeLevel(g, Index) >= PickaxeForge::MaxLevel;
    const bool can = PickaxeForge::CanTry(g, Index, now);
    ButtonTryForge->Object().SetActive(!max);
    ButtonTryForge->Interactable = can;
    if (can) {
        TextTry->SetText(LocalizationManager::GetLocalizedElement("forge.try"));
    } else {
        TextTry->SetText(LocalizationManager::Format("forge.next_in",
                                                     CountdownText::FormatLeft(PickaxeForge::NextTryAt(g, now) - now)));
    }
}

void PanelUpgradePickaxe::OnButtonTryForgeClick() {
    auto& world = GetWorld();
    const auto result = PickaxeForge::Try(Progress::game(), Index, world.GetRandom().Gameplay, world.GetClock().Now());
    // A refused try changed nothing in the record, so the banners and their timer are left alone.
    if (result == PickaxeForge::TryResult::NotAllowed) {
        return;
    }
    ObjSuccess->SetActive(result == PickaxeForge::TryResult::Success);
    ObjFail->SetActive(result == PickaxeForge::TryResult::Fail);
    // Must follow Try, since it shows the new level and the newly started wait.
    Setup(Index);
    // A failed try leaves the level as it was, so the list behind needs refilling after a success
    // alone.
    if (result == PickaxeForge::TryResult::Success) {
        Pickaxes->Setup();
    }
    // Stops the previous timer first; otherwise it could hide the new banner before its full
    // second is over.
    StopCoroutine(hideResult);
    hideResult = StartCoroutine(HideResult(*this));
}
