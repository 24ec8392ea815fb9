/*
 * Builds the leaderboard screen as scene objects and hands the list, its rows and the name field
 * the pointers they work through. Build makes the frame first, then the LeaderboardUI component,
 * then the views and rows that register themselves in it, and last the name field, which keeps a
 * pointer to the list. The views and rows start hidden; LeaderboardUI shows one or another as a
 * load proceeds. Sibling order matters throughout, because later children are drawn over earlier
 * ones. Open only finds and shows a panel that Build has already put under the same canvas.
 */
#include "online/LeaderboardPanelBuilder.h"

#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Place.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/LeaderboardUI.h"
#include "online/LeaderboardUIItem.h"
#include "online/PanelLeaderboardName.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextAlignment;
using engine::Vector2;

constexpr Color PanelTint{0.13f, 0.12f, 0.16f, 1.0f};
constexpr Color ListTint{0.08f, 0.07f, 0.10f, 1.0f};
constexpr Color RowTint{0.22f, 0.20f, 0.26f, 1.0f};
constexpr Color FieldTint{0.05f, 0.05f, 0.07f, 1.0f};
// Translucent, unlike the other tints here: the highlight lies over the row's own panel, which has
// to show through it.
constexpr Color PlayerTint{1.0f, 0.78f, 0.25f, 0.45f};
constexpr Color TextColor{0.96f, 0.94f, 0.88f, 1.0f};
constexpr Color MutedText{0.76f, 0.73f, 0.68f, 1.0f};
constexpr Color MedalText{0.12f, 0.09f, 0.04f, 1.0f};
constexpr Color GoldTint{1.0f, 0.80f, 0.20f, 1.0f};
constexpr Color SilverTint{0.80f, 0.82f, 0.86f, 1.0f};
constexpr Color BronzeTint{0.80f, 0.50f, 0.26f, 1.0f};
constexpr Color LoaderTint{1.0f, 0.80f, 0.30f, 1.0f};

constexpr float TitleHeight = 110.0f;
constexpr float NameTop = 140.0f;
constexpr float NameHeight = 130.0f;
// 140 + 130 + 20 = 290, so the list starts 20 units below the name field and moves with it when
// either constant changes.
constexpr float ListTop = NameTop + NameHeight + 20.0f;
constexpr float HeaderHeight = 56.0f;
constexpr float RowHeight = 110.0f;
constexpr float RowSpacing = 8.0f;
// The header and the rows both take their columns from IndexWidth and ScoreWidth, which keeps the
// captions over the values.
constexpr float IndexWidth = 120.0f;
constexpr float ScoreWidth = 220.0f;
constexpr float MedalSize = 84.0f;

using K = PanelKit;

engine::Image& AddImage(SceneObject& obj, const std::string& sprite, Color color, bool sliced) {
    engine::Image& image = K::AddImage(obj, sprite, color, sliced);
    // Aspect is kept only for a whole, named sprite. A sliced one is meant to stretch to its
    // rectangle, and an empty name gives no picture whose proportions could be kept.
    image.PreserveAspect = !sliced && !sprite.empty();
    return image;
}

// A text the list writes (names, places, scores).
engine::Text& MakeText(SceneObject& parent, const std::string& name, const std::string& content, int size,
                       TextAlignment alignment, Color color = TextColor) {
    return K::Value(parent.CreateChild(name), content, size, alignment, color);
}

// A translated static label.
engine::Text& MakeLabel(SceneObject& parent, const std::string& name, const std::string& key, int size,
                        TextAlignment alignment, Color color = TextColor) {
    return K::Label(parent.CreateChild(name), key, size, alignment, color);
}

// A decorative image that lets presses through to the list under it, so a drag that starts on it still scrolls.
engine::Image& AddDecor(SceneObject& obj, const std::string& sprite, Color color, bool sliced) {
    engine::Image& image = AddImage(obj, sprite, color, sliced);
    image.RaycastTarget = false;
    return image;
}

void BuildTitle(PanelFrame& frame) {
    SceneObject& panel = frame.Object();
    SceneObject& icon = panel.CreateChild("IconLeaderboard");
    engine::Place::TopLeft(icon, 30.0f, 15.0f, 96.0f, 96.0f);
    AddDecor(icon, "icon_leaderboard", Color::White(), false);
    // The title sits beside the podium.
    frame.Title->Object().GetTransform().AnchoredPosition.X = 146.0f;
}

