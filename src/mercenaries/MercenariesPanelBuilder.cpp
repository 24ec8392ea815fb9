/*
 * Builds the mercenary roster panel and its dialogs out of kit elements and stores references to
 * them in the components that run them. Build makes the roster first, then the help, hire,
 * discard, revive and quest dialogs; all but the help get a pointer back to the roster. Roster and
 * quest rows are not made here but through the MakeRow callbacks of their lists. Creation order
 * matters throughout, since a later sibling lies over an earlier one, and rows are filled in while
 * inactive so that they wake with their references set.
 */
#include "mercenaries/MercenariesPanelBuilder.h"

#include <string>

#include "art/MercenaryArt.h"
#include "common/kit/KitStyle.h"
#include "common/kit/LazyList.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "common/kit/PriceButton.h"
#include "common/kit/ScreenClassHeight.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelChooseQuests.h"
#include "mercenaries/UIPanelDiscardMercenary.h"
#include "mercenaries/UIPanelHireMercenary.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "mercenaries/UIPanelMercenariesItem.h"
#include "mercenaries/UIPanelReviveMercenary.h"
#include "mercenaries/UIQuestItem.h"
#include "rewards/RandomRewardScroller.h"
#include "rewards/RandomRewardScrollerBuilder.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextAlignment;
using K = PanelKit;

// The row layout counts on this width: a margin of 16, content of 924 and another 16 make 956.
// Changing it means changing the positions in BuildRow as well.
constexpr float BodyWidth = 956.0f;
constexpr float HeaderHeight = 228.0f;
constexpr float RowHeight = 420.0f;
constexpr float QuestRowHeight = 190.0f;
constexpr float AvatarSize = 180.0f;
constexpr Color GoodText{0.55f, 0.95f, 0.45f, 1.0f};
constexpr Color FallenText{1.0f, 0.45f, 0.40f, 1.0f};
constexpr Color PointerTint{1.0f, 0.84f, 0.30f, 1.0f};

// A glow behind a control the first-hire lesson points at: made before the control, so it lies under it and
// shows as a bright rim around it.
SceneObject& Pointer(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    constexpr float Rim = 12.0f;
    // The rim is added on all four sides, so a control of 560 at x 16 gets a glow of 584 at x 4.
    // Callers pass the control's own rectangle.
    SceneObject& o = K::At(parent, name, x - Rim, y - Rim, w + 2.0f * Rim, h + 2.0f * Rim);
    // The glow reaches past the control, and as a raycast target it would take presses meant for
    // what lies around it.
    K::AddImage(o, "", PointerTint).RaycastTarget = false;
    o.SetActive(false);
    return o;
}

// A text with no content yet, placed from the parent's upper left corner; the component that
// receives the pointer writes it later.
engine::Text& Line(SceneObject& parent, const std::string& name, float x, float y, float w, float h, int size,
                   Color color = KitStyle::TextColor, TextAlignment alignment = TextAlignment::MiddleLeft) {
    return K::Value(K::At(parent, name, x, y, w, h), "", size, alignment, color);
}

engine::Button& Button(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                       const std::string& sprite, const std::string& key) {
    return K::AddButton(K::At(parent, name, x, y, w, h), sprite, key);
}

