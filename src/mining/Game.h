#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/Singletone.h"
#include "engine/core/Vector2.h"
#include "engine/time/DateTime.h"
#include "mining/BoosterType.h"
#include "mining/MiningInputs.h"

namespace engine {
class SceneObject;
}
class Block;
class Digger;
class LevelBackground;
class Save;

// The mining loop: taps and automatic taps, hero swings, the block column, gold, bosses and the run's prestige
// points, and the boosters' state. One per game scene.
class Game : public Singletone<Game> {
public:
    static constexpr int ColumnBlocks = 12;
    // After a block is destroyed the next one takes damage but cannot break for this long.
    static constexpr float DestroyDelaySeconds = 0.3f;
    // Boosters last this long on the device clock; the auto-tap booster half as long.
    static constexpr double BoosterSeconds = 30.0 * 60.0;
    static constexpr double ClickerBoosterSeconds = 15.0 * 60.0;
    static constexpr float StatisticsIntervalSeconds = 30.0f;
    static constexpr int ReviewPromptLevel = 150;

    // Scene references.
    ::Save* Save = nullptr;
    ::LevelBackground* LevelBackground = nullptr;
    // Hero figures in position order: figure i digs for the hero at position i + 2.
    std::vector<Digger*> Diggers;
    std::vector<Block*> Blocks;
    Block* ActiveBlock = nullptr;
    // The player's character (hero position 1), standing on the active block.
    engine::SceneObject* SteveRigidbody = nullptr;

    // Boosters; not stored, so a restart ends them.
    engine::DateTime TimeStartBoostDPS;
    engine::DateTime TimeStartBoostGold;
    engine::DateTime TimeStartBoostClicker;
    engine::DateTime TimeStartBoostArchaeology;
    engine::DateTime TimeStartBoostTapDamages;
    bool IsBoostDPS = false;
    bool IsBoostGold = false;
    bool IsBoostClicker = false;
    bool IsBoostArchaeology = false;
    bool IsBoostTapDamage = false;

    bool IsDelay = false;
    float timerSendData = 0.0f;
    std::int32_t prevGems = -1;
    std::int32_t prevWeaponFragments = -1;
    float clickTimer2 = 0.0f;
    bool IsNewYearEvent = false;

    // One tap on the active block; a manual tap shows its number at the touch point, an automatic one at the
    // centre of the screen.
    void Tap(bool manual);
    void Tap(bool manual, engine::Vector2 touchPoint);
    // One swing of a hero figure.
    void Dig(const Digger& digger);
    // Hero damage per second as shown; reading it records a new highest DPS.
    double DPS();
    // A tap's damage without critical hits and without the tap-damage active skill.
    double TAP_DAMAGE();
    void AddMoney(double value);
    void BlockDestoy(Block& block);
    double CurrentLevelPrestigeGain() const;
    double GetMoneyBonus() const;
    double GetGemsDamageMultiplier() const;
    std::int32_t Level() const;

    void SetupDiggers();
    // Index is the hero position: 1 is the character, others the figure at Diggers[index - 2].
    void DoFirstAppearAnim(int index);
    void LevelUpDigger(int index);
    // Recomputes every block's hit points in place, keeping the damage dealt.
    void ResetupBlocks();
    // Requests a rewarded offer and starts the booster when it is granted; a running booster restarts.
    void UseBoost(BoosterType type);
    bool IsBoosterRunning(BoosterType type) const;

    // Automatic taps per second from the packs, the boosters, the weapon, the skins and the active skill.
    int AutoTapsPerSecond();

    // The state of the run as the balance formulas read it. With damage, TapDamage and DPS are filled in too.
    MiningInputs Inputs(bool withDamage = false);
    // The hit points a block set up now gets.
    double CurrentBlockMaxHp();

    // The figure of a hero position (2..42), or the character's object for position 1; nullptr otherwise.
    engine::SceneObject* FigureOf(int index) const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    static constexpr float DigSwingSeconds = 0.15f;

    // The tap damage before the tap-damage booster and the weapon's factor.
    double TapBase();
    void TapAt(bool manual, std::optional<engine::Vector2> touchPoint);
    // Switches off one expired booster; true when one was, which ends the frame's update.
    bool ExpireBoosters();
    void AutoTap();
    void StatisticsCheck();
    void PlaceColumn();
    engine::DateTime Now() const;

    std::uint64_t delayRoutine = 0;
    // Height still to scroll after the last destroyed block, in blocks; eases to 0.
    float columnScroll = 0.0f;
    // The character's dig swing still to play, in seconds.
    float digSwing = 0.0f;
};
