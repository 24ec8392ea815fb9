/*
 * Keeps the main screen in step with the saved progress and the active block, and answers mining
 * events with sounds, loot effects and damage numbers. Events arrive through connections held from
 * OnEnable to OnDisable, while Update polls the rest on separate timers. The health, level and
 * money texts pass through cached readouts, formatted again only when a value, the notation, the
 * culture or the language changes. Automatic damage numbers are moved to the active block before
 * TextDamageStack places them.
 */
#include "hud/UI.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/FeatureHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/Text.h"
#include "hud/AudioManager.h"
#include "hud/LootManager.h"
#include "hud/ParticlesEmitter.h"
#include "hud/TextDamage.h"
#include "hud/TextDamageStack.h"
#include "localization/LocalizationManager.h"
#include "mining/Apgreid.h"
#include "mining/Block.h"
#include "mining/Game.h"
#include "mining/MiningFeedback.h"
#include "mining/PanelUpgrades.h"
#include "progress/Progress.h"

// --- The main screen ---

void UI::Awake() {
    // Indexes count from 1, by position: an empty slot still uses up its number, so the rows after
    // it keep theirs.
    for (std::size_t i = 0; i < Upgrades.size(); ++i) {
        if (Upgrades[i]) {
            Upgrades[i]->Index = static_cast<std::int32_t>(i + 1);
        }
    }
    if (ObjButtonInfoPrestigePoints) {
        ObjButtonInfoPrestigePoints->SetActive(Progress::game().PrestigePointsValue() < 1000);
    }
}

void UI::OnEnable() {
    SetupUpgrades();
    // The daily bonus waits until a new player has reached level 36.
    if (ButtonDailyBonus) {
        ButtonDailyBonus->SetActive(false);
    }
    const auto& g = Progress::game();
    // A player who has prestiged skips the wait whatever the level; otherwise level 35 still waits
    // and 36 does not.
    dailyBonusWaitsForLevel = g.LevelValue() <= 35 && !g.DonePrestige;
    dailyBonusTimer = 0.0f;
    if (!dailyBonusWaitsForLevel) {
        UpdateDailyBonusButton();
    }

    // The tokens are kept so that OnDisable can release the connections; the handlers for taps,
    // gold and language hold this object's pointer.
    auto& feedback = MiningFeedback::Get();
    tapDamageToken =
        feedback.TapDamage.Connect([this](double damage, bool manual, bool critical, engine::Vector2 point) {
            ShowTapDamage(damage, manual, critical, point);
            // Only the player's own taps sound; the automatic ones would tick without end.
            if (manual) {
                AudioManager::PlayEffect(critical ? SoundEffect::Crit : SoundEffect::Tap);
            }
        });
    blockGoldToken = feedback.BlockGold.Connect([this](double gold, engine::Vector2) {
        AudioManager::PlayEffect(SoundEffect::BlockBroken);
        if (LootManager::HasInstance()) {
            LootManager::Instance()->OnEnemyDead(nullptr, gold);
        }
        if (BlockBurst && Progress::game().ShowAnimations) {
            BlockBurst->Spawn();
        }
    });
    prestigePointsToken = feedback.PrestigePoints.Connect([](double points, engine::Vector2) {
        AudioManager::PlayEffect(SoundEffect::Boss);
        if (LootManager::HasInstance()) {
            LootManager::Instance()->ShowArchaeologyFragments(points);
        }
    });
    candyToken = feedback.Candy.Connect([](engine::Vector2) {
        if (LootManager::HasInstance()) {
            LootManager::Instance()->ShowNearYearCandy();
        }
    });
    // The cached texts must be forgotten first: the level number itself has not changed, so the
    // refresh would otherwise keep the text in the old language.
    languageToken = LocalizationManager::Instance()->OnLanguageChanged.Connect([this] {
        ForgetReadouts();
        RefreshReadoutsHP();
        RefreshReadouts();
    });
    RefreshReadoutsHP();
    RefreshReadouts();
}

void UI::OnDisable() {
    languageToken.Release();
    tapDamageToken.Release();
    blockGoldToken.Release();
    prestigePointsToken.Release();
    candyToken.Release();
}

void UI::Update() {
    // The first frame refreshes both groups whatever the timers say, although OnEnable has
    // refreshed them before.
    if (!readoutsShown) {
        readoutsShown = true;
        RefreshReadoutsHP();
        RefreshReadouts();
    }
    const float dt = GetWorld().Time().DeltaTime;
    timerTickHP += dt;
    timerTick += dt;
    // The timers restart from zero instead of keeping the remainder, so one long frame causes a
    // single refresh, not a run of them to catch up.
    if (timerTickHP >= ReadoutHPInterval) {
        timerTickHP = 0.0f;
        RefreshReadoutsHP();
    }
    if (timerTick >= ReadoutInterval) {
        timerTick = 0.0f;
        RefreshReadouts();
    }

    timerMercNotif += dt;
    // Once a change has been found the polling pauses, though the timer runs on, until
    // ResetMercenaryNotificationChange clears the flag.
    if (timerMercNotif >= MercenaryMarkInterval && !isMissionChangeActive) {
        timerMercNotif = 0.0f;
        UpdateMercenaryNotification();
    }

    if (dailyBonusWaitsForLevel) {
        dailyBonusTimer += dt;
        if (dailyBonusTimer >= DailyBonusCheckInterval) {
            dailyBonusTimer = 0.0f;
            // Reaching the level ends the wait, so the button is set once here and this check does
            // not run again until OnEnable starts another wait.
            if (Progress::game().LevelValue() >= 36) {
                dailyBonusWaitsForLevel = false;
                UpdateDailyBonusButton();
            }
        }
    }
}

