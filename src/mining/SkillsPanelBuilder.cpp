#include "mining/SkillsPanelBuilder.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Place.h"
#include "engine/ui/Text.h"
#include "mining/Booster.h"
#include "mining/BoosterType.h"
#include "mining/PanelActiveSkills.h"
#include "mining/PanelBoosters.h"
#include "mining/SkillsManager.h"
#include "mining/UIActiveSkillItem.h"
#include "mining/UIPanelHeroSkillItem.h"
#include "mining/UIPanelHeroSkills.h"
#include "scenes/SceneWidgets.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextAlignment;
using engine::Vector2;

constexpr Color PanelTint{0.20f, 0.17f, 0.15f, 0.97f};
constexpr Color RowTint{0.30f, 0.26f, 0.22f, 1.0f};
constexpr Color LockTint{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color MutedText{0.85f, 0.80f, 0.70f, 1.0f};
constexpr Color ActiveTint{1.0f, 0.85f, 0.25f, 1.0f};

constexpr float HeaderHeight = 220.0f;
constexpr float RowHeight = 215.0f;
constexpr float RowSpacing = 10.0f;
constexpr float RowSide = 20.0f;

engine::Image& AddImage(SceneObject& obj, const std::string& sprite, Color color = Color::White()) {
    auto& image = obj.AddComponent<engine::Image>();
    image.SpriteName = sprite;
    image.Color = color;
    image.PreserveAspect = true;
    return image;
}

engine::Image& AddPanelImage(SceneObject& obj, const std::string& sprite, Color color) {
    auto& image = obj.AddComponent<engine::Image>();
    image.SpriteName = sprite;
    image.Type = engine::ImageType::Sliced;
    image.Color = color;
    return image;
}

engine::Text& AddText(SceneObject& obj, const std::string& content, int size, TextAlignment alignment,
                      Color color = Color::White()) {
    auto& text = obj.AddComponent<engine::Text>();
    text.SetText(content);
    text.SetFontSize(size);
    text.Alignment = alignment;
    text.Color = color;
    return text;
}

engine::Text& MakeText(SceneObject& parent, const std::string& name, const std::string& content, int size,
                       TextAlignment alignment, Color color = Color::White()) {
    return AddText(parent.CreateChild(name), content, size, alignment, color);
}

engine::Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& sprite) {
    SceneObject& obj = parent.CreateChild(name);
    auto& image = obj.AddComponent<engine::Image>();
    image.SpriteName = sprite;
    image.Type = engine::ImageType::Sliced;
    auto& button = obj.AddComponent<engine::Button>();
    button.TargetGraphic = &image;
    return button;
}

engine::Button& MakeCloseButton(SceneObject& panel) {
    engine::Button& close = MakeButton(panel, "ButtonClose", "button");
    engine::Place::TopRight(close.Object(), 15.0f, 15.0f, 110.0f, 110.0f);
    SceneObject& label = close.Object().CreateChild("TextClose");
    engine::Place::Stretch(label, 0, 0, 0, 0);
    AddText(label, "X", 48, TextAlignment::MiddleCenter).Bold = true;
    return close;
}

// A hidden panel under the canvas with its background and title.
SceneObject& MakePanel(SceneObject& canvas, const std::string& name, const std::string& title) {
    SceneObject& panel = canvas.CreateChild(name);
    panel.SetActive(false);
    SceneWidgets::PlaceFeaturePanel(panel);
    AddPanelImage(panel, "panel", PanelTint);
    if (!title.empty()) {
        engine::Text& text = MakeText(panel, "TextTitle", title, 56, TextAlignment::MiddleCenter);
        text.Bold = true;
        engine::Place::Band(text.Object(), 25.0f, 90.0f, 140.0f);
    }
    return panel;
}

SceneObject& MakeListRow(SceneObject& panel, const std::string& name, int index, float top) {
    SceneObject& row = panel.CreateChild(name);
    engine::Place::Band(row, top + static_cast<float>(index) * (RowHeight + RowSpacing), RowHeight, RowSide);
    AddPanelImage(row, "panel", RowTint);
    return row;
}

