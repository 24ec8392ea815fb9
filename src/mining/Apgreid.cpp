/*
 * Holds the hero tables with the price and damage rules, and drives one row of the hero list from
 * them. A refresh runs through Setup, which reads gold, level and bought skills from the record,
 * works out price and damage, then writes the texts, the button state and the icons. Fixed-mode
 * prices, damage and formatted texts are cached in the row beside the inputs they came from, so a
 * refresh with unchanged inputs does little work. OnClickUpgrade prices the press first, then
 * pays, raises the level and refreshes the diggers, the panel and the row. Damage for position 1
 * also updates TapMultiplicatorState, which lies outside the row.
 */
#include "mining/Apgreid.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "achievements/MissionsManager.h"
#include "common/BigNumberFormat.h"
#include "common/SoundCue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/Game.h"
#include "mining/GraphicsDataCollection.h"
#include "mining/PanelUpgrades.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "mining/TapMultiplicatorState.h"
#include "mining/UIPanelHeroSkills.h"
#include "mining/UpgradesMult.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"

namespace {

// c - 1, the ratio that turns a run of k geometric level prices into one closed sum.
constexpr double CoofPriceStep = 0.0700000524520874;
// The single-precision 1.01 widened: the character's damage grows by it per level.
constexpr double CoofTapDamageWide = static_cast<double>(Apgreid::CoofTapDamage);

// Guards each table lookup by position - 1. Position 0 fails here, although HeroLevel accepts it
// as an index into the record.
bool ValidPosition(int position) {
    return position >= 1 && position <= Apgreid::HeroCount;
}

// Damage steps from level 200 on: 1 below, then 4 × floor((L − 175) / 25).
std::int64_t LevelStep(int level) {
    if (level < 200) {
        return 1;
    }
    // The integer division does the flooring: levels 200 to 224 give 4 × 1 = 4, level 225 gives 4
    // × 2 = 8 and level 250 gives 12.
    return 4 * ((std::int64_t{level} - 175) / 25);
}

// HeroName returns this by reference, so it has to outlive the call; a local string would leave
// the caller with a dangling reference.
const std::string kEmpty;
const std::string kUnknown = "???";

// Bit for bit, so that a NaN matches itself and -0 does not match 0: both format differently from their peers.
bool SameNumber(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Spares the copy into the text when it already shows the value.
void Show(engine::Text& text, const std::string& value) {
    if (text.GetText() != value) {
        text.SetText(value);
    }
}

} // namespace

// Built once, on first use. The three tables share one order, so entry position - 1 must mean the
// same hero in each of them.
const std::array<double, Apgreid::HeroCount>& Apgreid::startPrices() {
    static const std::array<double, HeroCount> prices{
        5,      50,   250,    1000,   4000,   20000,  100000, 400000, 2500000, 1.5e7,  1e8,    8e8,    6.5e9, 5e10,
        4.5e11, 4e12, 3.6e13, 3.2e14, 2.7e15, 2.4e16, 3e17,   9e18,   3.5e20,  1.4e22, 4.2e24, 2.1e27, 5e39,  7.5e50,
        1e65,   1e79, 1e90,   1e103,  1e115,  5e127,  1e140,  1e156,  1e170,   1e187,  1e205,  1e225,  1e245, 1e265};
    return prices;
}

const std::array<double, Apgreid::HeroCount>& Apgreid::startDamage() {
    // The leading 0 only keeps the indexes aligned: ComputeDamage returns for position 1 before it
    // reads this table.
    static const std::array<double, HeroCount> damage{
        0,        5,        22,       74,       245,     976,      3725,    10859,    47143,    186900,   782000,
        3721000,  1.701e7,  6.948e7,  4.607e8,  3.017e9, 2e10,     1.31e11, 8.147e11, 5.335e12, 4.914e13, 1.086e15,
        3.112e16, 9.173e17, 2.027e20, 7.469e22, 1.31e32, 9.655e44, 1e56,    1e67,     1e78,     1e89,     1e100,
        1e112,    1e123,    1e140,    1e155,    1e169,   1e182,    1e199,   1e218,    1e237};
    return damage;
}

const std::array<std::string, Apgreid::HeroCount>& Apgreid::DiggerNames() {
    static const std::array<std::string, HeroCount> names{
        "Steve",      "Meronor",   "Lethket",  "Rot'athi",  "Arthoth",    "Feldos",      "Merket",
        "Mundor",     "Arul",      "Arippus",  "Xerosal",   "Stonebeard", "Blacktongue", "Olul",
        "Shasedra",   "Rockskull", "Avosal",   "Picoggoth", "Opthoth",    "Ghosteye",    "Derpclaw",
        "Avippe",     "Nil-Nad",   "Picippus", "Finul",     "Maimtooth",  "Gorehorn",    "Feldtoroth",
        "Lithehands", "Greybone",  "Prazmol",  "Naak-Zol",  "Hodrol",     "Dhalari",     "Sod-Vec",
        "Vazo",       "Toros",     "Rustnail", "Kasper",    "Mindo",      "Sepacon",     "Krashpicker"};
    return names;
}

const std::string& Apgreid::HeroName(int position) {
    return ValidPosition(position) ? DiggerNames()[static_cast<std::size_t>(position - 1)] : kEmpty;
}

std::int32_t Apgreid::TapMultiplicatorDps() {
    return TapMultiplicatorState::Get().TapMultiplicatorDps;
}

void Apgreid::SetTapMultiplicatorDps(std::int32_t value) {
    TapMultiplicatorState::Get().TapMultiplicatorDps = value;
}

// The record's Upgrades are indexed by the position itself, unlike the hero tables and
// HeroSkillsBought, which use position - 1.
std::int32_t Apgreid::HeroLevel(int position) {
    const auto& upgrades = Progress::game().Upgrades;
    if (position < 0 || static_cast<std::size_t>(position) >= upgrades.size()) {
        return 0;
    }
    return upgrades[static_cast<std::size_t>(position)];
}

// Rounds down before the reduction, so the result can still have a fraction. Position 2 at level 3
// gives floor(50 × 1.225) = 61, and a reduction of 0.9 makes that 54.9. An invalid position costs
// 0.
double Apgreid::GetPrice(int position, int level) {
    if (!ValidPosition(position)) {
        return 0.0;
    }
    double s = startPrices()[static_cast<std::size_t>(position - 1)];
    double reduction = static_cast<double>(PrestigeCoefficients::Get().PriceCostReductionCoof);
    return std::floor(s * std::pow(CoofPrice, level)) * reduction;
}

Apgreid::PressPrice Apgreid::GetPressPrice(int position, int level, MultType mode, double gold, float priceReduction) {
    PressPrice result;
    if (!ValidPosition(position)) {
        return result;
    }
    const double s = startPrices()[static_cast<std::size_t>(position - 1)];
    const double r = static_cast<double>(priceReduction);
    if (mode == MultType::x1) {
        result.Price = std::floor(s * std::pow(CoofPrice, level)) * r;
        result.Count = 1;
        return result;
    }
    if (mode != MultType::max) {
        const int k = UpgradesMult::GetMultiplier(mode);
        // Closed form of the geometric sum s·c^L + … + s·c^(L+k−1). With s = 5, level 0, k = 10
        // and no reduction it is 5 × (1.967 − 1) / 0.07, about 69.08. Unlike the single-level
        // price, it is not rounded down.
        result.Price = s * (std::pow(CoofPrice, double(level) + k) - std::pow(CoofPrice, level)) / CoofPriceStep * r;
        result.Count = k;
        return result;
    }
    // Level prices summed one by one, exactly as the player pays them, while the gold covers the next one.
    double sum = 0.0;
    std::int32_t n = 0;
    while (n < MaxPurchaseLevels) {
        double next = sum + s * std::pow(CoofPrice, double(level) + n) * r;
        // Written as a negated comparison so that a NaN sum or NaN gold also ends the loop. With s
        // = 5, level 0, no reduction and 16 gold, the running sums are 5, 10.35 and 16.07, so two
        // levels are bought for 10.35.
        if (!(next <= gold)) {
            break;
        }
        sum = next;
        ++n;
    }
    result.Count = n;
    // When not even one level is affordable, the price of the next single level is given with a
    // count of 0, so the row still has a price to show.
    result.Price = n >= 1 ? sum : std::floor(s * std::pow(CoofPrice, level)) * r;
    return result;
}

double Apgreid::ComputeDamage(int position, int level, double prestigePoints, double skillMultiplier,
                              double globalDPSBonus, std::int32_t* tapMultiplicatorDps) {
    if (!ValidPosition(position)) {
        return 0.0;
    }
    const std::int64_t a = LevelStep(level);
    // Prestige points act as percent on a base factor of 2: 0 points give 2, 50 points give 3.
    const double p = (prestigePoints / 100.0 + 1.0) * 2.0;
    if (position == 1) {
        if (tapMultiplicatorDps) {
            // The character's level step feeds only the tap share, not its damage: levels below
            // 200 give log2(1) = 0, level 200 gives log2(4) = 2, and level 250 gives log2(12) =
            // 3.58, rounded to 4.
            float log = std::log2(static_cast<float>(a));
            *tapMultiplicatorDps = static_cast<std::int32_t>(std::nearbyint(log));
        }
        // Rounded down before the skill multiplier, while digging heroes are rounded after it. The
        // global DPS bonus has no part in the character's damage.
        return skillMultiplier * std::floor(p * (std::pow(CoofTapDamageWide, level) * level));
    }
    const double base = startDamage()[static_cast<std::size_t>(position - 1)];
    // Position 2 with no prestige points and both multipliers at 1 deals 2 × 5 × 1 × 199 = 1990 at
    // level 199 and 2 × 5 × 4 × 200 = 8000 at level 200, where the step sets in.
    return std::floor(skillMultiplier * (globalDPSBonus * (p * (base * static_cast<double>(a) * level))));
}

double Apgreid::GetDamage(int position, int level) {
    if (!ValidPosition(position)) {
        return 0.0;
    }
    std::int32_t tap = TapMultiplicatorDps();
    double damage = ComputeDamage(position, level, Progress::game().PrestigePointsValue(),
                                  SkillsManager::CalculateHeroDamageMultiplier(position - 1),
                                  SkillBonuses::Get().GlobalDPSBonus, &tap);
    if (position == 1) {
        // For position 1 this is more than a query: asking for the damage at some other level also
        // replaces the tap share with that level's value.
        SetTapMultiplicatorDps(tap);
    }
    return damage;
}

double Apgreid::GetTotalPrice(int position, int level) {
    return TotalPrice(position, level, UpgradesMult::CurrentType(), Progress::game().MoneyValue());
}

double Apgreid::TotalPrice(int position, int level, MultType mode, double gold) {
    const float reduction = PrestigeCoefficients::Get().PriceCostReductionCoof;
    // A press of a fixed mode costs the same whatever the gold, so it is summed again only when its inputs move.
    if (mode != MultType::max && fixedPrice.Valid && fixedPrice.Position == position && fixedPrice.Level == level &&
        fixedPrice.Mode == mode &&
        std::bit_cast<std::uint32_t>(fixedPrice.Reduction) == std::bit_cast<std::uint32_t>(reduction)) {
        return fixedPrice.Price;
    }
    PressPrice price = GetPressPrice(position, level, mode, gold, reduction);
    if (mode != MultType::max) {
        // Only fixed modes are stored. The max price depends on the gold, which is not part of the
        // key.
        fixedPrice = FixedPrice{position, level, mode, reduction, price.Price, true};
    }
    if (mode == MultType::max) {
        // OnClickUpgrade reads this count right after pricing, so it must come from the same
        // calculation as the returned price.
        canPurchase = price.Count;
        if (TextPurchaseCount) {
            if (!purchaseCountText.Valid || purchaseCountText.Number != price.Count) {
                purchaseCountText =
                    FormattedText{static_cast<double>(price.Count), "x" + std::to_string(price.Count), true};
            }
            Show(*TextPurchaseCount, purchaseCountText.Text);
        }
    }
    return price.Price;
}

double Apgreid::RowDamage(int position, std::int32_t level, double prestigePoints, std::int32_t bought) {
    const double globalBonus = SkillBonuses::Get().GlobalDPSBonus;
    const ShownDamage& d = shownDamage;
    // The skill multiplier is not compared itself; the number of bought skills stands in for it.
    // Any further input to GetDamage has to join this key, or the row keeps showing an old value.
    if (d.Valid && d.Position == position && d.Level == level && d.Bought == bought &&
        SameNumber(d.PrestigePoints, prestigePoints) && SameNumber(d.GlobalBonus, globalBonus)) {
        if (position == 1) {
            SetTapMultiplicatorDps(d.TapMultiplicatorDps); // as working it out again would
        }
        return d.Damage;
    }
    const double damage = GetDamage(position, level);
    shownDamage =
        ShownDamage{position, level, bought, prestigePoints, globalBonus, damage, TapMultiplicatorDps(), true};
    return damage;
}

Apgreid::TextInputs Apgreid::TextInputs::Now() {
    return TextInputs{BigNumberFormat::CurrentNotation(), &BigNumberFormat::DeviceCulture().Name,
                      &Progress::game().CurrentLanguage, UpgradesMult::CurrentType()};
}

void Apgreid::CheckTextInputs(const TextInputs& inputs) {
    // Compares the strings by content and keeps copies below, because the snapshot's pointers are
    // good for one refresh only. Both pointers must be set, as Now() does.
    if (inputs.Notation == formattedNotation && *inputs.Culture == formattedCulture &&
        *inputs.Language == formattedLanguage) {
        return;
    }
    formattedNotation = inputs.Notation;
    formattedCulture = *inputs.Culture;
    formattedLanguage = *inputs.Language;
    ForgetTexts();
}

// purchaseCountText is left alone: it is an "x" and a plain integer, which neither notation,
// culture nor language changes.
void Apgreid::ForgetTexts() {
    priceText.Valid = false;
    damageText.Valid = false;
    levelText.Valid = false;
}

const std::string& Apgreid::PriceText(double price) {
    if (!priceText.Valid || !SameNumber(priceText.Number, price)) {
        priceText =
            FormattedText{price, BigNumberFormat::FormatNumber(price, BigNumberFormat::CurrentNotation()), true};
    }
    return priceText.Text;
}

const std::string& Apgreid::DamageText(double damage) {
    if (!damageText.Valid || !SameNumber(damageText.Number, damage)) {
        // The first hero's label has always stood one space in; a table text cannot start with a space.
        const std::string number = BigNumberFormat::FormatNumber(damage, BigNumberFormat::CurrentNotation());
        damageText = FormattedText{damage,
                                   Index == 1 ? " " + LocalizationManager::Format("hero.tap_damage", number)
                                              : LocalizationManager::Format("hero.dps", number),
                                   true};
    }
    return damageText.Text;
}

const std::string& Apgreid::LevelText(std::int32_t level) {
    // The level is compared through a double, which holds every 32-bit integer exactly, so two
    // different levels cannot look equal.
    if (!levelText.Valid || levelText.Number != level) {
        levelText = FormattedText{static_cast<double>(level), LocalizationManager::Format("hero.level", level), true};
    }
    return levelText.Text;
}

void Apgreid::Setup() {
    Setup(TextInputs::Now());
}

void Apgreid::Setup(const TextInputs& inputs) {
    auto& game = Progress::game();
    const int p = Index;
    const auto& upgrades = game.Upgrades;
    const std::int32_t level =
        p >= 0 && static_cast<std::size_t>(p) < upgrades.size() ? upgrades[static_cast<std::size_t>(p)] : 0;
    const double gold = game.MoneyValue();
    const double price = TotalPrice(p, level, inputs.Mode, gold);
    // Must run before PriceText, DamageText and LevelText, which check only their number and would
    // otherwise return text in the former language or notation.
    CheckTextInputs(inputs);
    const auto& bought = game.HeroSkillsBought;
    const bool holdsBought = p >= 1 && static_cast<std::size_t>(p - 1) < bought.size();
    const std::int32_t boughtCount = holdsBought ? bought[static_cast<std::size_t>(p - 1)] : 0;
    if (TextName) {
        Show(*TextName, IsOpen ? HeroName(p) : kUnknown);
    }
    if (TextPrice) {
        Show(*TextPrice, IsOpen ? PriceText(price) : kUnknown);
    }
    if (TextDPS) {
        // Passing -1 keeps a hero without an entry in the record apart from one with 0 skills
        // bought, so the cached damage is worked out again once the entry appears.
        Show(*TextDPS, DamageText(RowDamage(p, level, game.PrestigePointsValue(), holdsBought ? boughtCount : -1)));
    }
    if (TextPurchaseCount) {
        TextPurchaseCount->Object().SetActive(inputs.Mode == MultType::max);
    }
    if (ButtonUpgrade) {
        ButtonUpgrade->Interactable = price <= gold;
    }
    if (TextLevel) {
        Show(*TextLevel, LevelText(level));
    }
    // The flag is set only once the graphics collection exists; until then each refresh tries
    // again. Afterwards the pictures stay, so Index has to be right before that first pass.
    if (!skillPicturesSet && GraphicsDataCollection::HasInstance() && p >= 1 && p <= HeroCount) {
        skillPicturesSet = true;
        const auto& slots = SkillsManager::HeroSkills()[static_cast<std::size_t>(p - 1)];
        for (int i = 0; i < SkillSlots; ++i) {
            if (Skills[i]) {
                std::string sprite = GraphicsDataCollection::Instance()->GetSkillSprite(slots[i]);
                // A skill without a sprite name keeps the picture its icon already has.
                if (!sprite.empty()) {
                    Skills[i]->SpriteName = std::move(sprite);
                }
            }
        }
    }
    for (int i = 0; i < SkillSlots; ++i) {
        if (Skills[i]) {
            // Skills count from the first slot: with 2 bought, icons 0 and 1 are opaque and the
            // other four are faded.
            Skills[i]->Color = engine::Color::White().WithAlpha(i < boughtCount ? 1.0f : 0.25f);
        }
    }
}

void Apgreid::OnClickUpgrade() {
    const int p = Index;
    if (!ValidPosition(p)) {
        return;
    }
    auto& game = Progress::game();
    int k = UpgradesMult::GetMultiplier();
    const std::int32_t level = HeroLevel(p);
    // Has to precede the read of canPurchase below, since in the max mode this call sets it for
    // the current gold.
    const double total = GetTotalPrice(p, level);
    if (total > game.MoneyValue()) {
        return;
    }
    if (UpgradesMult::CurrentType() == MultType::max) {
        k = canPurchase;
        // The gold check above does not cover this case, because the fallback price is rounded
        // down. With a start price of 5 at level 1 and 5.2 gold, the price is 5, yet the unrounded
        // 5.35 is out of reach and the count is 0.
        if (k == 0) {
            return;
        }
    }
    // Tested before paying, so no gold is taken for a level the record has no place for.
    if (static_cast<std::size_t>(p) >= game.Upgrades.size()) {
        return;
    }
    game.SetMoneyValue(game.MoneyValue() - total);
    SoundCue::Play(SoundEffect::Purchase);
    Game* mining = Game::Instance();
    if (mining) {
        // This is still the level before the purchase, so 0 means the hero is being bought for the
        // first time.
        if (level == 0) {
            mining->DoFirstAppearAnim(p);
        } else {
            mining->LevelUpDigger(p);
        }
    }
    // Added in 64 bits and capped, so a level near the 32-bit limit stops there instead of
    // overflowing.
    const std::int64_t raised = std::int64_t{level} + k;
    game.Upgrades[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(std::min<std::int64_t>(raised, INT32_MAX));
    MissionsManager::IncrementMission(MissionType::LevelUpHeroes, static_cast<std::int32_t>(k));
    if (mining) {
        mining->SetupDiggers();
    }
    if (auto* panel = PanelUpgrades::Find()) {
        panel->SetupUpgrades();
    }
    // Refreshes this row even when no upgrades panel was found.
    Setup();
}

void Apgreid::OnClickSkills() {
    if (auto* panel = UIPanelHeroSkills::Find()) {
        panel->Show(Index);
    }
}

void Apgreid::OnEnable() {
    if (ButtonUpgrade) {
        upgradeToken = ButtonUpgrade->AddOnClick([this] { OnClickUpgrade(); });
    }
    if (ButtonSkills) {
        skillsToken = ButtonSkills->AddOnClick([this] { OnClickSkills(); });
    }
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] {
        // Dropped outright rather than left to CheckTextInputs, so the texts are rebuilt even if
        // the record's language string compares equal.
        ForgetTexts();
        Setup();
    });
    Setup();
}

void Apgreid::OnDisable() {
    if (ButtonUpgrade && upgradeToken) {
        ButtonUpgrade->RemoveOnClick(upgradeToken);
    }
    if (ButtonSkills && skillsToken) {
        ButtonSkills->RemoveOnClick(skillsToken);
    }
    upgradeToken = 0;
    skillsToken = 0;
    // The language handler captures this row, so its connection ends here together with the button
    // handlers; OnEnable makes all of them anew.
    languageToken.Release();
}