// Builds every state of a roster row at once, with elements of different states sharing the same
// places. The four object groups at the end say which of them belong together, and all start
// hidden, so the row's own set-up decides what is seen.
void BuildRow(UIPanelMercenaries& panel, int index, SceneObject& row) {
    K::AddImage(row, "panel", KitStyle::RowColor, true);
    // Filled in before the row wakes, so its first set-up sees every reference.
    row.SetActive(false);
    auto& item = row.AddComponent<UIPanelMercenariesItem>();

    // The portrait and the grave take the same square, from 16 to 196, and the texts beside them
    // start at 212. Only the portrait starts visible.
    SceneObject& alive = K::At(row, "ObjCharacterAlive", 16.0f, 16.0f, AvatarSize, AvatarSize);
    K::AddImage(alive, "", KitStyle::RowShade).RaycastTarget = false;
    // The rectangle is kept apart from the image so that the panel's avatar entries, which carry
    // an offset and a size, can place each picture within the square.
    item.RectAvatar =
        &K::Anchored(alive, "ImageAvatar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {AvatarSize, AvatarSize});
    item.ImageAvatar = &K::AddImage(*item.RectAvatar, MercenaryArt::AvatarName(0));
    item.ImageAvatar->RaycastTarget = false;
    item.ObjCharacterAlive = &alive;
    SceneObject& dead = K::At(row, "ObjCharacterDead", 16.0f, 16.0f, AvatarSize, AvatarSize);
    K::AddImage(dead, MercenaryArt::GraveName).RaycastTarget = false;
    dead.SetActive(false);
    item.ObjCharacterDead = &dead;

    item.TextName = &Line(row, "TextName", 212.0f, 12.0f, 728.0f, 52.0f, 36);
    item.TextName->Bold = true;
    item.TextRank = &Line(row, "TextRank", 212.0f, 64.0f, 728.0f, 42.0f, 30);
    item.TextQuality = &Line(row, "TextQuality", 212.0f, 106.0f, 728.0f, 42.0f, 30);
    item.TextQuality->Bold = true;
    item.TextDescription = &Line(row, "TextDescription", 212.0f, 148.0f, 728.0f, 42.0f, 30, KitStyle::DimTextColor);

    item.TextQuestName = &Line(row, "TextQuestName", 16.0f, 204.0f, 924.0f, 48.0f, 30, KitStyle::GoldColor);
    SceneObject& bar = K::At(row, "SliderQuestProgress", 16.0f, 258.0f, 924.0f, 50.0f);
    K::AddImage(bar, "bar_back", Color::White(), true).RaycastTarget = false;
    // An inset of 4 on each side leaves a fill of 916 by 42 inside the bar of 924 by 50.
    SceneObject& fill = K::Fill(bar, "Fill", 4.0f, 4.0f, 4.0f, 4.0f);
    item.SliderQuestProgress = &K::AddImage(fill, "bar_fill");
    // With the Filled type the progress is shown by cutting the picture off horizontally, so the
    // fill's rectangle keeps its size.
    item.SliderQuestProgress->Type = engine::ImageType::Filled;
    item.SliderQuestProgress->Method = engine::FillMethod::Horizontal;
    item.SliderQuestProgress->RaycastTarget = false;
    // Made after the fill, so the figures stay readable on top of it.
    item.TextQuestProgress = &K::Value(K::Fill(bar, "TextQuestProgress"), "", 30);
    item.TextQuestProgress->Bold = true;
    SceneObject& fallen = K::At(row, "TextFallen", 16.0f, 204.0f, 924.0f, 48.0f);
    K::Label(fallen, "merc.fallen", 30, TextAlignment::MiddleLeft, FallenText);
    SceneObject& done = K::At(row, "TextQuestDone", 16.0f, 258.0f, 924.0f, 50.0f);
    K::Label(done, "merc.quest_done", 32, TextAlignment::MiddleLeft, GoodText).Bold = true;

    // The reward result covers both the quest name line and the bar: 204 + 104 = 308, which is
    // where the bar ends (258 + 50). It belongs to none of the groups below, so it has to be
    // switched on and off separately.
    SceneObject& good = K::At(row, "TextRewardGood", 16.0f, 204.0f, 924.0f, 104.0f);
    item.TextRewardGood = &K::Value(good, "", 36, TextAlignment::MiddleCenter, GoodText);
    item.TextRewardGood->Bold = true;
    good.SetActive(false);
    SceneObject& bad = K::At(row, "TextRewardBad", 16.0f, 204.0f, 924.0f, 104.0f);
    item.TextRewardBad = &K::Label(bad, "merc.no_reward", 32, TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    bad.SetActive(false);

    constexpr float ButtonsY = 316.0f;
    // Must be made before ButtonQuestSelect and with the same rectangle, or the glow would cover
    // the button or sit beside it.
    item.ObjTutorialStartQuest =
        &Pointer(row, "ObjTutorialStartQuest", 16.0f, ButtonsY, 560.0f, KitStyle::ButtonHeight);
    SceneObject& onQuest = K::At(row, "TextOnQuest", 16.0f, ButtonsY, 924.0f, KitStyle::ButtonHeight);
    K::Label(onQuest, "merc.on_quest", 30, TextAlignment::MiddleCenter, KitStyle::DimTextColor);
    // From here on the buttons of different states overlap on one line. A pair splits it into 16
    // to 576 and 592 to 940, while the collect button takes the full 924.
    item.ButtonQuestSelect =
        &Button(row, "ButtonQuestSelect", 16.0f, ButtonsY, 560.0f, KitStyle::ButtonHeight, "button_green", "merc.send");
    item.ButtonDiscard =
        &Button(row, "ButtonDiscard", 592.0f, ButtonsY, 348.0f, KitStyle::ButtonHeight, "button_red", "merc.discard");
    item.ButtonCollectReward = &Button(row, "ButtonCollectReward", 16.0f, ButtonsY, 924.0f, KitStyle::ButtonHeight,
                                       "button_green", "merc.collect");
    item.ButtonRevive =
        &Button(row, "ButtonRevive", 16.0f, ButtonsY, 560.0f, KitStyle::ButtonHeight, "button_green", "merc.revive");
    item.ButtonBury =
        &Button(row, "ButtonBury", 592.0f, ButtonsY, 348.0f, KitStyle::ButtonHeight, "button_red", "merc.bury");

    // Some elements sit in two groups: the quest name in Active and Completed, the bar in Active
    // and Failed. Code that switches state has to hide the old group before it shows the new one,
    // or a shared element ends up hidden.
    item.ObjectsSelect = {&item.ButtonQuestSelect->Object(), &item.ButtonDiscard->Object()};
    item.ObjectsActive = {&item.TextQuestName->Object(), &bar, &onQuest};
    item.ObjectsCompleted = {&item.TextQuestName->Object(), &done, &item.ButtonCollectReward->Object()};
    item.ObjectsFailed = {&fallen, &bar, &item.ButtonRevive->Object(), &item.ButtonBury->Object()};
    for (const auto* group : {&item.ObjectsSelect, &item.ObjectsActive, &item.ObjectsCompleted, &item.ObjectsFailed}) {
        for (SceneObject* o : *group) {
            o->SetActive(false);
        }
    }
    // Registered while still inactive, so the panel already knows the row when activation runs its
    // set-up.
    panel.AddRow(index, item);
    row.SetActive(true);
}

// Builds the message box that covers the roster during the clock check. It is a child of the panel
// rather than of its body, so it covers the frame's header too.
void BuildClockCheck(UIPanelMercenaries& panel, SceneObject& panelObj) {
    SceneObject& cover = K::Fill(panelObj, "ObjClockCheck");
    // The shade takes every press, so nothing else in the panel moves while the clock is checked.
    K::AddImage(cover, "", KitStyle::Shade);
    SceneObject& box = K::Anchored(cover, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 440.0f});
    K::AddImage(box, "panel", Color::White(), true);
    // The lower inset of 160 keeps the text clear of the button, which takes 96 plus its 40 from
    // the box's edge, leaving a gap of 24.
    panel.TextClockCheck =
        &K::Value(K::Fill(box, "TextClockCheck", 40.0f, 40.0f, 40.0f, 160.0f), "", KitStyle::LabelSize);
    panel.ButtonClockCheckOk = &K::AddButton(
        K::Anchored(box, "ButtonClockCheckOk", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {360.0f, 96.0f}),
        "button_green", "common.ok");
    cover.SetActive(false);
    panel.ObjClockCheck = &cover;
}

// The help has no component of its own: its text is a fixed label, and the roster gets just the
// object to show.
SceneObject& BuildHelp(SceneObject& canvas) {
    PanelFrame& frame = K::Frame(canvas, "PanelMercenariesHelp", "merc.help_title", {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.0f, 0.0f}, {980.0f, 1400.0f});
    K::Label(K::Fill(*frame.Body, "TextHelp"), "merc.help_text", 32, TextAlignment::UpperLeft);
    return frame.Object();
}

// Builds the hire dialog from top to bottom: the reward scroller, the avatar with name and
// quality, the timer line, and the hire button with its lesson hint. The result elements start
// hidden, as nobody has been hired yet.
UIPanelHireMercenary& BuildHire(SceneObject& canvas, UIPanelMercenaries& roster) {
    PanelFrame& frame = K::Frame(canvas, "UIPanelHireMercenary", "merc.hire_title", {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.0f, 0.0f}, {980.0f, 1240.0f});
    SceneObject& dialogObj = frame.Object();
    SceneObject& body = *frame.Body;
    auto& dialog = dialogObj.AddComponent<UIPanelHireMercenary>();
    dialog.PanelMercenaries = &roster;
    dialog.Frame = &frame;
    // The width the body's contents are laid out for; the centred positions below are worked out
    // from it.
    constexpr float W = 916.0f;

    RandomRewardScroller& scroller =
        RandomRewardScrollerBuilder::Build(body, "RewardScroller", MercenaryQualityCount, 0.0f, 12.0f, W);
    scroller.PanelHireMercenary = &dialogObj;
    scroller.LockFrame = &frame;
    dialog.RewardScroller = &scroller;

    // The pivot is in the middle, so 340 is the avatar's centre and it spans 250 to 430. A change
    // of its scale would keep it in place.
    SceneObject& root =
        K::Anchored(body, "RootAvatar", {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 340.0f}, {AvatarSize, AvatarSize});
    dialog.RootAvatar = &root;
    dialog.AvatarRect =
        &K::Anchored(root, "AvatarRect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {AvatarSize, AvatarSize});
    dialog.AvatarImage = &K::AddImage(*dialog.AvatarRect, MercenaryArt::AvatarName(0));
    dialog.AvatarImage->RaycastTarget = false;
    root.SetActive(false);

    SceneObject& name = K::Anchored(body, "TextName", {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 580.0f}, {560.0f, 56.0f});
    dialog.TextName = &K::Value(name, "", 32);
    dialog.TextName->Bold = true;
    name.SetActive(false);
    SceneObject& quality =
        K::Anchored(body, "TextQuality", {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 656.0f}, {560.0f, 48.0f});
    dialog.TextQuality = &K::Value(quality, "", 28);
    quality.SetActive(false);

    dialog.TextTimerFreeMercenary = &Line(body, "TextTimerFreeMercenary", 0.0f, 712.0f, W, 56.0f, 32,
                                          KitStyle::TextColor, TextAlignment::MiddleCenter);
    // The lesson's glow has to match the centred buttons made after it: (916 - 600) / 2 = 158 is
    // their left edge, and 784 their top.
    dialog.ObjTutorialHire = &Pointer(body, "ObjTutorialHire", (W - 600.0f) / 2.0f, 784.0f, 600.0f, 110.0f);
    SceneObject& free =
        K::Anchored(body, "ButtonBuyMercenaryFree", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 784.0f}, {600.0f, 110.0f});
    dialog.ButtonBuyMercenaryFree = &K::AddButton(free, "button_green", "merc.hire_free");
    // The paid button takes exactly the place of the free one, and both are left active here, so
    // the dialog has to show one and hide the other.
    SceneObject& paid =
        K::Anchored(body, "ButtonBuyMercenaryMoney", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 784.0f}, {600.0f, 110.0f});
    dialog.PriceBuyMercenaryMoney = &K::AddPriceButton(paid);
    // The price button brings its own Button; the dialog keeps both, one for the price and one for
    // the clicks.
    dialog.ButtonBuyMercenaryMoney = dialog.PriceBuyMercenaryMoney->Button;
    SceneObject& closeHint = K::At(body, "ObjTutorialClose", 0.0f, 910.0f, W, 60.0f);
    K::Label(closeHint, "merc.tutorial_close", 32, TextAlignment::MiddleCenter, KitStyle::GoldColor);
    closeHint.SetActive(false);
    dialog.ObjTutorialClose = &closeHint;
    return dialog;
}

