/*
 * Builds the daily bonus calendar and hands its parts to UIPanelDailyBonus: the status lines, the
 * hint and one cell for each day of the cycle. A cell's index settles its place in the grid, its
 * day number and its entry in the reward table. Cells start with the claim button and the claimed
 * look hidden; DailyBonusItem switches them later. The main-screen button is looked up on the
 * canvas at the end, so the HUD and the bottom bar have to be built before this runs.
 */
#include "rewards/DailyBonusPanelBuilder.h"

#include <string>

#include "common/kit/KitStyle.h"
#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/PanelSwitcher.h"
#include "localization/LocalizationManager.h"
#include "rewards/DailyBonusItem.h"
#include "rewards/DailyBonusRules.h"
#include "rewards/UIPanelDailyBonus.h"

using K = PanelKit;
using engine::TextAlignment;

namespace {

constexpr engine::Color FragmentTint{0.78f, 0.62f, 1.0f, 1.0f};
// Dark enough that a claimed day reads as done at a glance.
constexpr engine::Color ClaimedShade{0.0f, 0.0f, 0.0f, 0.72f};

// The caption of a duplicates reward: which weapons it raises.
const char* WeaponsCaptionKey(const DailyBonusReward& r) {
    if (r.Type == DailyBonusReward::Kind::AllWeapons) {
        return "daily.kind_all";
    }
    static constexpr const char* ByQuality[] = {"daily.kind_com", "daily.kind_good", "daily.kind_rare",
                                                "daily.kind_epic", "daily.kind_leg"};
    // Counts on the weapon list being grouped by quality in threes: first positions 0, 3, 6, 9 and
    // 12 give 0 to 4. Anything outside falls back to the general caption.
    const int quality = r.FirstWeapon / 3;
    return quality >= 0 && quality < 5 ? ByQuality[quality] : "daily.kind_all";
}

void MakeCell(UIPanelDailyBonus& panel, engine::SceneObject& grid, int cell, float w, float h) {
    // Cells fill row by row: with four columns, cell 5 lands in column 1 of row 1, both counted
    // from 0.
    const int col = cell % DailyBonusPanelBuilder::Columns;
    const int row = cell / DailyBonusPanelBuilder::Columns;
    constexpr float Gap = 12.0f;
    engine::SceneObject& o =
        K::At(grid, "DailyBonusItem_" + std::to_string(cell + 1), col * (w + Gap), row * (h + Gap), w, h);
    auto& item = o.AddComponent<DailyBonusItem>();
    item.Controller = &panel;

    engine::SceneObject& notClaimed = K::Fill(o, "ObjNotClaimed");
    K::AddImage(notClaimed, "", KitStyle::RowColor).RaycastTarget = false;
    item.ObjNotClaimed = &notClaimed;

    // The claim button lies under the cell's picture: a lit cell is the one to claim.
    engine::SceneObject& get = K::Fill(o, "ButtonGet");
    item.ButtonGet = &K::AddButton(get, "button_green");
    get.SetActive(false);

    // Indexes count from 0 but days from 1, so cell 0 is day 1, in the object's name too.
    item.Day = cell + 1;
    item.TextDay =
        &K::Value(K::At(o, "TextDay", 0.0f, 2.0f, w, 36.0f), LocalizationManager::Format("daily.day", cell + 1), 28);
    item.TextDay->Bold = true;

    // The index is not checked, so `cell` must be below CycleDays, as Build's loop ensures.
    const DailyBonusReward& r = DailyBonusRules::Rewards()[static_cast<std::size_t>(cell)];
    const bool gems = r.Type == DailyBonusReward::Kind::Gems;
    const bool fragments = r.Type == DailyBonusReward::Kind::WeaponFragments;
    engine::Image& icon = K::AddImage(K::At(o, "Icon", 12.0f, 48.0f, 64.0f, 64.0f), gems ? "icon_gem" : "icon_weapons");
    // The icon lies over the claim button, so it must let presses through.
    icon.RaycastTarget = false;
    if (fragments) {
        icon.Color = FragmentTint;
    }
    // Gems and fragments show a plain amount such as "25"; weapon duplicates show what each weapon
    // gains, such as "+3".
    const std::string amount = gems || fragments ? std::to_string(r.Amount) : "+" + std::to_string(r.Amount);
    K::Value(K::At(o, "TextAmount", 80.0f, 48.0f, w - 88.0f, 64.0f), amount, 34, TextAlignment::MiddleLeft,
             gems ? KitStyle::GemColor : KitStyle::TextColor)
        .Bold = true;
    if (!gems) {
        K::Label(K::At(o, "TextKind", 4.0f, 118.0f, w - 8.0f, 40.0f),
                 fragments ? "daily.kind_fragments" : WeaponsCaptionKey(r), 28, TextAlignment::MiddleCenter,
                 KitStyle::DimTextColor);
    }

    // Made last so that the shade covers the picture, amount and caption.
    engine::SceneObject& claimed = K::Fill(o, "ObjClaimed");
    K::AddImage(claimed, "", ClaimedShade).RaycastTarget = false;
    K::Label(K::At(claimed, "Text", 0.0f, h - 52.0f, w, 44.0f), "daily.claimed", 30, TextAlignment::MiddleCenter,
             KitStyle::GoldColor)
        .Bold = true;
    claimed.SetActive(false);
    item.ObjClaimed = &claimed;

    // Pushed in cell order, so an item's position in the list equals its cell index.
    panel.DailyBonusItems.push_back(&item);
}

} // namespace