PanelLeaderboardName& BuildNamePanel(SceneObject& panel, LeaderboardUI& list) {
    SceneObject& obj = panel.CreateChild("PanelLeaderboardName");
    engine::Place::Band(obj, NameTop, NameHeight, 30.0f);
    AddDecor(obj, "panel", RowTint, true);

    engine::Text& label = MakeLabel(obj, "TextLabel", "leaderboard.your_name", 32, TextAlignment::MiddleLeft, MutedText);
    engine::Place::TopLeft(label.Object(), 24.0f, 0.0f, 250.0f, NameHeight);

    SceneObject& inputObj = obj.CreateChild("InputUserName");
    engine::Place::Stretch(inputObj, 280.0f, 12.0f, 16.0f, 12.0f);
    // Uses AddImage rather than AddDecor, because decor turns RaycastTarget off and presses on the
    // field would then pass through it.
    AddImage(inputObj, "panel", FieldTint, true);
    auto& input = inputObj.AddComponent<engine::InputField>();
    input.CharacterLimit = PanelLeaderboardName::MaxNameLength;

    engine::Text& text = MakeText(inputObj, "Text", "", 40, TextAlignment::MiddleLeft);
    // What the player types is shown as typed, tags and all.
    text.RichText = false;
    text.HorizontalOverflow = engine::HorizontalWrapMode::Overflow;
    engine::Place::Stretch(text.Object(), 24.0f, 0.0f, 24.0f, 0.0f);
    engine::Text& placeholder =
        MakeLabel(inputObj, "Placeholder", "leaderboard.type_name", 36, TextAlignment::MiddleLeft, MutedText);
    engine::Place::Stretch(placeholder.Object(), 24.0f, 0.0f, 24.0f, 0.0f);
    // The input works on these two child texts, so they must stay its children and live as long as
    // it does.
    input.TextComponent = &text;
    input.Placeholder = &placeholder;

    auto& name = obj.AddComponent<PanelLeaderboardName>();
    // The list must already exist here, which is why Build makes the name panel after it. Both sit
    // under the same panel.
    name.LeaderboardUI = &list;
    name.InputUserName = &input;
    return name;
}

// Makes one of a row's three medals. They all take the same spot and start hidden. The position
// comes out as x = (120 - 84) / 2 + 10 = 28 and y = (110 - 84) / 2 = 13, so the medal's centre is
// at x = 70, the same as that of TextIndex, which starts at 10 and is 120 wide.
SceneObject& BuildMedal(SceneObject& row, const std::string& name, const std::string& number, Color tint) {
    SceneObject& medal = row.CreateChild(name);
    engine::Place::TopLeft(medal, (IndexWidth - MedalSize) / 2.0f + 10.0f, (RowHeight - MedalSize) / 2.0f, MedalSize,
                           MedalSize);
    AddDecor(medal, "", tint, false);
    engine::Text& text = MakeText(medal, "TextMedal", number, 44, TextAlignment::MiddleCenter, MedalText);
    text.Bold = true;
    engine::Place::Stretch(text.Object(), 0.0f, 0.0f, 0.0f, 0.0f);
    medal.SetActive(false);
    return medal;
}

// Builds one reusable row widget and fills in the pointers of its LeaderboardUIItem. The texts
// stay empty until LeaderboardUI::ShowRows calls Setup with a row's data. `number` is 1-based and
// used only in the object's name.
LeaderboardUIItem& BuildRow(SceneObject& content, std::size_t number) {
    SceneObject& row = content.CreateChild("LeaderboardUIItem_" + std::to_string(number));
    row.GetTransform().SizeDelta = Vector2{0.0f, RowHeight};
    AddDecor(row, "panel", RowTint, true);
    auto& item = row.AddComponent<LeaderboardUIItem>();

    // First, so that it lies under everything else of the row.
    item.ObjPlyer = &row.CreateChild("ObjPlyer");
    engine::Place::Stretch(*item.ObjPlyer, 0.0f, 0.0f, 0.0f, 0.0f);
    AddDecor(*item.ObjPlyer, "panel", PlayerTint, true);
    item.ObjPlyer->SetActive(false);

    item.ObjGold = &BuildMedal(row, "ObjGold", "1", GoldTint);
    item.ObjSilver = &BuildMedal(row, "ObjSilver", "2", SilverTint);
    item.ObjBronze = &BuildMedal(row, "ObjBronze", "3", BronzeTint);

    item.TextIndex = &MakeText(row, "TextIndex", "", 40, TextAlignment::MiddleCenter);
    item.TextIndex->Bold = true;
    item.TextIndex->HorizontalOverflow = engine::HorizontalWrapMode::Overflow;
    engine::Place::TopLeft(item.TextIndex->Object(), 10.0f, 0.0f, IndexWidth, RowHeight);

    item.TextName = &MakeText(row, "TextName", "", 38, TextAlignment::MiddleLeft);
    // Names come from other players: a tag in one is shown as typed, never applied.
    item.TextName->RichText = false;
    // A name too long for its box is cut at the row's height instead of running into the
    // neighbouring rows.
    item.TextName->VerticalOverflow = engine::VerticalWrapMode::Truncate;
    // The left margin of 150 leaves 20 units after the place column, which ends at 130. The right
    // margin of 250 leaves 6 units before the score column, which takes up 24 + 220 = 244.
    engine::Place::Stretch(item.TextName->Object(), IndexWidth + 30.0f, 0.0f, ScoreWidth + 30.0f, 0.0f);

    item.TextScore = &MakeText(row, "TextScore", "", 38, TextAlignment::MiddleRight);
    item.TextScore->Bold = true;
    item.TextScore->HorizontalOverflow = engine::HorizontalWrapMode::Overflow;
    engine::Place::TopRight(item.TextScore->Object(), 24.0f, 0.0f, ScoreWidth, RowHeight);

    // ShowRows hides all items before each fill and shows only those it has data for, so an unused
    // row stays out of sight.
    row.SetActive(false);
    return item;
}

