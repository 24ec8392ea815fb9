/*
 * Builds the skill panels of the game scene in code: hero skills, active skills and boosters, plus
 * the learn-all button. Each panel is a frame with a scrolling list, and each row carries a
 * component whose public pointers are filled with the texts, images and buttons made for it. Rows
 * stay inactive meanwhile, because the skill items attach their click handlers when enabled and
 * skip a missing button. Changing values start empty for the components to write, while fixed
 * texts are given by key. Build finally hands the button to the SkillsManager, creating one if
 * there is none.
 */
#include "mining/SkillsPanelBuilder.h"

#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Place.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "mining/Booster.h"
#include "mining/BoosterType.h"
#include "mining/PanelActiveSkills.h"
#include "mining/PanelBoosters.h"
#include "mining/SkillsManager.h"
#include "mining/UIActiveSkillItem.h"
#include "mining/UIPanelHeroSkillItem.h"
#include "mining/UIPanelHeroSkills.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextAlignment;
using engine::Vector2;

constexpr Color RowTint{0.30f, 0.26f, 0.22f, 1.0f};
// At 60 percent opacity the row's picture and texts still show through the cover of a skill that
// is not owned.
constexpr Color LockTint{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color MutedText{0.85f, 0.80f, 0.70f, 1.0f};
// Shared by the rim around a running skill, the time lines and the hero's damage line.
constexpr Color ActiveTint{1.0f, 0.85f, 0.25f, 1.0f};

// Leaves room for the three header lines of the hero panel: the name from 20 to 90, the level from
// 95 to 145 and the damage from 150 to 200.
constexpr float HeaderHeight = 215.0f;
// Where the rows of a list with a plain title start.
constexpr float ListTop = 140.0f;
// Fits a 160-high picture placed 22 from the top with about the same margin below it: 22 + 160 +
// 22 = 204. The offsets inside the rows are fixed numbers, so changing this height means adjusting
// them too.
constexpr float RowHeight = 205.0f;
constexpr float RowSpacing = 10.0f;
constexpr float RowSide = 20.0f;

using K = PanelKit;

// For pictures that only decorate. They keep the sprite's proportions inside their rectangle and
// let taps pass, which matters where one lies on a button, as Icon2 does. An empty sprite name is
// allowed here because the item's Setup sets the real one.
engine::Image& AddPicture(SceneObject& obj, const std::string& sprite) {
    engine::Image& image = K::AddImage(obj, sprite);
    image.PreserveAspect = true;
    image.RaycastTarget = false;
    return image;
}

// Makes a text that starts empty; callers keep the returned reference so that a component can
// write the value later.
engine::Text& MakeValue(SceneObject& parent, const std::string& name, int size, TextAlignment alignment,
                        Color color = Color::White()) {
    return K::Value(parent.CreateChild(name), "", size, alignment, color);
}

// Makes a text whose content comes from a key, for wording that no row component has to write.
engine::Text& MakeLabel(SceneObject& parent, const std::string& name, const std::string& key, int size,
                        TextAlignment alignment, Color color = Color::White()) {
    return K::Label(parent.CreateChild(name), key, size, alignment, color);
}

// The rows scroll under the panel's header: a tablet's canvas is too short for six of them.
SceneObject& MakeList(SceneObject& panel, float top, int rows) {
    SceneObject& viewport = K::Fill(panel, "Scroll", 0.0f, top, 0.0f, 24.0f);
    // The viewport takes the drags and the wheel between rows.
    K::AddImage(viewport, "", Color::Clear());
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    SceneObject& content = viewport.CreateChild("Content");
    auto& t = content.GetTransform();
    t.AnchorMin = {0.0f, 0.0f};
    t.AnchorMax = {1.0f, 0.0f};
    t.Pivot = {0.5f, 0.0f};
    // The content is as wide as the viewport and as high as all its rows, each counted with its
    // spacing. Six rows give 6 * (205 + 10) = 1290, of which the last 10 are the gap after the
    // final row. The row count must match the rows really added, or the scroll range is wrong.
    t.SizeDelta = {0.0f, static_cast<float>(rows) * (RowHeight + RowSpacing)};
    scroll.Content = &content;
    return content;
}

// Places a row by its zero-based index, so index 2 with a top of 0 starts at 2 * 215 = 430. The
// callers pass 0 as the top because their rows lie inside the scrolled content, which already
// begins below the header.
SceneObject& MakeListRow(SceneObject& panel, const std::string& name, int index, float top) {
    SceneObject& row = panel.CreateChild(name);
    engine::Place::Band(row, top + static_cast<float>(index) * (RowHeight + RowSpacing), RowHeight, RowSide);
    K::AddImage(row, "panel", RowTint, true);
    return row;
}

// A dark cover with a lock and a line of text; hidden until the entry sets it up.
SceneObject& MakeLockMark(SceneObject& parent, const std::string& name, const std::string& label) {
    SceneObject& mark = parent.CreateChild(name);
    mark.SetActive(false);
    K::AddImage(mark, "button_disabled", Color::White(), true);
    SceneObject& lock = mark.CreateChild("IconLock");
    engine::Place::TopLeft(lock, 10.0f, 20.0f, 70.0f, 90.0f);
    AddPicture(lock, "icon_lock");
    engine::Text& text = MakeLabel(mark, "TextLock", label, 28, TextAlignment::MiddleCenter, MutedText);
    // The text starts where the lock picture ends: 10 + 70 = 80.
    engine::Place::Stretch(text.Object(), 80.0f, 0.0f, 5.0f, 0.0f);
    return mark;
}

// Builds the row of one zero-based slot. The object's name counts from 1, but the row's place and
// its index in the panel's Items use the slot as it is, so slot 0 becomes UIPanelHeroSkillItem_1
// in Items[0].
void BuildHeroSkillItem(UIPanelHeroSkills& panel, SceneObject& list, int slot) {
    SceneObject& row = MakeListRow(list, "UIPanelHeroSkillItem_" + std::to_string(slot + 1), slot, 0.0f);
    // ButtonBuy has to be set before the item is enabled: OnEnable attaches the click handler only
    // when the pointer is there, and a row enabled too early would have a dead button until it is
    // enabled again.
    row.SetActive(false);
    auto& item = row.AddComponent<UIPanelHeroSkillItem>();
    // After a purchase the item calls back through this pointer to show the whole panel again.
    item.Panel = &panel;

    SceneObject& icon = row.CreateChild("Icon");
    engine::Place::TopLeft(icon, 15.0f, 22.0f, 160.0f, 160.0f);
    item.Icon = &AddPicture(icon, "");

    item.TextName = &MakeValue(row, "TextName", 36, TextAlignment::UpperLeft);
    item.TextName->Bold = true;
    engine::Place::TopLeft(item.TextName->Object(), 195.0f, 12.0f, 520.0f, 50.0f);
    item.TextDescription = &MakeValue(row, "TextDescription", 28, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(item.TextDescription->Object(), 195.0f, 62.0f, 520.0f, 90.0f);
    item.TextUnlockLevel = &MakeValue(row, "TextUnlockLevel", 28, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(item.TextUnlockLevel->Object(), 195.0f, 155.0f, 520.0f, 40.0f);

    SceneObject& buy = row.CreateChild("ButtonBuy");
    engine::Place::TopRight(buy, 15.0f, 37.0f, 240.0f, 130.0f);
    // The kit makes the button and its price text together; the item needs both, one to block
    // buying and the other to colour the price.
    PriceButton& price = K::AddPriceButton(buy);
    item.ButtonBuy = price.Button;
    item.TextPrice = price.Price;
    price.Price->Object().SetName("TextPrice");

    // Both lock marks take exactly the buy button's rectangle. They can share it because the
    // item's Setup shows at most one of the three for a given state, and none for a bought slot.
    item.ObjLockedByLevel = &MakeLockMark(row, "ObjLockedByLevel", "skills.locked_level");
    engine::Place::TopRight(*item.ObjLockedByLevel, 15.0f, 37.0f, 240.0f, 130.0f);
    item.ObjLockedByPrevious = &MakeLockMark(row, "ObjLockedByPrevious", "skills.locked_previous");
    engine::Place::TopRight(*item.ObjLockedByPrevious, 15.0f, 37.0f, 240.0f, 130.0f);

    panel.Items[static_cast<std::size_t>(slot)] = &item;
    row.SetActive(true);
}

// Returns the panel because Build may need its object as the parent of the learn-all button.
UIPanelHeroSkills& BuildHeroSkills(SceneObject& canvas) {
    // The frame gets no title: the heading is the hero's name, which is only known when the panel
    // is shown, so the texts below take its place.
    PanelFrame& frame = K::FeatureFrame(canvas, "UIPanelHeroSkills", "");
    SceneObject& obj = frame.Object();
    auto& panel = obj.AddComponent<UIPanelHeroSkills>();

    panel.TextName = &MakeValue(obj, "TextName", 52, TextAlignment::MiddleCenter);
    panel.TextName->Bold = true;
    engine::Place::Band(panel.TextName->Object(), 20.0f, 70.0f, 140.0f);
    panel.TextLevel = &MakeValue(obj, "TextLevel", 36, TextAlignment::MiddleCenter, MutedText);
    engine::Place::Band(panel.TextLevel->Object(), 95.0f, 50.0f, 140.0f);
    panel.TextDamage = &MakeValue(obj, "TextDamage", 36, TextAlignment::MiddleCenter, ActiveTint);
    engine::Place::Band(panel.TextDamage->Object(), 150.0f, 50.0f, 140.0f);
    panel.ButtonClose = frame.ButtonClose;

    SceneObject& list = MakeList(obj, HeaderHeight, SkillsManager::SkillSlots);
    for (int slot = 0; slot < SkillsManager::SkillSlots; ++slot) {
        BuildHeroSkillItem(panel, list, slot);
    }
    return panel;
}

// Builds the row of one active skill, numbered from 1 as in SkillsManager. Row place and Items
// index are both number - 1, so skill 6 is the row at 5 * 215 = 1075 and Items[5].
void BuildActiveSkillItem(PanelActiveSkills& panel, SceneObject& list, int number) {
    SceneObject& row = MakeListRow(list, "UIActiveSkillItem_" + std::to_string(number), number - 1, 0.0f);
    // Filled in before the item is enabled, so that its first set-up sees every reference.
    row.SetActive(false);
    auto& item = row.AddComponent<UIActiveSkillItem>();
    // Without this the row would keep the component's default skill and show and start the wrong
    // one.
    item.Skill = SkillsManager::ActiveSkillType(number);

    item.ObjActive = &row.CreateChild("ObjActive");
    // Lies 10 units outside the picture on every side: the picture is 160 wide at 15, 22 and this
    // one 180 wide at 5, 12. It is created before the picture and shows as a coloured rim while
    // the skill runs.
    engine::Place::TopLeft(*item.ObjActive, 5.0f, 12.0f, 180.0f, 180.0f);
    K::AddImage(*item.ObjActive, "button", ActiveTint, true);
    item.ObjActive->SetActive(false);

    SceneObject& icon1 = row.CreateChild("Icon1");
    engine::Place::TopLeft(icon1, 15.0f, 22.0f, 160.0f, 160.0f);
    item.Icon1 = &AddPicture(icon1, "");

    item.TextName = &MakeValue(row, "TextName", 36, TextAlignment::UpperLeft);
    item.TextName->Bold = true;
    engine::Place::TopLeft(item.TextName->Object(), 195.0f, 12.0f, 540.0f, 50.0f);
    item.TextDescription = &MakeValue(row, "TextDescription", 28, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(item.TextDescription->Object(), 195.0f, 62.0f, 540.0f, 90.0f);
    item.TextCooldown = &MakeValue(row, "TextCooldown", 30, TextAlignment::UpperLeft, ActiveTint);
    engine::Place::TopLeft(item.TextCooldown->Object(), 195.0f, 153.0f, 540.0f, 44.0f);
    // Stays hidden until the item finds the skill running or cooling down.
    item.TextCooldown->Object().SetActive(false);

    SceneObject& activate = row.CreateChild("ButtonActivate");
    engine::Place::TopRight(activate, 15.0f, 22.0f, 200.0f, 160.0f);
    item.ButtonActivate = &K::AddButton(activate, "button_green");
    SceneObject& icon2 = activate.CreateChild("Icon2");
    engine::Place::Stretch(icon2, 30.0f, 10.0f, 30.0f, 10.0f);
    item.Icon2 = &AddPicture(icon2, "");
    SceneObject& fill = activate.CreateChild("FillActive");
    engine::Place::Stretch(fill, 0.0f, 0.0f, 0.0f, 0.0f);
    // The dial over the button. UpdateTime drives its FillAmount from 0 to 1 as the running time
    // passes; at 35 percent opacity the icon beneath stays visible, and without a raycast target
    // the taps still reach the button.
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
    K::AddImage(*item.ObjLocked, "panel", LockTint, true);
    SceneObject& lock = item.ObjLocked->CreateChild("IconLock");
    // Centred on the skill's picture: 55 + 40 = 95 and 47 + 55 = 102, the same point as 15 + 80
    // and 22 + 80.
    engine::Place::TopLeft(lock, 55.0f, 47.0f, 80.0f, 110.0f);
    AddPicture(lock, "icon_lock");
    engine::Text& hint =
        MakeLabel(*item.ObjLocked, "TextLock", "skills.learn_from_hero", 30, TextAlignment::UpperLeft, MutedText);
    engine::Place::TopLeft(hint.Object(), 195.0f, 153.0f, 540.0f, 44.0f);

    panel.Items[static_cast<std::size_t>(number - 1)] = &item;
    row.SetActive(true);
}

void BuildActiveSkills(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelActiveSkills", "skills.title");
    auto& panel = frame.Object().AddComponent<PanelActiveSkills>();
    panel.ButtonClose = frame.ButtonClose;
    SceneObject& list = MakeList(frame.Object(), ListTop, SkillsManager::ActiveSkillCount);
    for (int number = 1; number <= SkillsManager::ActiveSkillCount; ++number) {
        BuildActiveSkillItem(panel, list, number);
    }
}

// What sets one booster row apart from the others; the rest of the layout is common to them.
struct BoosterLook {
    BoosterType Type;
    const char* Icon;
    const char* Key; // "<Key>.name" and "<Key>.description"
};

// The order here is the order of the rows and of the panel's Boosters array. The array's size is
// BoosterCount, so raising that count without adding an entry would leave null strings, which must
// not be turned into std::string.
constexpr BoosterLook BoosterLooks[PanelBoosters::BoosterCount] = {
    {BoosterType::DPS, "icon_dps", "boosters.dps"},
    {BoosterType::Money, "icon_gold", "boosters.gold"},
    {BoosterType::Clicker, "icon_tap", "boosters.clicker"},
    {BoosterType::Archaaeology, "icon_archaeologists", "boosters.archaeology"},
    {BoosterType::TapDamage, "icon_weapons", "boosters.tap_damage"},
};

// Unlike the skill rows, a booster's picture, title and description never depend on progress here,
// so they are set once and no pointer to them is kept. The component receives only its type, the
// duration text and the button.
void BuildBoosters(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "PanelBoosters", "boosters.title");
    SceneObject& obj = frame.Object();
    auto& panel = obj.AddComponent<PanelBoosters>();
    panel.ButtonClose = frame.ButtonClose;

    SceneObject& list = MakeList(obj, ListTop, PanelBoosters::BoosterCount);
    for (int i = 0; i < PanelBoosters::BoosterCount; ++i) {
        const BoosterLook& look = BoosterLooks[i];
        SceneObject& row = MakeListRow(list, "Booster_" + std::string(BoosterTypeName(look.Type)), i, 0.0f);
        row.SetActive(false);
        auto& booster = row.AddComponent<Booster>();
        booster.Type = look.Type;

        SceneObject& icon = row.CreateChild("Icon");
        engine::Place::TopLeft(icon, 15.0f, 22.0f, 160.0f, 160.0f);
        AddPicture(icon, look.Icon);
        // A std::string, since the two suffixes below cannot be appended to a plain character
        // pointer.
        const std::string key = look.Key;
        engine::Text& title = MakeLabel(row, "TextName", key + ".name", 36, TextAlignment::UpperLeft);
        title.Bold = true;
        engine::Place::TopLeft(title.Object(), 195.0f, 12.0f, 540.0f, 50.0f);
        engine::Text& description =
            MakeLabel(row, "TextDescription", key + ".description", 28, TextAlignment::UpperLeft, MutedText);
        engine::Place::TopLeft(description.Object(), 195.0f, 62.0f, 540.0f, 90.0f);
        booster.TextDuration = &MakeValue(row, "TextDuration", 30, TextAlignment::UpperLeft, ActiveTint);
        engine::Place::TopLeft(booster.TextDuration->Object(), 195.0f, 153.0f, 540.0f, 44.0f);
        booster.TextDuration->Object().SetActive(false);

        SceneObject& get = row.CreateChild("Button");
        engine::Place::TopRight(get, 15.0f, 37.0f, 200.0f, 130.0f);
        booster.Button = &K::AddButton(get, "button_green", "boosters.get", 40);
        // The kit names the label Text, so it has to be looked up under that name before it gets
        // its own.
        get.Find("Text")->SetName("TextButton");

        panel.Boosters[static_cast<std::size_t>(i)] = &booster;
        row.SetActive(true);
    }
}

// The learn-all button belongs with the hero list; without one it sits in the hero-skills panel.
SceneObject& BuildLearnAllButton(SceneObject& canvas, SceneObject& heroSkillsPanel) {
    // Only direct children of the canvas are searched, by name, so the hero list must be built
    // before this runs for the button to land there.
    SceneObject* heroList = nullptr;
    for (const auto& child : canvas.Children()) {
        if (child->Name() == "PanelUpgrades") {
            heroList = child.get();
        }
    }
    SceneObject& parent = heroList ? *heroList : heroSkillsPanel;
    // Created after the search has ended, so the list of children is not changed while it is being
    // walked.
    SceneObject& object = parent.CreateChild("ButtonLearnAllSkills");
    if (heroList) {
        // Left of the hero panel's close button.
        engine::Place::TopRight(object, 130.0f, 8.0f, 300.0f, 100.0f);
    } else {
        engine::Place::TopLeft(object, 15.0f, 15.0f, 300.0f, 100.0f);
    }
    K::AddButton(object, "button_green", "skills.learn_all", 36);
    object.Find("Text")->SetName("TextLearnAll");
    // Hidden at first; the SkillsManager shows it once the best level reaches LearnAllTopScore.
    object.SetActive(false);
    return object;
}

} // namespace

// The hero-skills panel has to exist before the learn-all button, which falls back to it as
// parent.
void SkillsPanelBuilder::Build(SceneObject& canvas) {
    UIPanelHeroSkills& heroSkills = BuildHeroSkills(canvas);
    BuildActiveSkills(canvas);
    BuildBoosters(canvas);

    SceneObject& learnAll = BuildLearnAllButton(canvas, heroSkills.Object());
    // An existing manager is kept and only given the new button; SetButtonAllSkills moves the
    // click handler over and updates the visibility. Writing the field directly would do neither.
    if (SkillsManager::HasInstance()) {
        SkillsManager::Instance()->SetButtonAllSkills(&learnAll);
        return;
    }
    SceneObject& obj = canvas.CreateChild("SkillsManager");
    // Inactive while the component is added, so that the manager already has its button when it is
    // first enabled.
    obj.SetActive(false);
    obj.AddComponent<SkillsManager>().ButtonAllSkills = &learnAll;
    obj.SetActive(true);
}
