#include "scenes/ScreenFitBuilder.h"

#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "hud/ButtonDisableChild.h"
#include "hud/CameraResolutionFixer.h"
#include "hud/CanvasIpad.h"
#include "hud/CanvasScaler.h"
#include "hud/ObjRotate.h"
#include "hud/OrthographicCamera.h"
#include "mining/Apgreid.h"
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
    DimPriceIcons(canvas);

    // The portal turns slowly; its glow behind the drawn cards turns the other way and breathes.
    Turn(canvas.Find("PanelWeapons/PanelPortal/Body/ObjPortal/Portal"), PortalTurn, 0.0f);
    Turn(canvas.Find("PanelWeapons/PanelPortal/Body/ObjCards/PortalGlow"), GlowTurn, GlowBreath);
}