// The side offsets are those of BuildRow plus 8, because rows are inset by the list's padding and
// the header is not: 10 becomes 18 for the place, 30 becomes 38 for the name and 24 becomes 32 for
// the score. Change them together with RowSpacing.
void BuildHeader(SceneObject& parent) {
    SceneObject& header = parent.CreateChild("Header");
    engine::Place::Band(header, 0.0f, HeaderHeight, 0.0f);
    engine::Text& place = MakeText(header, "TextPlace", "#", 30, TextAlignment::MiddleCenter, MutedText);
    engine::Place::TopLeft(place.Object(), 18.0f, 0.0f, IndexWidth, HeaderHeight);
    engine::Text& name = MakeLabel(header, "TextName", "leaderboard.name", 30, TextAlignment::MiddleLeft, MutedText);
    engine::Place::Stretch(name.Object(), IndexWidth + 38.0f, 0.0f, ScoreWidth + 38.0f, 0.0f);
    engine::Text& score = MakeLabel(header, "TextScore", "leaderboard.best_level", 30, TextAlignment::MiddleRight, MutedText);
    engine::Place::TopRight(score.Object(), 32.0f, 0.0f, ScoreWidth + 60.0f, HeaderHeight);
}

void BuildList(SceneObject& loaded, LeaderboardUI& list) {
    BuildHeader(loaded);

    SceneObject& scrollObj = loaded.CreateChild("Scroll");
    // The scroll area begins at 56 + 8 = 64, below the header. The header is its sibling rather
    // than its child, so it stays put while the rows move.
    engine::Place::Stretch(scrollObj, 0.0f, HeaderHeight + 8.0f, 0.0f, 0.0f);
    // The list's background catches the presses that start a drag.
    AddImage(scrollObj, "panel", ListTint, true);
    auto& scroll = scrollObj.AddComponent<engine::ScrollRect>();

    SceneObject& content = scrollObj.CreateChild("Content");
    auto& t = content.GetTransform();
    // The anchors span the full width but share one horizontal edge, and the pivot lies on that
    // edge too. The content therefore follows the width of the scroll area, while a change of
    // height grows away from that edge.
    t.AnchorMin = Vector2{0.0f, 0.0f};
    t.AnchorMax = Vector2{1.0f, 0.0f};
    t.Pivot = Vector2{0.5f, 0.0f};
    t.AnchoredPosition = Vector2{0.0f, 0.0f};
    t.SizeDelta = Vector2{0.0f, 0.0f};
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.Spacing = RowSpacing;
    layout.PaddingTop = RowSpacing;
    layout.PaddingBottom = RowSpacing;
    // The left and right padding is what the 8 extra units in BuildHeader's offsets make up for.
    layout.PaddingLeft = RowSpacing;
    layout.PaddingRight = RowSpacing;
    // LeaderboardUI reaches the layout group through Scroll->Content; without this its rebuild
    // before scrolling would do nothing.
    scroll.Content = &content;
    list.Scroll = &scroll;

    for (std::size_t i = 0; i < LeaderboardUI::MinItemCount; ++i) {
        // ShowRows writes the p-th row into Items[p], so the items must be pushed in the order in
        // which they are stacked. Their number also caps how many rows can be shown.
        list.Items.push_back(&BuildRow(content, i + 1));
    }
}