// Fills the caller's pointers through references, so the dialog's fields are set directly. Two
// buttons of 430 with a gap of 56 span the 916 of the body.
void YesNo(SceneObject& body, float y, engine::Button*& yes, engine::Button*& no, const std::string& yesSprite) {
    no = &Button(body, "ButtonNo", 0.0f, y, 430.0f, KitStyle::ButtonHeight, "button", "common.no");
    yes = &Button(body, "ButtonYes", 486.0f, y, 430.0f, KitStyle::ButtonHeight, yesSprite, "common.yes");
}

UIPanelDiscardMercenary& BuildDiscard(SceneObject& canvas, UIPanelMercenaries& roster) {
    PanelFrame& frame =
        K::Frame(canvas, "UIPanelDiscardMercenary", "", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {980.0f, 660.0f});
    auto& dialog = frame.Object().AddComponent<UIPanelDiscardMercenary>();
    dialog.PanelMercenaries = &roster;
    dialog.ButtonClose = frame.ButtonClose;
    dialog.Title = frame.Title;
    SceneObject& body = *frame.Body;
    // Both texts fill the same area, so no more than one of them may be shown at a time.
    dialog.TextBury = &K::Value(K::Fill(body, "TextBury", 0.0f, 0.0f, 0.0f, 130.0f), "", KitStyle::LabelSize);
    dialog.TextDiscard = &K::Value(K::Fill(body, "TextDiscard", 0.0f, 0.0f, 0.0f, 130.0f), "", KitStyle::LabelSize);
    // The dialog's height less the header, the lower margin and the button itself puts the buttons
    // on the body's lower edge. The 660 repeats the frame's height above and must change with it.
    YesNo(body, 660.0f - KitStyle::HeaderHeight - KitStyle::Margin - KitStyle::ButtonHeight, dialog.ButtonYes,
          dialog.ButtonNo, "button_red");
    return dialog;
}

