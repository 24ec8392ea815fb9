#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/BigNumberFormat.h"
#include "common/Singletone.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "mining/MiningFeedback.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class Apgreid;
class Game;
class ParticlesEmitter;
class TextDamage;

// The main interface component: the read-outs around the mining column, the hero rows' refresh, the marks on
// the main screen, the damage numbers, and the developer operations. Every big number on screen is written
// through FormatNumber (BigNumberFormat's, reached as UI::FormatNumber).
class UI : public Singletone<UI>, public BigNumberFormat {
public:
    static constexpr float ReadoutHPInterval = 0.15f;
    static constexpr float ReadoutInterval = 0.5f;
    static constexpr float RowRefreshInterval = 0.1f;
    static constexpr float MercenaryMarkInterval = 60.0f;
    static constexpr float DailyBonusCheckInterval = 10.0f;
    static constexpr double CheatGold = 1e10;
    static constexpr double ResetPrestigeUpgradesPrice = 150;

    // Scene references.
    ::Game* Game = nullptr;
    engine::Text* TextHP = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::Text* TextMoney = nullptr;
    engine::Text* TextMoneyPremium = nullptr;
    engine::Text* TextTotalDPS = nullptr;
    engine::Text* TextTapDPS = nullptr;
    engine::Image* HPBar = nullptr;
    // Hero rows in position order.
    std::vector<Apgreid*> Upgrades;
    // Prepared damage numbers.
    std::vector<TextDamage*> TextsDamage;
    engine::SceneObject* ObjButtonGift = nullptr;
    engine::SceneObject* ObjButtonGiftGems = nullptr;
    // The hero panel and the archaeologist panel.
    engine::SceneObject* ObjUpgrade = nullptr;
    engine::SceneObject* ObjUpgradePrestige = nullptr;
    engine::SceneObject* ObjButtonInfoPrestigePoints = nullptr;
    engine::SceneObject* ObjMissionsNotification = nullptr;
    engine::SceneObject* ButtonDailyBonus = nullptr;
    engine::SceneObject* PanelDailyBonus = nullptr;
    engine::Button* ButtonResetPrestigeUpgrades = nullptr;
    engine::Text* TextResetPrestigeUpgrades = nullptr;
    // Bursts over the column when a block breaks, while animations are on.
    ParticlesEmitter* BlockBurst = nullptr;

    float timer = 0.0f;
    float timerTick = 0.0f;
    float timerTickHP = 0.0f;
    float timerMercNotif = 59.0f;
    bool isMissionChangeActive = false;

    // One tap's number: at the touch point for a manual tap, at the screen centre for an automatic one. Shown
    // only while combat text is on and a prepared number is free.
    void ShowTapDamage(double value, bool manual, bool crit);
    void ShowTapDamage(double value, bool manual, bool crit, engine::Vector2 touchPoint);
    // The reveal rule of the hero rows.
    void SetupUpgrades();
    void ForceUpdateMercenaryNotification();
    void ResetMercenaryNotificationChange();
    // Developer operations: a lot of gold, and a wiped progress with the scene reloaded.
    void Cheat();
    void ResetGame();

    // The read-outs, written now rather than at their next tick.
    void RefreshReadoutsHP();
    void RefreshReadouts();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void RefreshRows();
    void UpdateMercenaryNotification();
    void UpdateDailyBonusButton();
    bool RowPanelShown() const;

    // The read-outs of the column refresh several times a second while most of their numbers stand still: each
    // is formatted again only when its numbers, the notation, the culture or the language changed.
    struct Readout {
        double First = 0.0;
        double Second = 0.0;
        std::string Text;
        bool Valid = false;
    };
    void CheckReadoutInputs();
    void ForgetReadouts();
    // True when the readout was formatted from these numbers; otherwise it takes them and wants its text.
    static bool Current(Readout& readout, double first, double second = 0.0);
    Readout hpReadout;
    // The block's full hit points change far less often than what is left of them.
    Readout maxHpReadout;
    Readout levelReadout;
    Readout moneyReadout;
    Readout premiumReadout;
    Notation readoutNotation = Notation::Simple;
    std::string readoutCulture;
    std::string readoutLanguage;

    float dailyBonusTimer = 0.0f;
    bool dailyBonusWaitsForLevel = false;
    // The first frame writes every read-out, once the mining loop has set up the column.
    bool readoutsShown = false;
    // What the mining loop reports, heard while the main screen is enabled.
    MiningFeedback::TapDamageSignal::Token tapDamageToken;
    MiningFeedback::AmountSignal::Token blockGoldToken;
    MiningFeedback::AmountSignal::Token prestigePointsToken;
    MiningFeedback::CandySignal::Token candyToken;
    engine::Signal<>::Token languageToken;
};