// LeaderboardUI::Update turns LoaderIcon for as long as ObjLoader is active. The icon and the text
// have centres 150 apart and half heights of 55 and 40, which leaves 55 units between them.
void BuildLoader(SceneObject& ui, LeaderboardUI& list) {
    SceneObject& loader = ui.CreateChild("ObjLoader");
    engine::Place::Stretch(loader, 0.0f, 0.0f, 0.0f, 0.0f);
    SceneObject& icon = loader.CreateChild("IconLoader");
    engine::Place::Centred(icon, -60.0f, 110.0f, 110.0f);
    AddDecor(icon, "", LoaderTint, false);
    engine::Text& text = MakeLabel(loader, "TextLoading", "leaderboard.loading", 40, TextAlignment::MiddleCenter, MutedText);
    engine::Place::Centred(text.Object(), 90.0f, 800.0f, 80.0f);
    loader.SetActive(false);
    list.ObjLoader = &loader;
    list.LoaderIcon = &icon;
}

// Shown when the device is not reachable as a load starts. It has no retry button; enabling the
// list again starts a new load.
void BuildNotLoaded(SceneObject& ui, LeaderboardUI& list) {
    SceneObject& notLoaded = ui.CreateChild("ObjNotLoaded");
    engine::Place::Stretch(notLoaded, 0.0f, 0.0f, 0.0f, 0.0f);
    engine::Text& text =
        MakeLabel(notLoaded, "TextNotLoaded", "leaderboard.no_connection", 40, TextAlignment::MiddleCenter);
    engine::Place::Centred(text.Object(), 0.0f, 860.0f, 300.0f);
    notLoaded.SetActive(false);
    list.ObjNotLoaded = &notLoaded;
}

// The service could not be reached or answered badly: say so and offer to try again.
void BuildLoadFailed(SceneObject& ui, LeaderboardUI& list) {
    SceneObject& failed = ui.CreateChild("ObjLoadFailed");
    engine::Place::Stretch(failed, 0.0f, 0.0f, 0.0f, 0.0f);
    engine::Text& text = MakeLabel(failed, "TextLoadFailed", "leaderboard.load_failed", 40, TextAlignment::MiddleCenter);
    engine::Place::Centred(text.Object(), -80.0f, 860.0f, 220.0f);
    SceneObject& retry = failed.CreateChild("ButtonRetry");
    engine::Place::Centred(retry, 120.0f, 420.0f, KitStyle::ButtonHeight);
    // The button lives under the list, so the list outlives the handler.
    K::AddButton(retry, "button_green", "leaderboard.retry").AddOnClick([&list] { list.Load(); });
    // LoadLeaderboard hides this view at the start of each load, so a press on retry also clears
    // the message.
    failed.SetActive(false);
    list.ObjLoadFailed = &failed;
}

} // namespace

SceneObject& LeaderboardPanelBuilder::Build(SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, PanelName, "leaderboard.title");
    SceneObject& panel = frame.Object();
    // Relies on FeatureFrame having put an Image on the panel.
    panel.GetComponent<engine::Image>()->Color = PanelTint;
    BuildTitle(frame);

    SceneObject& ui = panel.CreateChild("LeaderboardUI");
    engine::Place::Stretch(ui, 30.0f, ListTop, 30.0f, 30.0f);
    // Enabling this component starts a load, so the panel must still be inactive here, before the
    // views are wired. Nothing in Build hides it; that is left to FeatureFrame.
    auto& list = ui.AddComponent<LeaderboardUI>();

    SceneObject& loaded = ui.CreateChild("ObjLoaded");
    engine::Place::Stretch(loaded, 0.0f, 0.0f, 0.0f, 0.0f);
    loaded.SetActive(false);
    list.ObjLoaded = &loaded;
    BuildList(loaded, list);
    BuildNotLoaded(ui, list);
    BuildLoadFailed(ui, list);
    // Built after the other views so that it covers them. LoadLeaderboard shows ObjLoaded while
    // the loader is still up, and takes the loader away only once the rows are filled and scrolled
    // into place.
    BuildLoader(ui, list);

    BuildNamePanel(panel, list);
    return panel;
}

// Looks the panel up by the same name that Build gave it. Showing it enables the list, whose
// OnEnable starts a fresh load, so the caller need not ask for one. When there is no panel,
// nothing is changed.
bool LeaderboardPanelBuilder::Open(SceneObject& canvas) {
    SceneObject* panel = canvas.Find(PanelName);
    if (panel == nullptr) {
        return false;
    }
    panel->SetAsLastSibling();
    panel->SetActive(true);
    return true;
}