UIPanelReviveMercenary& BuildRevive(SceneObject& canvas, UIPanelMercenaries& roster) {
    PanelFrame& frame = K::Frame(canvas, "UIPanelReviveMercenary", "merc.revive_title", {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.0f, 0.0f}, {980.0f, 660.0f});
    auto& dialog = frame.Object().AddComponent<UIPanelReviveMercenary>();
    dialog.PanelMercenaries = &roster;
    dialog.ButtonClose = frame.ButtonClose;
    SceneObject& body = *frame.Body;
    // The text is left empty here because it includes a price, which the dialog has to fill in.
    dialog.TextRevivePrice =
        &K::Value(K::Fill(body, "TextRevivePrice", 0.0f, 0.0f, 0.0f, 130.0f), "", KitStyle::LabelSize);
    YesNo(body, 660.0f - KitStyle::HeaderHeight - KitStyle::Margin - KitStyle::ButtonHeight, dialog.ButtonYes,
          dialog.ButtonNo, "button_green");
    return dialog;
}

// Builds one quest offer. The whole row is the button, and the reward icons lie on one spot, all
// hidden, so that the item can show the one that fits its quest.
void BuildQuestRow(UIPanelChooseQuests& dialog, int index, SceneObject& row) {
    row.SetActive(false);
    auto& item = row.AddComponent<UIQuestItem>();
    item.Button = &K::AddButton(row, "button");
    // Each entry holds the address of an item field, so the loop can create an icon and store it
    // in the right field without a case per reward.
    const std::pair<SceneObject**, const char*> icons[] = {{&item.ObjRewardNewMercenary, "icon_mercenaries"},
                                                           {&item.ObjRewardGold, "icon_gold"},
                                                           {&item.ObjRewardPrestigePoints, "icon_archaeologists"},
                                                           {&item.ObjRewardGems, "icon_gem"},
                                                           {&item.ObjRewardWeaponFragments, "icon_weapons"}};
    // Matched to the icons by position: a reward added to one list must be added at the same place
    // in the other, or the loop names the objects wrongly or reads past the end.
    const char* names[] = {"ObjRewardNewMercenary", "ObjRewardGold", "ObjRewardPrestigePoints", "ObjRewardGems",
                           "ObjRewardWeaponFragments"};
    int i = 0;
    for (auto [slot, sprite] : icons) {
        // An icon of 128 placed at 31 is centred in the row's height of 190, as 31 + 128 + 31 =
        // 190.
        SceneObject& icon = K::At(row, names[i++], 20.0f, 31.0f, 128.0f, 128.0f);
        engine::Image& image = K::AddImage(icon, sprite);
        image.RaycastTarget = false;
        image.PreserveAspect = true;
        icon.SetActive(false);
        *slot = &icon;
    }
    item.TextName = &Line(row, "TextName", 168.0f, 16.0f, 750.0f, 100.0f, 32);
    item.TextName->Bold = true;
    item.TextDescription = &Line(row, "TextDescription", 168.0f, 120.0f, 750.0f, 52.0f, 30, KitStyle::DimTextColor);
    SceneObject& tint = K::Fill(row, "ObjTint");
    // A dimmed row can still be pressed to mark it instead.
    K::AddImage(tint, "", Color{0.0f, 0.0f, 0.0f, 0.6f}).RaycastTarget = false;
    tint.SetActive(false);
    item.ObjTint = &tint;
    dialog.AddRow(index, item);
    row.SetActive(true);
}