void DailyBonusPanelBuilder::Build(engine::SceneObject& canvas) {
    PanelFrame& frame = K::FeatureFrame(canvas, "UIPanelDailyBonus", "daily.title");
    engine::SceneObject& body = *frame.Body;
    auto& panel = frame.Object().AddComponent<UIPanelDailyBonus>();

    constexpr float Top = 110.0f;
    panel.TextTime = &K::Value(K::At(body, "TextTime", 0.0f, 0.0f, 956.0f, 56.0f), "", KitStyle::LabelSize);
    panel.TextTime->Bold = true;
    panel.TextClockCheck = &K::Value(K::At(body, "TextClockCheck", 0.0f, 56.0f, 956.0f, 48.0f), "", KitStyle::SmallSize,
                                     TextAlignment::MiddleCenter, KitStyle::PriceShortColor);
    panel.TextClockCheck->Object().SetActive(false);
    // Takes up the same rectangle as TextTime, so the two would overlap if shown together.
    engine::SceneObject& hint = K::At(body, "ObjHint", 0.0f, 0.0f, 956.0f, 56.0f);
    K::Label(hint, "daily.hint", KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::GoldColor).Bold = true;
    panel.ObjHint = &hint;

    engine::SceneObject& grid = K::Fill(body, "Cells", 0.0f, Top, 0.0f, 0.0f);
    // Must equal the Gap in MakeCell, which spaces the cells whose size is worked out here. The
    // width is (956 - 36) / 4 = 230. The row count rounds up, (28 + 3) / 4 = 7, and the height is
    // (1372 - 110 - 72) / 7 = 170.
    constexpr float Gap = 12.0f;
    constexpr float CellW = (956.0f - Gap * (Columns - 1)) / Columns;
    constexpr int Rows = (DailyBonusRules::CycleDays + Columns - 1) / Columns;
    constexpr float CellH = (1372.0f - Top - Gap * (Rows - 1)) / Rows;
    for (int cell = 0; cell < DailyBonusRules::CycleDays; ++cell) {
        MakeCell(panel, grid, cell, CellW, CellH);
    }

    // The main-screen button opens the calendar like the bottom bar's buttons open theirs.
    panel.ButtonDailyBonus = canvas.Find("HUD/ButtonDailyBonus");
    engine::SceneObject* bar = canvas.Find("BottomBar");
    auto* switcher = bar ? bar->GetComponent<PanelSwitcher>() : nullptr;
    // Without the bar, its switcher or the button, the calendar is still built but no entry opens
    // it. The entry's name repeats the one given to the frame above.
    if (switcher && panel.ButtonDailyBonus) {
        switcher->Entries.push_back(
            PanelSwitcher::Entry{panel.ButtonDailyBonus->GetComponent<engine::Button>(), "UIPanelDailyBonus"});
    }
}
