/*
 * Builds the bottom feature bar in one pass over a table: each row becomes an icon button in a
 * six-column grid, an entry pairing the button with its panel's name and, for the names tested in
 * the loop, a pointer in the progression gate. The gate and the switcher keep raw pointers to
 * objects that live in the canvas tree. The canvas must already hold the HUD, because the settings
 * button made there is looked up by path and joins the same switcher.
 */
#include "scenes/BottomBarBuilder.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/ButtonDisableChild.h"
#include "hud/GridPacker.h"
#include "hud/PanelSwitcher.h"
#include "hud/ProgressionManager.h"
#include "common/kit/PanelKit.h"

namespace {

using W = PanelKit;

struct Feature {
    const char* Name;
    const char* Icon;
    const char* LabelKey;
    const char* Panel; // opened by the button; empty while the feature has no panel of its own
};

// The order is the place on the bar: entries 0 to 5 fill the first row, 6 to 11 the second. Build
// matches the names again as plain strings, so a button renamed here and not there still appears,
// but the gate is not given its pointer. ButtonUpgrades and ButtonLeaderboard have no branch there
// and are not handed to the gate.
constexpr Feature Features[] = {
    {"ButtonUpgrades", "icon_upgrades", "bar.heroes", "PanelUpgrades"},
    {"ButtonSkills", "icon_active", "bar.skills", "PanelActiveSkills"},
    {"ButtonBoosters", "icon_boosters", "bar.boosts", "PanelBoosters"},
    {"ButtonPrestigeUpgrades", "icon_archaeologists", "bar.archaeologists", "PanelPrestigeUpgrades"},
    {"ButtonDoPrestige", "icon_prestige", "bar.evacuate", "PanelPrestige"},
    {"ButtonSkins", "icon_skins", "bar.skins", "PanelSkins"},
    {"ButtonWeapons", "icon_weapons", "bar.weapons", "PanelWeapons"},
    {"ButtonMercenaries", "icon_mercenaries", "bar.mercenaries", "PanelMercenaries"},
    {"ButtonAchievements", "icon_achievements", "bar.achievements", "PanelAchievements"},
    {"ButtonShop", "icon_shop", "bar.shop", "PanelShop"},
    {"ButtonGemsUsage", "icon_gem", "bar.gems", "PanelGemsUsage"},
    {"ButtonLeaderboard", "icon_leaderboard", "bar.leaderboard", "PanelLeaderboard"},
};

// A red dot: something new waits behind the button.
engine::SceneObject& Mark(engine::SceneObject& parent, const std::string& name) {
    // Presses on the dot must reach the button under it, so its image is no raycast target.
    engine::SceneObject& mark = W::Anchored(parent, name, {1.0f, 0.0f}, {1.0f, 0.0f}, {-4.0f, 4.0f}, {30.0f, 30.0f});
    W::AddImage(mark, "", engine::Color{0.9f, 0.15f, 0.12f, 1.0f}).RaycastTarget = false;
    mark.SetActive(false);
    return mark;
}

// A question mark: the button has something to explain to a new player.
engine::SceneObject& InfoMark(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& mark = W::Anchored(parent, name, {1.0f, 0.0f}, {1.0f, 0.0f}, {-2.0f, 2.0f}, {36.0f, 36.0f});
    W::AddImage(mark, "", engine::Color{0.20f, 0.45f, 0.80f, 1.0f}).RaycastTarget = false;
    W::Number(W::Fill(mark, "Text"), "?", 28).Bold = true;
    mark.SetActive(false);
    return mark;
}

} // namespace

