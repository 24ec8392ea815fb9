/*
 * Puts the objects the lessons need under the canvas, hidden, and connects them to the tutorial
 * manager. TutorialFocus gets the shades it will later move, and TutorialManager gets the text
 * panel, its label and the focus. The manager is switched on last, because its start-up already
 * uses all three.
 */
#include "tutorial/TutorialBuilder.h"

#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/ProgressionManager.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialManager.h"

namespace {

using K = PanelKit;
using S = KitStyle;

constexpr engine::Color LockShade{0.0f, 0.0f, 0.0f, 0.5f};
constexpr engine::Color RingColor{1.0f, 0.86f, 0.25f, 1.0f};

} // namespace

void TutorialBuilder::Build(engine::SceneObject& canvas) {
    engine::SceneObject& lockObject = K::Fill(canvas, "ObjTutorialClickLock");
    auto& focus = lockObject.AddComponent<TutorialFocus>();
    const char* names[4] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
    for (int i = 0; i < 4; ++i) {
        // Size and place stay zero here; TutorialFocus sets both once the lock is in use. The
        // order of the names must match the order in which it fills Shades.
        engine::SceneObject& shade = K::At(lockObject, names[i], 0.0f, 0.0f, 0.0f, 0.0f);
        // Takes the presses that miss the control the lesson asks for.
        K::AddImage(shade, "", LockShade);
        focus.Shades[i] = &shade;
    }
    engine::SceneObject& ring = K::Fill(lockObject, "ObjTutorialHighlight");
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& side = K::At(ring, names[i], 0.0f, 0.0f, 0.0f, 0.0f);
        K::AddImage(side, "", RingColor).RaycastTarget = false;
        focus.Ring[i] = &side;
    }
    lockObject.SetActive(false);

    engine::SceneObject& text =
        K::Anchored(canvas, "ObjTutorialText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                    {980.0f, 260.0f});
    // The panel lies over the shades and may lie over controls, so it lets presses through.
    K::AddImage(text, "panel", engine::Color::White(), true).RaycastTarget = false;
    engine::Text& label = K::Value(K::Fill(text, "TextTutorial", 40.0f, 24.0f, 40.0f, 24.0f), "", S::LabelSize + 4);
    text.SetActive(false);

    // The gate wakes when the introduction is over, from the manager, not on its own.
    if (engine::SceneObject* gate = canvas.Find("ProgressionManager")) {
        if (auto* progression = gate->GetComponent<ProgressionManager>()) {
            progression->IsActive = false;
        }
    }
    engine::SceneObject& managerObject = canvas.CreateChild("TutorialManager");
    // The object is inactive while the component is added and filled, so OnEnable does not run
    // before the pointers are set. Switching it on below runs OnEnable, which hides the text and
    // releases the lock.
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<TutorialManager>();
    manager.ObjTutorialText = &text;
    manager.TextTutorial = &label;
    manager.ObjTutorialClickLock = &focus;
    managerObject.SetActive(true);
}