// Keeps an element built at a place counted from the top of a body of height bodyHeight at the same distance from
// the body's lower edge, whatever height the body takes.
void FromBottom(SceneObject& o, float bodyHeight) {
    auto& t = o.GetTransform();
    t.AnchorMin.Y = t.AnchorMax.Y = 1.0f;
    t.Pivot.Y = 1.0f;
    // Must run once per element, as the old position is read as a distance from the top. With a
    // body of 400, a button of height 50 at 100 gets 100 + 50 - 400 = -250: its lower edge stays
    // 250 above the body's.
    t.AnchoredPosition.Y += t.SizeDelta.Y - bodyHeight;
}

// Builds the quest chooser: a list of offers over two lines of buttons, the rerolls above and the
// start button below. The list stretches with the body while the buttons keep their size and their
// distance from its lower edge.
UIPanelChooseQuests& BuildChooseQuests(SceneObject& canvas, UIPanelMercenaries& roster) {
    constexpr float H = 1540.0f;
    constexpr float TabletH = 1380.0f;
    PanelFrame& frame = K::Frame(canvas, "UIPanelChooseQuests", "merc.choose_title", {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.0f, 0.0f}, {1000.0f, H});
    auto& dialog = frame.Object().AddComponent<UIPanelChooseQuests>();
    dialog.PanelMercenaries = &roster;
    dialog.ButtonClose = frame.ButtonClose;
    SceneObject& body = *frame.Body;
    constexpr float W = 1000.0f - 2.0f * KitStyle::Margin;
    constexpr float BodyH = H - KitStyle::HeaderHeight - KitStyle::Margin;
    // Room for two lines of buttons with 20 between them, measured for the normal height H.
    constexpr float ButtonsTop = BodyH - 2.0f * KitStyle::ButtonHeight - 20.0f;
    // The list takes what the buttons leave: a tablet's canvas is too short for the whole dialog, which is lower
    // there, and the buttons keep to its lower edge.
    auto& height = frame.Object().AddComponent<ScreenClassHeight>();
    height.NormalHeight = height.TallHeight = H;
    height.TabletHeight = TabletH;
    // The lower inset comes to two button heights plus 40, so the list ends 20 above the rerolls.
    // On a tablet the dialog is 160 lower, and the list alone gives up that height.
    SceneObject& listObj = K::Fill(body, "ListQuests", 0.0f, 0.0f, 0.0f, BodyH - ButtonsTop + 20.0f);
    LazyList& list = K::List(listObj, QuestRowHeight, 12.0f);
    // The capture refers to the component itself, not to the local name, so it stays valid after
    // this function returns for as long as the dialog exists.
    list.MakeRow = [&dialog](int index, SceneObject& row) { BuildQuestRow(dialog, index, row); };
    dialog.List = &list;

    // Each reroll button is half the width less 12, which leaves 24 between the two.
    SceneObject& gems = K::At(body, "ButtonRerollGems", 0.0f, ButtonsTop, W / 2.0f - 12.0f, KitStyle::ButtonHeight);
    dialog.PriceRerollGems = &K::AddPriceButton(gems);
    dialog.ButtonRerollGems = dialog.PriceRerollGems->Button;
    dialog.ButtonRerollAds = &Button(body, "ButtonRerollAds", W / 2.0f + 12.0f, ButtonsTop, W / 2.0f - 12.0f,
                                     KitStyle::ButtonHeight, "button", "merc.reroll_ad");
    dialog.ButtonSelectQuest = &Button(body, "ButtonSelectQuest", 0.0f, ButtonsTop + KitStyle::ButtonHeight + 20.0f, W,
                                       KitStyle::ButtonHeight, "button_green", "merc.start_quest");
    for (engine::Button* b : {dialog.ButtonRerollGems, dialog.ButtonRerollAds, dialog.ButtonSelectQuest}) {
        // The start button ends up at offset 0, flush with the lower edge, and the rerolls one
        // button height plus 20 above it.
        FromBottom(b->Object(), BodyH);
    }
    return dialog;
}

} // namespace

