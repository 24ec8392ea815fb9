/*
 * Builds every character look, weapon and default pickaxe once as child objects, then changes the
 * look by switching which of them are active. Build must come first, since it fills the lists and
 * pointers the other methods walk. Setup reads the progress record and never writes it; it runs on
 * each enable and has to be called again after the equipped weapon or an active skin changes. Dig
 * only turns Hand, so whichever model is active in it swings along.
 */
#include "weapons/Skin.h"

#include <algorithm>
#include <array>
#include <string>

#include "art/ArsenalArt.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/SkinEvents.h"
#include "weapons/SkinsManager.h"
#include "weapons/WeaponsManager.h"

namespace {

constexpr float LookSize = 170.0f;
constexpr float WeaponSize = 96.0f;

// Runs one dig over several frames: DigSeconds up and DigSeconds back, 0.36 seconds in all. It
// reads its start angle from Hand, so Dig puts the hand at rest before starting it.
engine::Task Swing(Skin& skin) {
    const float start = skin.Hand->GetTransform().Rotation;
    float t = 0.0f;
    // Up to the swing's end, then back to rest over the same time.
    while (t < 1.0f) {
        // The cap at 1 makes the last step land exactly on the end angle, however long the frame
        // was. With a frame of 0.06 seconds t grows by a third, so the first step turns the hand
        // from 25 to about 41.7 degrees.
        t = std::min(1.0f, t + skin.GetWorld().Time().DeltaTime / Skin::DigSeconds);
        skin.Hand->GetTransform().Rotation = start + (Skin::SwingAngle - start) * t;
        co_await engine::NextFrame();
    }
    t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + skin.GetWorld().Time().DeltaTime / Skin::DigSeconds);
        skin.Hand->GetTransform().Rotation = Skin::SwingAngle + (Skin::RestAngle - Skin::SwingAngle) * t;
        co_await engine::NextFrame();
    }
}

// Matches by object name, so the names given in Build must stay equal to those Setup asks for. A
// name that matches nothing hides the whole list.
void ShowOnly(std::vector<engine::SceneObject*>& models, const std::string& name) {
    for (engine::SceneObject* model : models) {
        model->SetActive(model->Name() == name);
    }
}

} // namespace

// Skins in neither list use rig 1, so a new skin drawn for another rig has to be added to one of
// them.
int Skin::RigOf(int skin) {
    static constexpr std::array<int, 7> second{2, 4, 5, 12, 13, 19, -1};
    static constexpr std::array<int, 7> third{10, 11, 14, 15, 16, 17, 18};
    if (std::find(second.begin(), second.end(), skin) != second.end()) {
        return 2;
    }
    if (std::find(third.begin(), third.end(), skin) != third.end()) {
        return 3;
    }
    return 1;
}

Skin& Skin::Build(engine::SceneObject& character) {
    ArsenalArt::Ensure();
    // The rigs draw the character now.
    if (auto* image = character.GetComponent<engine::Image>()) {
        image->Color = engine::Color::Clear();
    }
    auto& skin = character.AddComponent<Skin>();
    const float w = character.GetTransform().SizeDelta.X;
    const float h = character.GetTransform().SizeDelta.Y;
    // Centres the square look across the character and rests it on the bottom edge: for an object
    // 200 wide and 240 high, left is 15 and top is 70.
    const float left = (w - LookSize) * 0.5f;
    const float top = h - LookSize;
    std::array<engine::SceneObject*, 3> rigs{};
    for (int r = 0; r < 3; ++r) {
        rigs[static_cast<std::size_t>(r)] =
            &PanelKit::At(character, "Avatar" + std::to_string(r + 1), left, top, LookSize, LookSize);
    }
    skin.Avatar1 = rigs[0];
    skin.Avatar2 = rigs[1];
    skin.Avatar3 = rigs[2];
    for (int i = 0; i < SkinsManager::CharacterCount; ++i) {
        // RigOf counts from 1 and the array from 0, hence the minus one.
        engine::SceneObject& rig = *rigs[static_cast<std::size_t>(RigOf(i) - 1)];
        engine::SceneObject& model = PanelKit::Fill(rig, "CharacterSkin_" + std::to_string(i));
        PanelKit::AddImage(model, ArsenalArt::CharacterSprite(i)).RaycastTarget = false;
        skin.CharacterSkins.push_back(&model);
    }
    // The grip sits in the right hand of the drawing (column 18, row 17 of 24).
    skin.Hand = &PanelKit::Anchored(character, "Hand", {0.0f, 0.0f}, {0.5f, 0.87f},
                                    {left + LookSize * 18.0f / 24.0f, top + LookSize * 17.0f / 24.0f},
                                    {WeaponSize, WeaponSize});
    skin.Hand->GetTransform().Rotation = RestAngle;
    for (const auto& weapon : WeaponsManager::Weapons()) {
        engine::SceneObject& model = PanelKit::Fill(*skin.Hand, weapon.ID);
        PanelKit::AddImage(model, ArsenalArt::WeaponSprite(weapon.ID)).RaycastTarget = false;
        skin.Weapons.push_back(&model);
    }
    engine::SceneObject& fallback = PanelKit::Fill(*skin.Hand, "WeaponDefault");
    PanelKit::AddImage(fallback, ArsenalArt::PickaxeSprite(0)).RaycastTarget = false;
    skin.WeaponsDefault.push_back(&fallback);
    return skin;
}

Skin* Skin::Find() {
    engine::SceneObject* o = engine::World::Current().Scenes().Find("SteveRigidbody");
    return o ? o->GetComponent<Skin>() : nullptr;
}

void Skin::Setup() {
    const auto& g = Progress::game();
    // A damaged record may name a skin that does not exist; the character still shows, in the first look.
    const int active = SkinsManager::Character(g.ActiveCharacterSkin) ? g.ActiveCharacterSkin : 0;
    ShowOnly(CharacterSkins, "CharacterSkin_" + std::to_string(active));
    const int rig = RigOf(active);
    for (engine::SceneObject* avatar : {Avatar1, Avatar2, Avatar3}) {
        if (avatar) {
            avatar->SetActive(avatar == (rig == 1 ? Avatar1 : (rig == 2 ? Avatar2 : Avatar3)));
        }
    }
    // An empty weapon ID leaves the equipped models hidden, and the loop below then shows the
    // default ones instead.
    ShowOnly(Weapons, g.CurrentWeaponID);
    for (engine::SceneObject* model : WeaponsDefault) {
        model->SetActive(g.CurrentWeaponID.empty());
        // Without a weapon the character digs with the pickaxe skin in use.
        if (auto* image = model->GetComponent<engine::Image>(); image && SkinsManager::Pickaxe(g.ActivePickaxeSkin)) {
            image->SpriteName = ArsenalArt::PickaxeSprite(g.ActivePickaxeSkin);
        }
    }
    // Raised last, so listeners that look at the character find the new models already switched.
    SkinEvents::Get().OnCharacterSkinChanged.Emit();
}

void Skin::Dig() {
    if (!Hand || !IsActiveAndEnabled()) {
        return;
    }
    // A quick second tap restarts the swing. Without the stop two coroutines would turn the same
    // hand, and without the reset the new one would start from a half-raised angle.
    StopCoroutine(swing);
    Hand->GetTransform().Rotation = RestAngle;
    swing = StartCoroutine(Swing(*this));
}

void Skin::OnEnable() {
    Setup();
}