// The timer stands still while both panels are hidden and keeps what it had, so a panel that opens
// gets its first refresh within one interval.
void UI::LateUpdate() {
    if (!RowPanelShown()) {
        return;
    }
    timer += GetWorld().Time().DeltaTime;
    const float interval = RowRefreshInterval;
    if (timer < interval) {
        return;
    }
    timer = 0.0f;
    RefreshRows();
}

// Tells whether the cached text still fits the values, and records the new ones if not. After
// false the caller must rebuild the text at once, because the next call with the same values
// returns true.
bool UI::Current(Readout& readout, double first, double second) {
    // Bit for bit: a NaN matches itself, and -0 (written differently) does not match 0.
    if (readout.Valid && std::bit_cast<std::uint64_t>(readout.First) == std::bit_cast<std::uint64_t>(first) &&
        std::bit_cast<std::uint64_t>(readout.Second) == std::bit_cast<std::uint64_t>(second)) {
        return true;
    }
    readout.First = first;
    readout.Second = second;
    readout.Valid = true;
    return false;
}

// Only the validity marks go; the old strings stay until the next refresh finds them invalid and
// formats them again.
void UI::ForgetReadouts() {
    hpReadout.Valid = false;
    maxHpReadout.Valid = false;
    levelReadout.Valid = false;
    moneyReadout.Valid = false;
    premiumReadout.Valid = false;
}

// The same value reads differently under another notation, culture or language, which Current
// cannot see. This must therefore run before the first Current of a refresh.
void UI::CheckReadoutInputs() {
    const Notation notation = CurrentNotation();
    const engine::Culture& culture = DeviceCulture();
    const std::string& language = Progress::game().CurrentLanguage;
    if (notation == readoutNotation && culture.Name == readoutCulture && language == readoutLanguage) {
        return;
    }
    readoutNotation = notation;
    readoutCulture = culture.Name;
    readoutLanguage = language;
    ForgetReadouts();
}

namespace {

// Spares the copy into the text when it already shows the value.
void Show(engine::Text& text, const std::string& value) {
    if (text.GetText() != value) {
        text.SetText(value);
    }
}

} // namespace

void UI::RefreshReadoutsHP() {
    auto& g = Progress::game();
    CheckReadoutInputs();
    // Without an active block the bar and the health text keep what they last showed; the level
    // and money texts below are still refreshed.
    const Block* block = Game ? Game->ActiveBlock : nullptr;
    if (block) {
        if (HPBar) {
            // A block without maximum health shows an empty bar, which also avoids dividing by
            // zero.
            HPBar->FillAmount = block->MaxHP > 0.0 ? static_cast<float>(block->HP / block->MaxHP) : 0.0f;
        }
        if (TextHP) {
            // The maximum has a readout of its own because it changes less often than the health:
            // going from 90 of 100 to 80 of 100 formats only the 80 and appends the stored text
            // for 100.
            if (!Current(hpReadout, block->HP, block->MaxHP)) {
                hpReadout.Text = FormatNumber(block->HP, Notation::Scientific);
                if (!Current(maxHpReadout, block->MaxHP)) {
                    maxHpReadout.Text = FormatNumber(block->MaxHP, Notation::Scientific);
                }
                hpReadout.Text += '/';
                hpReadout.Text += maxHpReadout.Text;
            }
            Show(*TextHP, hpReadout.Text);
        }
    }
    if (TextLevel) {
        const std::int32_t level = g.LevelValue();
        if (!Current(levelReadout, level)) {
            levelReadout.Text = LocalizationManager::Format("hud.level", level);
        }
        Show(*TextLevel, levelReadout.Text);
    }
    if (TextMoney) {
        const double money = g.MoneyValue();
        if (!Current(moneyReadout, money)) {
            moneyReadout.Text = FormatNumber(money, Notation::Scientific);
        }
        Show(*TextMoney, moneyReadout.Text);
    }
    if (TextMoneyPremium) {
        const double premium = g.PremiumMoneyValue();
        if (!Current(premiumReadout, premium)) {
            premiumReadout.Text = FormatNumber(premium, Notation::Scientific);
        }
        Show(*TextMoneyPremium, premiumReadout.Text);
    }
}

