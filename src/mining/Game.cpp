/*
 * Runs the mining loop: damage reaches the active block from manual taps, timed automatic taps and
 * the diggers' swings, and a destroyed block pays out and raises the run's level. Start rebuilds
 * the derived factors before it sets up blocks and diggers. Update ends expired boosters and then
 * taps, while LateUpdate only animates the column and the character. BlockDestoy moves the broken
 * block to the bottom and makes the next one active. Level, money and records are kept in
 * Progress; booster flags and timers belong to the component.
 */
#include "mining/Game.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "achievements/MissionsManager.h"
#include "common/BigNumberFormat.h"
#include "common/FeatureHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"
#include "engine/time/Clock.h"
#include "engine/ui/ScreenInfo.h"
#include "mining/Apgreid.h"
#include "mining/Block.h"
#include "mining/BoosterRules.h"
#include "mining/DerivedFactors.h"
#include "mining/Digger.h"
#include "mining/GameSettings.h"
#include "mining/LevelBackground.h"
#include "mining/MineLayout.h"
#include "mining/MiningFeedback.h"
#include "mining/SkillBonuses.h"
#include "mining/SkillsManager.h"
#include "mining/SkinFactors.h"
#include "online/Analytics.h"
#include "online/Leaderboard.h"
#include "prestige/PrestigeCoefficients.h"
#include "progress/Progress.h"
#include "weapons/WeaponFactors.h"

