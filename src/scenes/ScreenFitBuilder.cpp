#include "scenes/ScreenFitBuilder.h"

#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenInfo.h"
#include "hud/AspectRatioScaleFixer.h"
#include "hud/ButtonDisableChild.h"
#include "hud/CameraResolutionFixer.h"
#include "hud/CanvasIpad.h"
#include "hud/CanvasScaler.h"
#include "hud/ObjRotate.h"
#include "hud/OrthographicCamera.h"
#include "mining/Apgreid.h"
#include "mining/HeroPanelBuilder.h"
#include "mining/PanelUpgrades.h"

namespace {

void Dim(engine::Button* button, engine::Image* picture) {
    if (!button || !picture) {
        return;
    }
    auto& dim = button->Object().AddComponent<ButtonDisableChild>();
    dim.Reference = button;
    dim.Target = picture;
}

engine::Image* ImageAt(engine::SceneObject& from, const char* path) {
    engine::SceneObject* o = from.Find(path);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

// A price's currency icon lies on its button, whose own tint leaves the icon bright.
void DimPriceIcons(engine::SceneObject& o) {
    if (auto* price = o.GetComponent<PriceButton>()) {
        Dim(price->Button, price->Icon);
    }
    for (const auto& child : o.Children()) {
        DimPriceIcons(*child);
    }
}

void Turn(engine::SceneObject* o, float speed, float breath) {
    if (!o) {
        return;
    }
    auto& turn = o->AddComponent<ObjRotate>();
    turn.RotateSpeed = speed;
    turn.AlphaSpeed = breath;
    if (breath != 0.0f) {
        turn.Group = &o->AddComponent<engine::CanvasGroup>();
        turn.Group->BlocksRaycasts = false;
    }
}

// On a tablet the hero list's buy-mode selector moves up into the title's place, a little narrower so that it
// clears the close button. The row is squeezed, not its buttons, whose scale is their press feedback's; the
// labels keep their size, which follows the height.
void FitHeroSelector(engine::SceneObject& selector) {
    using H = HeroPanelBuilder;
    auto& place = selector.AddComponent<AspectRatioScaleFixer>();
    place.NeedChangeAnchoredPosition = true;
    place.AnchoredPositionNormal = place.AnchoredPositionIPhoneX = {20.0f, H::SelectorTop};
    place.AnchoredPositionIPad = {20.0f, H::TabletSelectorTop};
    place.NeedChangeSize = true;
    place.RectSizeIPad = {H::TabletSelectorSqueeze, 1.0f, 1.0f};
}

// The portal's draws and its card reveal are laid out for a phone's height; on a tablet the body shrinks to fit,
// from its top and centred across.
void FitPortal(engine::SceneObject& body) {
    const engine::Vector2 at = body.GetTransform().AnchoredPosition;
    const float width = engine::ScreenInfo::ReferenceWidth - 60.0f - 2.0f * at.X;
    auto& fit = body.AddComponent<AspectRatioScaleFixer>();
    constexpr float s = ScreenFitBuilder::TabletPortalScale;
    fit.NeedChangeSize = true;
    fit.RectSizeIPad = {s, s, 1.0f};
    fit.NeedChangeAnchoredPosition = true;
    fit.AnchoredPositionNormal = fit.AnchoredPositionIPhoneX = at;
    fit.AnchoredPositionIPad = {at.X + width * (1.0f - s) * 0.5f, at.Y};
}

} // namespace

void ScreenFitBuilder::Build(engine::SceneObject& root, engine::SceneObject& canvas) {
    engine::SceneObject& cameraObject = root.CreateChild("Main Camera");
    auto& camera = cameraObject.AddComponent<OrthographicCamera>();
    cameraObject.AddComponent<CameraResolutionFixer>().Camera = &camera;

    auto& scaler = canvas.AddComponent<CanvasScaler>();
    canvas.AddComponent<CanvasIpad>().Scaler = &scaler;

    engine::SceneObject* heroes = canvas.Find("PanelUpgrades");
    if (auto* panel = heroes ? heroes->GetComponent<PanelUpgrades>() : nullptr) {
        for (Apgreid* row : panel->Upgrades) {
            // The coin of the price sits on the row, beside the button's texts.
            Dim(row->ButtonUpgrade, ImageAt(row->Object(), "IconGold"));
            Dim(row->ButtonSkills, ImageAt(row->Object(), "ButtonSkills/Icon"));
        }
    }
    if (engine::SceneObject* selector = canvas.Find("PanelUpgrades/ObjUpgradesMultiplier")) {
        FitHeroSelector(*selector);
    }
    DimPriceIcons(canvas);

    if (engine::SceneObject* portal = canvas.Find("PanelWeapons/PanelPortal/Body")) {
        FitPortal(*portal);
    }
    // The portal turns slowly; its glow behind the drawn cards turns the other way and breathes.
    Turn(canvas.Find("PanelWeapons/PanelPortal/Body/ObjPortal/Portal"), PortalTurn, 0.0f);
    Turn(canvas.Find("PanelWeapons/PanelPortal/Body/ObjCards/PortalGlow"), GlowTurn, GlowBreath);
}