// The single entry point. The canvas must already hold the HUD and the bottom bar, because the
// counters are looked up in them by path.
void MercenariesPanelBuilder::Build(SceneObject& canvas) {
    // Comes ahead of everything else, since the rows and the hire dialog use this art's sprite
    // names.
    MercenaryArt::Ensure();
    canvas.CreateChild("QuestsManager").AddComponent<QuestsManager>();

    PanelFrame& frame = K::FeatureFrame(canvas, PanelName, "merc.title");
    SceneObject& panelObj = frame.Object();
    SceneObject& body = *frame.Body;
    auto& panel = panelObj.AddComponent<UIPanelMercenaries>();
    panel.Frame = &frame;
    panel.ButtonClose = frame.ButtonClose;
    for (int i = 0; i < MercenaryArt::AvatarCount; ++i) {
        // Every avatar gets no offset and the full square; a picture that needs other framing can
        // have its own values in its entry.
        panel.CharacterAvatars.push_back({MercenaryArt::AvatarName(i), {0.0f, 0.0f}, {AvatarSize, AvatarSize}});
    }

    panel.TextMercenariesCount = &Line(body, "TextMercenariesCount", 0.0f, 0.0f, 380.0f, 96.0f, 36);
    panel.TextMercenariesCount->Bold = true;
    SceneObject& slot = K::At(body, "ButtonIncreaseMercenariesLimit", 390.0f, 0.0f, 420.0f, KitStyle::ButtonHeight);
    panel.PriceMercenariesLimit = &K::AddPriceButton(slot);
    panel.ButtonIncreaseMercenariesLimit = panel.PriceMercenariesLimit->Button;
    panel.ButtonInformation = &Button(body, "ButtonInformation", BodyWidth - 120.0f, 0.0f, 120.0f,
                                      KitStyle::ButtonHeight, "button", "merc.help_button");
    // Made before the hire buttons so that its glow lies under them. Its text shares the area of
    // the free hire timer to the right of the button.
    SceneObject& tutorial = K::At(body, "ObjTutorial", 0.0f, 0.0f, BodyWidth, HeaderHeight);
    // Pointer returns a hidden glow; it is switched on here because the surrounding tutorial
    // object does the hiding for both glow and text.
    Pointer(tutorial, "Glow", 0.0f, 112.0f, 440.0f, KitStyle::ButtonHeight).SetActive(true);
    K::Label(K::At(tutorial, "TextTutorial", 460.0f, 112.0f, 496.0f, KitStyle::ButtonHeight), "merc.tutorial_hire", 30,
             TextAlignment::MiddleLeft, KitStyle::GoldColor);
    tutorial.SetActive(false);
    panel.ObjTutorial = &tutorial;
    panel.ButtonBuyMercenaryFree = &Button(body, "ButtonBuyMercenaryFree", 0.0f, 112.0f, 440.0f, KitStyle::ButtonHeight,
                                           "button_green", "merc.hire");
    panel.ButtonBuyMercenaryMoney = &Button(body, "ButtonBuyMercenaryMoney", 0.0f, 112.0f, 440.0f,
                                            KitStyle::ButtonHeight, "button_green", "merc.hire");
    // The free and the paid button share one place, so one has to start hidden; from then on the
    // panel must keep it to one at a time.
    panel.ButtonBuyMercenaryMoney->Object().SetActive(false);
    panel.TextTimerFreeMercenary = &Line(body, "TextTimerFreeMercenary", 460.0f, 112.0f, 496.0f, 96.0f, 30);
    // Down to the body's lower edge, which a tablet's shorter canvas raises.
    SceneObject& listObj = K::Fill(body, "ListMercenaries", 0.0f, HeaderHeight, 0.0f, 0.0f);
    LazyList& list = K::List(listObj, RowHeight, 16.0f);
    // Rows are built when the list calls this, possibly long after Build has returned. The capture
    // refers to the panel component, which must live as long as the list.
    list.MakeRow = [&panel](int index, SceneObject& row) { BuildRow(panel, index, row); };
    panel.List = &list;
    // Comes after the list, so that the cover lies over everything else in the panel.
    BuildClockCheck(panel, panelObj);

    // Found by object names, so renaming or moving these HUD and bottom bar objects means changing
    // the paths here.
    panel.CounterGold = canvas.Find("HUD/TextMoney");
    panel.CounterGems = canvas.Find("HUD/TextMoneyPremium");
    panel.CounterPrestige = canvas.Find("BottomBar/ButtonPrestigeUpgrades");

    // The dialogs are made on the canvas after the roster, so they open above it. The roster must
    // exist by now, because four of the builders store a pointer to it.
    panel.PanelHelp = &BuildHelp(canvas);
    panel.PanelHireMercenary = &BuildHire(canvas, panel);
    panel.PanelDiscardMercenary = &BuildDiscard(canvas, panel);
    panel.PanelReviveMercenary = &BuildRevive(canvas, panel);
    panel.PanelSelectQuest = &BuildChooseQuests(canvas, panel);
}