namespace {

constexpr const char* NewPlayerName = "no_name_player";
constexpr int NewYearCandyPercent = 2;
constexpr double ActiveSkillDPSFactor = 2.5;
constexpr double ActiveSkillTapFactor = 3.5;
constexpr double SuperCritBonus = 29;
constexpr int BaseCritPercent = 10;
constexpr int BaseAutoTapsPerSecond = 15;
constexpr int AutoTapsPerPack = 5;
constexpr int ClickerBoosterTaps = 5;
constexpr int ActiveAutoClickTaps = 10;

// Where the reward numbers of a destroyed block show, from the column's top.
constexpr engine::Vector2 GoldNumberOffset{0.0f, 150.0f};
constexpr engine::Vector2 CandyOffset{0.0f, -125.0f};
constexpr engine::Vector2 PrestigeNumberOffset{0.0f, -100.0f};

// Levels come from the store; a damaged one must not overflow the arithmetic of the column.
std::int32_t AddLevels(std::int32_t level, std::int64_t n) {
    // The sum is formed in 64 bits and then clamped, so INT32_MAX plus 1 stays INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{level} + n, INT32_MIN, INT32_MAX));
}

std::int32_t ToInt32(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so NaN is
    // handled first and the rest is clamped before the cast.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

bool Active(SkillType type) {
    return SkillsManager::IsActiveSkillActivated(type);
}

engine::Task GrowFigure(engine::SceneObject* figure, engine::SceneObject* particle, engine::Vector2 rest) {
    figure->GetTransform().LocalScale = {0.0f, 0.0f};
    if (particle) {
        particle->SetActive(true);
    }
    co_await engine::WaitSeconds(0.1f);
    constexpr float GrowSeconds = 0.3f;
    float elapsed = 0.0f;
    // The scale follows the elapsed share of the time: after 0.15 of 0.3 seconds the figure has
    // half its rest size. Capping t at 1 keeps a long frame from overshooting.
    while (elapsed < GrowSeconds) {
        elapsed += engine::World::Current().Time().DeltaTime;
        float t = std::min(1.0f, elapsed / GrowSeconds);
        figure->GetTransform().LocalScale = {rest.X * t, rest.Y * t};
        if (t < 1.0f) {
            co_await engine::NextFrame();
        }
    }
    figure->GetTransform().LocalScale = rest;
    co_await engine::WaitSeconds(0.9f);
    if (particle) {
        particle->SetActive(false);
    }
}

engine::Task FlashParticle(engine::SceneObject* particle) {
    particle->GetTransform().LocalScale = {0.8f, 0.8f};
    particle->SetActive(true);
    co_await engine::WaitSeconds(0.5f);
    particle->SetActive(false);
}

engine::Task EndDelay(Game* game) {
    co_await engine::WaitSeconds(Game::DestroyDelaySeconds);
    game->IsDelay = false;
}

} // namespace

engine::DateTime Game::Now() const {
    return GetWorld().GetClock().Now();
}

void Game::Start() {
    engine::World& world = GetWorld();
    world.Time().TargetFrameRate = 60;
    world.Time().NeverSleep = true;
    for (std::size_t i = 0; i < Diggers.size(); ++i) {
        // Hero positions start at 1 for the character, so the first digger gets index 2.
        Diggers[i]->Index = static_cast<std::int32_t>(i) + 2;
        Diggers[i]->Game = this;
    }
    auto& g = Progress::game();
    // The first hero is never below level 1. The size test keeps a short list from being read past
    // its end.
    if (g.Upgrades.size() > 1 && g.Upgrades[1] < 1) {
        g.Upgrades[1] = 1;
    }
    // Every derived factor comes from the record alone, so all are rebuilt before the first block takes its hit
    // points and the first figure its damage; nothing later in the start changes their inputs.
    DerivedFactors::Rebuild();
    const std::int32_t level = g.LevelValue();
    for (std::size_t j = 0; j < Blocks.size(); ++j) {
        Blocks[j]->Game = this;
        // Positions run 0, -1, -2 downwards while the levels shown rise: from level 24 the blocks
        // show 24, 25, 26. Setup gives each the hit points of the current level, and BlockDestoy
        // sets a block up again when it becomes active.
        Blocks[j]->PositionY = -static_cast<double>(j);
        Blocks[j]->SetLevel(AddLevels(level, static_cast<std::int64_t>(j)));
        Blocks[j]->Setup();
    }
    if (!Blocks.empty()) {
        ActiveBlock = Blocks[0];
        ActiveBlock->Setup();
    }
    SetupDiggers();
    if (g.UserName == NewPlayerName) {
        g.UserName = "Player" + std::to_string(world.GetRandom().Gameplay.Range(100000, 1000000));
    }
    // The answer is read once here, and BlockDestoy uses this stored value for its candy roll.
    IsNewYearEvent = FeatureHooks::Get().NewYearEventRunning();
    BigNumberFormat::SetCurrentNotation(g.IsScientificNotation ? BigNumberFormat::Notation::Scientific
                                                               : BigNumberFormat::Notation::Simple);
    PlaceColumn();
}

void Game::Update() {
    StatisticsCheck();
    // The early return also leaves the automatic tap timer where it was for this frame.
    if (ExpireBoosters()) {
        return;
    }
    AutoTap();
}

void Game::LateUpdate() {
    const float dt = GetWorld().Time().DeltaTime;
    if (columnScroll != 0.0f) {
        // The column rises to meet the character after a block breaks; only the picture moves.
        columnScroll = Progress::game().ShowAnimations ? columnScroll * std::exp(-12.0f * dt) : 0.0f;
        // An exponential decay never quite reaches zero, so a tiny rest is cut off to end the
        // repositioning. At 60 frames a second, one block of offset takes about 32 frames to get
        // there.
        if (std::fabs(columnScroll) < 0.002f) {
            columnScroll = 0.0f;
        }
        PlaceColumn();
    }
    if (digSwing > 0.0f && SteveRigidbody) {
        // The rotation eases linearly from -20 to 0, passing -10 at half time. Clamping at zero
        // makes the last step write a rotation of exactly 0.
        digSwing = std::max(0.0f, digSwing - dt);
        SteveRigidbody->GetTransform().Rotation = -20.0f * (digSwing / DigSwingSeconds);
    }
}

void Game::StatisticsCheck() {
    timerSendData += GetWorld().Time().DeltaTime;
    if (timerSendData < StatisticsIntervalSeconds) {
        return;
    }
    timerSendData = 0.0f;
    auto& g = Progress::game();
    bool changed = false;
    const double gems = g.PremiumMoneyValue();
    if (gems != static_cast<double>(prevGems)) {
        prevGems = ToInt32(std::nearbyint(gems));
        changed = true;
    }
    if (g.WeaponFragments != prevWeaponFragments) {
        prevWeaponFragments = g.WeaponFragments;
        changed = true;
    }
    // Both figures are sent together even if only one of them changed.
    if (changed) {
        if (Leaderboard* leaderboard = Leaderboard::Instance()) {
            leaderboard->SendDataInfo(prevGems, prevWeaponFragments);
        }
    }
}

bool Game::ExpireBoosters() {
    return BoosterRules::ExpireBoosters(*this, Now());
}

int Game::AutoTapsPerSecond() {
    const auto& g = Progress::game();
    const auto& skins = SkinFactors::Get();
    // Bonuses add up rather than multiply: 3 packs give 15 + 5 × 3 = 30, and the clicker booster
    // makes it 35 when the other terms are 0. The pack product is widened first so that a huge
    // count cannot overflow it.
    std::int64_t rate = BaseAutoTapsPerSecond + std::int64_t{AutoTapsPerPack} * g.AutoTapsBought +
                        (IsBoostClicker ? ClickerBoosterTaps : 0) + WeaponFactors::Get().AutoTap +
                        skins.AUTOCLICKER_COUNT_CHARACTER_SKIN + skins.AUTOCLICKER_COUNT_PICKAXE_SKIN +
                        (Active(SkillType::ActiveAutoClick) ? ActiveAutoClickTaps : 0);
    return static_cast<int>(std::clamp<std::int64_t>(rate, 0, INT32_MAX));
}

void Game::AutoTap() {
    const int rate = AutoTapsPerSecond();
    clickTimer2 += GetWorld().Time().DeltaTime;
    // A rate of zero or less (a damaged record) makes no automatic taps.
    if (rate <= 0) {
        return;
    }
    // A rate of 20 needs 0.05 seconds between taps. There is at most one tap per call and the
    // surplus time is dropped, so the frame rate caps the real rate.
    if (clickTimer2 >= 1.0f / static_cast<float>(rate)) {
        clickTimer2 = 0.0f;
        Tap(false);
    }
}

double Game::GetGemsDamageMultiplier() const {
    const std::int32_t bought = Progress::game().DamageMultiplierBought;
    // Zero purchases leave damage unchanged, one doubles it and three multiply it by 6.
    return bought > 0 ? 2.0 * bought : 1.0;
}

std::int32_t Game::Level() const {
    return Progress::game().LevelValue();
}

double Game::DPS() {
    double sum = 0.0;
    // Diggers not yet bought are included, but SetupDiggers has set their DPS to 0.
    for (const Digger* digger : Diggers) {
        sum += digger->DPS;
    }
    const double pickaxe = static_cast<double>(SkinFactors::Get().DPS_MULTIPLIER_PICKAXE_SKIN);
    double v = GetGemsDamageMultiplier() * (Active(SkillType::ActiveBonusDPS) ? ActiveSkillDPSFactor : 1.0) *
               (sum * pickaxe * (IsBoostDPS ? 2.0 : 1.0));
    v = v * 2.0;
    auto& g = Progress::game();
    // Reading the DPS can therefore write to the record and submit a mission. The value recorded
    // is the one before the weapon factor, which only the returned figure includes.
    if (v > g.HighestDPS) {
        g.HighestDPS = v;
        MissionsManager::SubmitMission(MissionType::ReachDPS, v);
    }
    return v * static_cast<double>(WeaponFactors::Get().DPS);
}

double Game::TapBase() {
    // The character's damage first: computing it sets the share of the DPS a tap adds.
    const double h1 = Apgreid::GetDamage(1, Apgreid::HeroLevel(1));
    const double d = DPS();
    // The multiplier is a percentage: 5 becomes about 0.05 of the DPS.
    const double c = static_cast<double>(static_cast<float>(Apgreid::TapMultiplicatorDps()) * 0.01f);
    const double p = SkillBonuses::Get().ClickDPSPercent;
    const double b = static_cast<double>(PrestigeCoefficients::Get().BonusTapDamage);
    // With h1 = 10, d = 100, c = 0.05, p = 0 and b = 1, a tap is worth (10 + 5) × 3 = 45.
    return (h1 + d * c + d * p) * b * 3.0;
}

// The steady tap figure, without the active skill and critical factors that TapAt applies to a
// single tap.
double Game::TAP_DAMAGE() {
    const double w = static_cast<double>(WeaponFactors::Get().TapDamage);
    return TapBase() * w * (IsBoostTapDamage ? 2.0 : 1.0);
}

void Game::Tap(bool manual) {
    TapAt(manual, std::nullopt);
}

void Game::Tap(bool manual, engine::Vector2 touchPoint) {
    TapAt(manual, touchPoint);
}

void Game::TapAt(bool manual, std::optional<engine::Vector2> touchPoint) {
    if (!ActiveBlock) {
        return;
    }
    auto& rnd = GetWorld().GetRandom().Gameplay;
    const auto& skills = SkillBonuses::Get();
    const auto& weapons = WeaponFactors::Get();
    double d = (IsBoostTapDamage ? 2.0 : 1.0) * TapBase() * static_cast<double>(weapons.TapDamage);
    const int r = rnd.Range(0, 100);
    // The chance is a fraction turned into percent and added to the base: 0.05 gives 15, so a roll
    // of 14 is critical and 15 is not. The active skill makes the tap critical whatever the roll.
    const bool critical =
        skills.CritChanceClick * 100.0 + BaseCritPercent > r || Active(SkillType::ActiveBonusTapCritChance);
    if (Active(SkillType::ActiveBonusTapDamage)) {
        d *= ActiveSkillTapFactor;
    }
    if (critical) {
        const int r2 = rnd.Range(0, 100);
        // The critical parts are summed before multiplying: 4 plus a bonus of 1 gives 5, and a
        // super critical raises that to 34.
        double m = skills.CritMultiplierClick + static_cast<double>(PrestigeCoefficients::Get().BonusCritDamage);
        if (static_cast<double>(weapons.SuperCritChance) >= r2) {
            m += SuperCritBonus;
        }
        d *= m;
    }
    // This call may destroy the block and change ActiveBlock before it returns. The number shown
    // below is the full damage of the tap, even where the block had fewer hit points left.
    ActiveBlock->DoDamage(d);
    auto& g = Progress::game();
    if (g.ShowCombatText) {
        const auto& screen = GetWorld().State<engine::ScreenInfo>();
        engine::Vector2 centre{screen.CanvasSize.X * 0.5f, screen.CanvasSize.Y * 0.5f};
        // Automatic taps, and manual ones without a touch point, show their number at the centre
        // of the canvas.
        MiningFeedback::Get().TapDamage.Emit(d, manual, critical, manual && touchPoint ? *touchPoint : centre);
    }
    if (manual) {
        MissionsManager::IncrementMission(MissionType::ClickCount, 1);
    }
    if (g.ShowAnimations) {
        digSwing = DigSwingSeconds;
    }
}

void Game::Dig(const Digger& digger) {
    if (!ActiveBlock) {
        return;
    }
    const double pickaxe = static_cast<double>(SkinFactors::Get().DPS_MULTIPLIER_PICKAXE_SKIN);
    // Multiplying by Timer gives a swing the damage of its whole interval: a DPS of 50 every 2
    // seconds deals 100, or 200 with the booster, at a pickaxe factor of 1.
    const double damage = (IsBoostDPS ? 2.0 : 1.0) * digger.DPS * pickaxe * static_cast<double>(digger.Timer);
    ActiveBlock->DoDamage(damage);
}

void Game::AddMoney(double value) {
    auto& g = Progress::game();
    g.SetMoneyValue(g.MoneyValue() + value);
    g.AllMoneyGot += value;
    MissionsManager::IncrementMission(MissionType::EarnCoins, value);
}

MiningInputs Game::Inputs(bool withDamage) {
    const auto& g = Progress::game();
    MiningInputs in;
    in.Level = g.LevelValue();
    in.TopScore = g.TopScoreValue();
    in.AutoTapsBought = g.AutoTapsBought;
    in.ActiveMinusBlockHP = Active(SkillType::ActiveMinusBlockHP);
    in.ActiveBonusGold = Active(SkillType::ActiveBonusGold);
    in.GoldBooster = IsBoostGold;
    in.PrestigeBooster = IsBoostArchaeology;
    // The damage figures are computed only on request, because they go through DPS(), which sums
    // the diggers and can raise HighestDPS.
    if (withDamage) {
        in.TapDamage = TAP_DAMAGE();
        in.DPS = DPS();
    }
    return in;
}

double Game::CurrentBlockMaxHp() {
    return GameSettings::GetBlockMaxHp(Inputs());
}

double Game::CurrentLevelPrestigeGain() const {
    return GameSettings::CurrentLevelPrestigeGain(Progress::game().LevelValue(),
                                                  PrestigeCoefficients::Get().BonusPrestigePoints);
}

double Game::GetMoneyBonus() const {
    return GameSettings::GetMoneyBonus();
}

void Game::BlockDestoy(Block& block) {
    // Hits that empty the block again during the delay must not pay twice, so nothing below runs
    // until EndDelay clears the flag.
    if (IsDelay || !ActiveBlock) {
        return;
    }
    engine::World& world = GetWorld();
    auto& g = Progress::game();
    const std::int32_t level = g.LevelValue();
    // Level and inputs are captured before the level rises, so gold and boss points are those of
    // the block just broken.
    const MiningInputs in = Inputs();
    const bool combatText = g.ShowCombatText;
    auto& feedback = MiningFeedback::Get();

    const double gold = GameSettings::GetBlockGold(in);
    AddMoney(gold);
    if (combatText) {
        feedback.BlockGold.Emit(gold, GoldNumberOffset);
    }
    if (IsNewYearEvent && world.GetRandom().Gameplay.Range(0, 100) < NewYearCandyPercent) {
        g.EventCurrencyNewYear += 1;
        if (combatText) {
            feedback.Candy.Emit(CandyOffset);
        }
        if (g.ShowAnimations) {
            feedback.CandyParticle.Emit(block.Object(), MiningFeedback::CandyParticleSeconds);
        }
    }
    MissionsManager::SubmitMission(MissionType::BeatZone, level);
    if (GameSettings::IsBossLevel(level)) {
        const double points = GameSettings::GetBossPrestigePoints(in);
        g.CurrentRunPrestigePoints += points;
        if (combatText) {
            feedback.PrestigePoints.Emit(points, PrestigeNumberOffset);
        }
        // The first boss of a player who never evacuated explains what the points are for.
        if (level == 25 && !g.DonePrestige && g.CurrentRunPrestigePoints == points) {
            // The points just added equal the run's total only if the run held none before.
            FeatureHooks::Get().StartTutorial("ArchaeologyFragment");
        }
        MissionsManager::IncrementMission(MissionType::DestroyBossBlocks, 1);
    }
    MissionsManager::IncrementMission(MissionType::DestroyBlocks, 1);

    // The flag goes up before the coroutine starts, which lowers it again after
    // DestroyDelaySeconds.
    IsDelay = true;
    delayRoutine = StartCoroutine(EndDelay(this));

    block.SetType();
    block.Setup();
    block.SetDamage();

    // One pass finds the bottom of the column and the highest block other than the active one.
    // With positions 0, -1 and -2 and the block at 0 active, lowest is -2 and next is the block at
    // -1.
    double lowest = ActiveBlock->PositionY;
    Block* next = nullptr;
    for (Block* b : Blocks) {
        lowest = std::min(lowest, b->PositionY);
        if (b != ActiveBlock && (!next || b->PositionY > next->PositionY)) {
            next = b;
        }
    }

    Analytics::LogLevelFunnel(level);

    const std::int32_t newLevel = AddLevels(level, 1);
    if (newLevel >= g.TopScoreValue()) {
        g.SetTopScoreValue(newLevel);
        if (Leaderboard* leaderboard = Leaderboard::Instance()) {
            leaderboard->SaveUserScore();
        }
        if (SkillsManager::HasInstance()) {
            SkillsManager::Instance()->CheckButtonAllSkills();
        }
    }
    // The new level must be stored before the Setup below, which reads it back through
    // CurrentBlockMaxHp.
    g.SetLevelValue(newLevel);
    if (!g.DonePrestige) {
        if (newLevel == 25) {
            Analytics::LogFunnel("Boss_25_Start");
        } else if (newLevel == 50) {
            Analytics::LogFunnel("Boss_50_Start");
        }
    }

    // The broken block is reused at the bottom: with lowest at -2 it moves to -3. It takes the
    // level of the last place, so in a column of 5 a new level of 10 makes it show 14.
    ActiveBlock->PositionY = lowest - 1.0;
    ActiveBlock->SetLevel(AddLevels(newLevel, ColumnBlocks - 1));
    // If the column has no other block, the same one stays active and is refilled.
    if (next) {
        ActiveBlock = next;
    }
    ActiveBlock->Setup();

    if (LevelBackground) {
        LevelBackground->Advance();
    }
    // The offset is added to, not set, so a block broken while the column is still moving keeps
    // the remaining distance. LateUpdate then shrinks it to zero.
    columnScroll += 1.0f;
    PlaceColumn();

    if (!g.IsRateShop && newLevel >= ReviewPromptLevel && !g.RateUs1) {
        // Setting the flag before the request means the prompt is asked for once per record.
        g.RateUs1 = true;
        world.GetPlatform().RequestReview();
    }
}

void Game::PlaceColumn() {
    if (!ActiveBlock) {
        return;
    }
    // Places are passed along with the active block's position, so the blocks are drawn relative
    // to it although the stored positions keep falling.
    const double top = ActiveBlock->PositionY;
    for (Block* b : Blocks) {
        b->Object().GetTransform().AnchoredPosition.Y = MineLayout::PixelTop(b->PositionY, top, columnScroll);
    }
    if (LevelBackground) {
        LevelBackground->Place(top, columnScroll);
    }
}

void Game::ResetupBlocks() {
    for (Block* b : Blocks) {
        b->ReSetup();
    }
}

void Game::SetupDiggers() {
    for (std::size_t i = 0; i < Diggers.size(); ++i) {
        const int position = static_cast<int>(i) + 2;
        // Positions 2 to 43 are handled, which is the first 42 diggers; further ones are left as
        // they are.
        if (position > 43) {
            break;
        }
        Digger* digger = Diggers[i];
        const std::int32_t level = Apgreid::HeroLevel(position);
        if (level <= 0) {
            // A hidden digger still counts in the sum of DPS(), so its DPS has to be cleared.
            digger->DPS = 0.0;
            digger->Object().SetActive(false);
        } else {
            digger->Object().SetActive(true);
            digger->DPS = Apgreid::GetDamage(position, level);
        }
    }
}

engine::SceneObject* Game::FigureOf(int index) const {
    if (index == 1) {
        return SteveRigidbody;
    }
    // Index 2 maps to the first digger. Indices below 1 or past the list give null, which the
    // animation methods check.
    const int i = index - 2;
    if (i < 0 || i >= static_cast<int>(Diggers.size())) {
        return nullptr;
    }
    return &Diggers[static_cast<std::size_t>(i)]->Object();
}

void Game::DoFirstAppearAnim(int index) {
    engine::SceneObject* figure = FigureOf(index);
    if (!figure || !Progress::game().ShowAnimations) {
        return;
    }
    engine::Vector2 rest{1.0f, 1.0f};
    if (index >= 2) {
        // FigureOf has already returned a figure for this index, so the lookup is within the list.
        rest = Diggers[static_cast<std::size_t>(index - 2)]->RestScale;
    }
    StartCoroutine(GrowFigure(figure, figure->Find("ParticleAppear"), rest));
}

void Game::LevelUpDigger(int index) {
    engine::SceneObject* figure = FigureOf(index);
    if (!figure || !Progress::game().ShowAnimations) {
        return;
    }
    // A figure without this child object simply shows no flash.
    if (engine::SceneObject* particle = figure->Find("ParticleLevelUp")) {
        StartCoroutine(FlashParticle(particle));
    }
}

bool Game::IsBoosterRunning(BoosterType type) const {
    return BoosterRules::IsRunning(*this, type);
}

void Game::UseBoost(BoosterType type) {
    BoosterRules::UseBoost(*this, type);
}