// A dark cover with a lock and a line of text; hidden until the entry sets it up.
SceneObject& MakeLockMark(SceneObject& parent, const std::string& name, const std::string& label) {
    SceneObject& mark = parent.CreateChild(name);
    mark.SetActive(false);
    AddPanelImage(mark, "button_disabled", Color::White());
    SceneObject& lock = mark.CreateChild("IconLock");
    engine::Place::TopLeft(lock, 10.0f, 20.0f, 70.0f, 90.0f);
    AddImage(lock, "icon_lock");
    engine::Text& text = MakeText(mark, "TextLock", label, 28, TextAlignment::MiddleCenter, MutedText);
    engine::Place::Stretch(text.Object(), 80.0f, 0.0f, 5.0f, 0.0f);
    return mark;
}

void BuildHeroSkillItem(UIPanelHeroSkills& panel, SceneObject& panelObj, int slot) {
    SceneObject& row = MakeListRow(panelObj, "UIPanelHeroSkillItem_" + std::to_string(slot + 1), slot, HeaderHeight);
    row.SetActive(false);
    auto& item = row.AddComponent<UIPanelHeroSkillItem>();
    item.Panel = &panel;

    SceneObject& icon = row.CreateChild("Icon");
    engine::Place::TopLeft(icon, 15.0f, 27.0f, 160.0f, 160.0f);
    item.Icon = &AddImage(icon, "");

    item.TextName = &MakeText(row, "TextName", "", 36, TextAlignment::UpperLeft);
    item.TextName->Bold = true;
    engine::Place::TopLeft(item.TextName->Object(), 195.0f, 12.0f, 520.0f, 50.0f);
    item.TextDescription = &MakeText(row, "TextDescription", "", 28, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(item.TextDescription->Object(), 195.0f, 66.0f, 520.0f, 96.0f);
    item.TextUnlockLevel = &MakeText(row, "TextUnlockLevel", "", 28, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(item.TextUnlockLevel->Object(), 195.0f, 165.0f, 520.0f, 40.0f);

    item.ButtonBuy = &MakeButton(row, "ButtonBuy", "button_green");
    engine::Place::TopRight(item.ButtonBuy->Object(), 15.0f, 42.0f, 240.0f, 130.0f);
    SceneObject& coin = item.ButtonBuy->Object().CreateChild("IconGold");
    engine::Place::TopLeft(coin, 12.0f, 37.0f, 56.0f, 56.0f);
    AddImage(coin, "icon_gold");
    item.TextPrice = &MakeText(item.ButtonBuy->Object(), "TextPrice", "", 36, TextAlignment::MiddleCenter);
    item.TextPrice->Bold = true;
    engine::Place::Stretch(item.TextPrice->Object(), 70.0f, 0.0f, 8.0f, 0.0f);

    item.ObjLockedByLevel = &MakeLockMark(row, "ObjLockedByLevel", "Hero level too low");
    engine::Place::TopRight(*item.ObjLockedByLevel, 15.0f, 42.0f, 240.0f, 130.0f);
    item.ObjLockedByPrevious = &MakeLockMark(row, "ObjLockedByPrevious", "Learn the skill above first");
    engine::Place::TopRight(*item.ObjLockedByPrevious, 15.0f, 42.0f, 240.0f, 130.0f);

    panel.Items[static_cast<std::size_t>(slot)] = &item;
    row.SetActive(true);
}

UIPanelHeroSkills& BuildHeroSkills(SceneObject& canvas) {
    SceneObject& obj = MakePanel(canvas, "UIPanelHeroSkills", "");
    auto& panel = obj.AddComponent<UIPanelHeroSkills>();

    panel.TextName = &MakeText(obj, "TextName", "", 52, TextAlignment::MiddleCenter);
    panel.TextName->Bold = true;
    engine::Place::Band(panel.TextName->Object(), 20.0f, 70.0f, 140.0f);
    panel.TextLevel = &MakeText(obj, "TextLevel", "", 36, TextAlignment::MiddleCenter, MutedText);
    engine::Place::Band(panel.TextLevel->Object(), 95.0f, 50.0f, 140.0f);
    panel.TextDamage = &MakeText(obj, "TextDamage", "", 36, TextAlignment::MiddleCenter, ActiveTint);
    engine::Place::Band(panel.TextDamage->Object(), 150.0f, 50.0f, 140.0f);
    panel.ButtonClose = &MakeCloseButton(obj);

    for (int slot = 0; slot < SkillsManager::SkillSlots; ++slot) {
        BuildHeroSkillItem(panel, obj, slot);
    }
    return panel;
}

void BuildActiveSkillItem(PanelActiveSkills& panel, SceneObject& panelObj, int number) {
    SceneObject& row = MakeListRow(panelObj, "UIActiveSkillItem_" + std::to_string(number), number - 1, 140.0f);
    // Filled in before the item is enabled, so that its first set-up sees every reference.
    row.SetActive(false);
    auto& item = row.AddComponent<UIActiveSkillItem>();
    item.Skill = SkillsManager::ActiveSkillType(number);

    item.ObjActive = &row.CreateChild("ObjActive");
    engine::Place::TopLeft(*item.ObjActive, 5.0f, 17.0f, 180.0f, 180.0f);
    AddPanelImage(*item.ObjActive, "button", ActiveTint);
    item.ObjActive->SetActive(false);

    SceneObject& icon1 = row.CreateChild("Icon1");
    engine::Place::TopLeft(icon1, 15.0f, 27.0f, 160.0f, 160.0f);
    item.Icon1 = &AddImage(icon1, "");

    item.TextName = &MakeText(row, "TextName", "", 36, TextAlignment::UpperLeft);
    item.TextName->Bold = true;
    engine::Place::TopLeft(item.TextName->Object(), 195.0f, 12.0f, 540.0f, 50.0f);
    item.TextDescription = &MakeText(row, "TextDescription", "", 28, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(item.TextDescription->Object(), 195.0f, 66.0f, 540.0f, 96.0f);
    item.TextCooldown = &MakeText(row, "TextCooldown", "", 30, TextAlignment::UpperLeft, ActiveTint);
    engine::Place::TopLeft(item.TextCooldown->Object(), 195.0f, 163.0f, 540.0f, 44.0f);
    item.TextCooldown->Object().SetActive(false);

    item.ButtonActivate = &MakeButton(row, "ButtonActivate", "button_green");
    engine::Place::TopRight(item.ButtonActivate->Object(), 15.0f, 27.0f, 200.0f, 160.0f);
    SceneObject& icon2 = item.ButtonActivate->Object().CreateChild("Icon2");
    engine::Place::Stretch(icon2, 30.0f, 10.0f, 30.0f, 10.0f);
    item.Icon2 = &AddImage(icon2, "");
    SceneObject& fill = item.ButtonActivate->Object().CreateChild("FillActive");
    engine::Place::Stretch(fill, 0.0f, 0.0f, 0.0f, 0.0f);
    item.FillActive = &fill.AddComponent<engine::Image>();
    item.FillActive->SpriteName = "bar_fill";
    item.FillActive->Type = engine::ImageType::Filled;
    item.FillActive->Method = engine::FillMethod::Radial360;
    item.FillActive->Color = Color{1.0f, 1.0f, 1.0f, 0.35f};
    item.FillActive->RaycastTarget = false;

    // A dark cover over the whole row, the lock on the picture and the hint on the time line.
    item.ObjLocked = &row.CreateChild("ObjLocked");
    item.ObjLocked->SetActive(false);
    engine::Place::Stretch(*item.ObjLocked, 0.0f, 0.0f, 0.0f, 0.0f);
    AddPanelImage(*item.ObjLocked, "panel", LockTint);
    SceneObject& lock = item.ObjLocked->CreateChild("IconLock");
    engine::Place::TopLeft(lock, 55.0f, 52.0f, 80.0f, 110.0f);
    AddImage(lock, "icon_lock");
    engine::Text& hint =
        MakeText(*item.ObjLocked, "TextLock", "Learn this skill from a hero", 30, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(hint.Object(), 195.0f, 163.0f, 540.0f, 44.0f);

    panel.Items[static_cast<std::size_t>(number - 1)] = &item;
    row.SetActive(true);
}

void BuildActiveSkills(SceneObject& canvas) {
    SceneObject& obj = MakePanel(canvas, "PanelActiveSkills", "Skills");
    auto& panel = obj.AddComponent<PanelActiveSkills>();
    panel.ButtonClose = &MakeCloseButton(obj);
    for (int number = 1; number <= SkillsManager::ActiveSkillCount; ++number) {
        BuildActiveSkillItem(panel, obj, number);
    }
}

struct BoosterLook {
    BoosterType Type;
    const char* Icon;
    const char* Title;
    const char* Description;
};

constexpr BoosterLook BoosterLooks[PanelBoosters::BoosterCount] = {
    {BoosterType::DPS, "icon_dps", "DPS x2", "Doubles the DPS of all heroes for 30 minutes"},
    {BoosterType::Money, "icon_gold", "Gold x2", "Doubles all gold found for 30 minutes"},
    {BoosterType::Clicker, "icon_tap", "Auto taps +5", "5 more automatic taps per second for 15 minutes"},
    {BoosterType::Archaaeology, "icon_archaeologists", "Fragments +20%",
     "20% more archaeology fragments from bosses for 30 minutes"},
    {BoosterType::TapDamage, "icon_weapons", "Tap damage x2", "Doubles your tap damage for 30 minutes"},
};

void BuildBoosters(SceneObject& canvas) {
    SceneObject& obj = MakePanel(canvas, "PanelBoosters", "Boosters");
    auto& panel = obj.AddComponent<PanelBoosters>();
    panel.ButtonClose = &MakeCloseButton(obj);

    for (int i = 0; i < PanelBoosters::BoosterCount; ++i) {
        const BoosterLook& look = BoosterLooks[i];
        SceneObject& row = MakeListRow(obj, "Booster_" + std::string(BoosterTypeName(look.Type)), i, 140.0f);
        row.SetActive(false);
        auto& booster = row.AddComponent<Booster>();
        booster.Type = look.Type;

        SceneObject& icon = row.CreateChild("Icon");
        engine::Place::TopLeft(icon, 15.0f, 27.0f, 160.0f, 160.0f);
        AddImage(icon, look.Icon);
        engine::Text& title = MakeText(row, "TextName", look.Title, 36, TextAlignment::UpperLeft);
        title.Bold = true;
        engine::Place::TopLeft(title.Object(), 195.0f, 12.0f, 540.0f, 50.0f);
        engine::Text& description =
            MakeText(row, "TextDescription", look.Description, 28, TextAlignment::UpperLeft, MutedText);
        engine::Place::TopLeft(description.Object(), 195.0f, 66.0f, 540.0f, 96.0f);
        booster.TextDuration = &MakeText(row, "TextDuration", "", 30, TextAlignment::UpperLeft, ActiveTint);
        engine::Place::TopLeft(booster.TextDuration->Object(), 195.0f, 163.0f, 540.0f, 44.0f);
        booster.TextDuration->Object().SetActive(false);

        booster.Button = &MakeButton(row, "Button", "button_green");
        engine::Place::TopRight(booster.Button->Object(), 15.0f, 42.0f, 200.0f, 130.0f);
        engine::Text& label = MakeText(booster.Button->Object(), "TextButton", "Get", 40, TextAlignment::MiddleCenter);
        label.Bold = true;
        engine::Place::Stretch(label.Object(), 0.0f, 0.0f, 0.0f, 0.0f);

        panel.Boosters[static_cast<std::size_t>(i)] = &booster;
        row.SetActive(true);
    }
}

// The learn-all button belongs with the hero list; without one it sits in the hero-skills panel.
SceneObject& BuildLearnAllButton(SceneObject& canvas, SceneObject& heroSkillsPanel) {
    SceneObject* heroList = nullptr;
    for (const auto& child : canvas.Children()) {
        if (child->Name() == "PanelUpgrades") {
            heroList = child.get();
        }
    }
    SceneObject& parent = heroList ? *heroList : heroSkillsPanel;
    engine::Button& button = MakeButton(parent, "ButtonLearnAllSkills", "button_green");
    if (heroList) {
        // Left of the hero panel's close button.
        engine::Place::TopRight(button.Object(), 130.0f, 8.0f, 300.0f, 100.0f);
    } else {
        engine::Place::TopLeft(button.Object(), 15.0f, 15.0f, 300.0f, 100.0f);
    }
    engine::Text& label = MakeText(button.Object(), "TextLearnAll", "Learn all", 36, TextAlignment::MiddleCenter);
    label.Bold = true;
    engine::Place::Stretch(label.Object(), 0.0f, 0.0f, 0.0f, 0.0f);
    button.Object().SetActive(false);
    return button.Object();
}

} // namespace

void SkillsPanelBuilder::Build(SceneObject& canvas) {
    UIPanelHeroSkills& heroSkills = BuildHeroSkills(canvas);
    BuildActiveSkills(canvas);
    BuildBoosters(canvas);

    SceneObject& learnAll = BuildLearnAllButton(canvas, heroSkills.Object());
    if (SkillsManager::HasInstance()) {
        SkillsManager::Instance()->SetButtonAllSkills(&learnAll);
        return;
    }
    SceneObject& obj = canvas.CreateChild("SkillsManager");
    obj.SetActive(false);
    obj.AddComponent<SkillsManager>().ButtonAllSkills = &learnAll;
    obj.SetActive(true);
}