void BottomBarBuilder::Build(engine::SceneObject& canvas) {
    engine::SceneObject& bar = canvas.CreateChild("BottomBar");
    {
        // Both anchors lie on the bottom edge, since y grows downwards here, and span its full
        // width, so SizeDelta adds no width and sets the height alone.
        auto& t = bar.GetTransform();
        t.AnchorMin = {0.0f, 1.0f};
        t.AnchorMax = {1.0f, 1.0f};
        t.Pivot = {0.5f, 1.0f};
        t.SizeDelta = {0.0f, Height};
    }
    W::AddImage(bar, "panel", engine::Color::White(), true);
    // The gate has an object of its own: hiding the bar (a lesson does) must not stop it.
    auto& gate = canvas.CreateChild("ProgressionManager").AddComponent<ProgressionManager>();
    auto& packer = bar.AddComponent<GridPacker>();
    packer.Columns = Columns;
    auto& switcher = bar.AddComponent<PanelSwitcher>();
    switcher.Canvas = &canvas;

    constexpr float gap = 8.0f;
    // 1080 less seven gaps of 8 leaves 1024, so each of the six cells is about 170.67 wide. The
    // last one starts at 8 + 5 * 178.67 = 901.33 and ends at 1072, one gap from the edge.
    const float width = (1080.0f - gap * (Columns + 1)) / Columns;
    packer.CellWidth = width;
    packer.CellHeight = KitStyle::ButtonHeight;
    packer.Gap = gap;
    int index = 0;
    for (const Feature& f : Features) {
        // Entry 7, ButtonMercenaries, lands in row 1, column 1.
        const int row = index / Columns;
        const int col = index % Columns;
        ++index;
        engine::SceneObject& o = W::At(bar, f.Name, gap + col * (width + gap), 4.0f + row * (KitStyle::ButtonHeight + 4.0f),
                                       width, KitStyle::ButtonHeight);
        engine::Button& button = W::AddIconButton(o, f.Icon, f.LabelKey);
        auto& dim = o.AddComponent<ButtonDisableChild>();
        dim.Reference = &button;
        // Relies on AddIconButton having made a child named Icon that carries an Image: the result
        // of Find is used at once.
        dim.Target = o.Find("Icon")->GetComponent<engine::Image>();
        switcher.Entries.push_back(PanelSwitcher::Entry{&button, f.Panel});
        const std::string name = f.Name;
        if (name == "ButtonDoPrestige") {
            gate.ButtonDoPrestige = &button;
        } else if (name == "ButtonSkins") {
            gate.ButtonSkins = &button;
        } else if (name == "ButtonPrestigeUpgrades") {
            gate.ButtonPrestigeUpgrades = &button;
            InfoMark(o, "ObjButtonInfoPrestigePoints");
        } else if (name == "ButtonSkills") {
            gate.ButtonSkills = &button;
        } else if (name == "ButtonBoosters") {
            gate.ButtonBoosters = &button;
        } else if (name == "ButtonAchievements") {
            gate.ButtonAchievements = &button;
            gate.ObjTutorialNotification = &Mark(o, "ObjTutorialNotification");
        } else if (name == "ButtonShop") {
            gate.ButtonShop = &button;
        } else if (name == "ButtonGemsUsage") {
            gate.ButtonGemsUsage = &button;
        } else if (name == "ButtonWeapons") {
            gate.ButtonWeapons = &button;
        } else if (name == "ButtonMercenaries") {
            gate.ButtonMercenaries = &button;
            Mark(o, "ObjMissionsNotification");
        }
    }
    // The settings button sits in the top bar; its panel is switched like the others.
    if (engine::SceneObject* settings = canvas.Find("HUD/ButtonSettings")) {
        // Without a HUD built first the lookup finds nothing and the settings panel gets no entry,
        // with no error.
        switcher.Entries.push_back(PanelSwitcher::Entry{settings->GetComponent<engine::Button>(), "PanelSettings"});
    }
    // These two hang on the canvas and not in the bar, so hiding the bar leaves them alone. The
    // second sits 16 below the first: 640 + 120 + 16 = 776.
    engine::SceneObject& newYear = W::At(canvas, "ObjButtonNewYearPanel", 24.0f, 640.0f, 120.0f, 120.0f);
    W::AddButton(newYear, "button");
    W::AddImage(W::Fill(newYear, "Icon", 16.0f, 16.0f, 16.0f, 16.0f), "icon_gift").RaycastTarget = false;
    newYear.SetActive(false);
    gate.ObjButtonNewYearPanel = &newYear;
    engine::SceneObject& easter = W::At(canvas, "ObjInfoEaster", 24.0f, 776.0f, 120.0f, 120.0f);
    W::AddButton(easter, "button");
    easter.SetActive(false);
    gate.ObjInfoEaster = &easter;
}