void UI::RefreshReadouts() {
    if (!Game) {
        return;
    }
    // These two texts are built anew on each refresh, without a cached readout, so a new language
    // or notation needs no forgetting here.
    if (TextTotalDPS) {
        TextTotalDPS->SetText(LocalizationManager::Format("hud.dps", FormatNumber(Game->DPS(), Notation::Scientific)));
    }
    if (TextTapDPS) {
        TextTapDPS->SetText(
            LocalizationManager::Format("hud.tap", FormatNumber(Game->TAP_DAMAGE(), Notation::Scientific)));
    }
}

bool UI::RowPanelShown() const {
    return (ObjUpgrade && ObjUpgrade->ActiveInHierarchy()) ||
           (ObjUpgradePrestige && ObjUpgradePrestige->ActiveInHierarchy());
}

void UI::RefreshRows() {
    // The hero panel refreshes its own rows while it is shown (PanelUpgrades); what is left here is the
    // archaeologists' reset button.
    const auto& g = Progress::game();
    const bool affordable = g.PremiumMoneyValue() >= ResetPrestigeUpgradesPrice;
    if (TextResetPrestigeUpgrades) {
        TextResetPrestigeUpgrades->SetText("150");
        TextResetPrestigeUpgrades->Color = affordable ? engine::Color::White() : engine::Color{1.0f, 0.2f, 0.2f, 1.0f};
    }
    if (ButtonResetPrestigeUpgrades) {
        ButtonResetPrestigeUpgrades->Interactable = affordable;
        // Price and purpose are judged apart: too little premium money only disables the button,
        // while having no prestige upgrade above level 0 hides it.
        bool anyLevel = false;
        for (std::int32_t level : g.UpgradesPrestige) {
            anyLevel = anyLevel || level > 0;
        }
        ButtonResetPrestigeUpgrades->Object().SetActive(anyLevel);
    }
}

void UI::SetupUpgrades() {
    if (PanelUpgrades* panel = PanelUpgrades::Find()) {
        panel->SetupUpgrades();
    }
}

// Without a touch point the canvas centre stands in; for an automatic tap it is replaced again
// when there is an active block.
void UI::ShowTapDamage(double value, bool manual, bool crit) {
    const auto& screen = GetWorld().State<engine::ScreenInfo>();
    ShowTapDamage(value, manual, crit, engine::Vector2{screen.CanvasSize.X * 0.5f, screen.CanvasSize.Y * 0.5f});
}

void UI::ShowTapDamage(double value, bool manual, bool crit, engine::Vector2 touchPoint) {
    // Turning combat text off drops only the number; the tap's sound is played by the handler in
    // OnEnable after this returns.
    if (!Progress::game().ShowCombatText) {
        return;
    }
    engine::Vector2 at = touchPoint;
    if (!manual) {
        // Automatic taps hit the active block, so their numbers start there; the screen centre lies on another
        // block of the column.
        const auto& screen = GetWorld().State<engine::ScreenInfo>();
        at = engine::Vector2{screen.CanvasSize.X * 0.5f, screen.CanvasSize.Y * 0.5f};
        // The class needs the leading colons, since the plain name means this component's Game
        // member. With no game or no active block the canvas centre remains.
        if (::Game::HasInstance()) {
            if (const Block* active = ::Game::Instance()->ActiveBlock) {
                const engine::Rect block = engine::RectTransform::WorldRect(active->Object());
                at = engine::Vector2{block.X + block.Width * 0.5f, block.Y + block.Height * 0.5f};
            }
        }
    }
    // The time must come from the unscaled clock, the one each number's ShownAt is taken from, or
    // the merge window would compare two different clocks.
    TextDamageStack::Show(TextsDamage, value, crit, at, GetWorld().Time().UnscaledTime);
}

void UI::UpdateMercenaryNotification() {
    const bool change = FeatureHooks::Get().MercenaryChangePending();
    if (ObjMissionsNotification) {
        ObjMissionsNotification->SetActive(change);
    }
    // The flag is only ever raised here, so a later call that finds no change hides the mark but
    // leaves the polling paused.
    if (change) {
        isMissionChangeActive = true;
    }
}

void UI::ForceUpdateMercenaryNotification() {
    UpdateMercenaryNotification();
}

void UI::ResetMercenaryNotificationChange() {
    // The flag is cleared before the update, which raises it again if a change is still pending;
    // clearing it afterwards would lose that.
    isMissionChangeActive = false;
    UpdateMercenaryNotification();
    timerMercNotif = 0.0f;
}

void UI::UpdateDailyBonusButton() {
    if (ButtonDailyBonus) {
        ButtonDailyBonus->SetActive(FeatureHooks::Get().DailyBonusClaimable());
    }
}

void UI::Cheat() {
    auto& g = Progress::game();
    g.SetMoneyValue(g.MoneyValue() + CheatGold);
    // The running total grows by the same amount as the balance, and the refresh shows the new
    // money without waiting for the timer.
    g.AllMoneyGot += CheatGold;
    RefreshReadoutsHP();
}

void UI::ResetGame() {
    // Progress is reset before the active scene is loaded again by its own name, so that the new
    // scene starts from the cleared values.
    Progress::ResetProgress();
    engine::SceneManager& scenes = GetWorld().Scenes();
    scenes.LoadScene(scenes.ActiveSceneName());
}
