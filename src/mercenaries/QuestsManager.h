#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Singletone.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "mercenaries/MercenaryPerk.h"
#include "mercenaries/MercenaryQuality.h"
#include "mercenaries/QuestDuration.h"
#include "mercenaries/QuestType.h"
#include "progress/ProgressMercenaryData.h"
#include "progress/ProgressQuestData.h"

// The rules of the mercenaries and their quests, over the progress record: the rolls of a new mercenary, its
// lifetime, death and revival, levels and titles, the roster limit and its prices, the free recruit, the quest
// offers and their rewards. It keeps no state of its own; every time is read from the World's clock, so a quest
// runs on while the game is closed. Rolls draw from the gameplay stream.
//
// Roster entries are addressed by their index in Progress.Game.Mercenaries. A MercenaryData reference stays valid
// only until the roster changes size: hiring appends, burial and discard remove.
class QuestsManager : public Singletone<QuestsManager> {
public:
    using MercenaryData = ProgressMercenaryData;
    using QuestData = ProgressQuestData;

    // --- Tables ---
    // Chances of the quality roll in percent, single precision as the roll sums them.
    static float QualityChance(MercenaryQuality quality);
    // How strongly a quality scales its perk.
    static float MercenaryQualityRewards(MercenaryQuality quality);
    // The quality's HTML colour, "#DDDDDD" for a name outside the enumeration.
    static std::string_view QualityColor(std::string_view quality);
    // The rollable perks in draw order; BonusSkillActivation is not among them.
    static const std::vector<MercenaryPerk>& Perks();
    static double PerksBasicValues(MercenaryPerk perk);
    static const std::vector<std::string>& Names();
    static const std::vector<std::int32_t>& RevivalPrices();
    static const std::vector<std::string>& RankNames();
    static const std::vector<std::int32_t>& LimitIncreasePrices();

    // Gems of a paid hire.
    static constexpr std::int32_t HirePrice = 400;
    // Gems of a reroll of the offers.
    static constexpr std::int32_t RerollPrice = 15;
    // How long an empty roster waits for its free recruit.
    static constexpr engine::TimeSpan FreeRecruitDelay = engine::TimeSpan(8, 0, 0);
    static constexpr std::int32_t FirstLifetimeMax = 172800;
    static constexpr const char* RerollAdEvent = "AD_Reroll_Quests";

    // --- Rolls ---
    // Draws r in [0, 100] and walks the chances.
    static MercenaryQuality GetQualityRandom();
    // The quality of a roll r: the first whose running sums hold before < r <= through; Common when none does.
    static MercenaryQuality QualityOfRoll(float r);
    // One uniform draw from Perks.
    static MercenaryPerk GetPerkRandom();
    // Draws again while ExtraLives comes up for a common or uncommon mercenary.
    static MercenaryPerk GetPerkRandom(MercenaryQuality quality);
    // Whole days with probability 0.8 each, then 1 to 86399 seconds.
    static std::int32_t RollLifetime();
    // Creates a mercenary and appends it to the roster; nullptr, with nothing changed, when the roster is full.
    static MercenaryData* GenerateRandomMercenary();

    // --- Record of one mercenary ---
    static MercenaryQuality QualityOf(const MercenaryData& m);
    static std::optional<MercenaryPerk> PerkOf(const MercenaryData& m);
    // PerksBasicValues × MercenaryQualityRewards of the mercenary's perk and quality; 0 for ExtraLives.
    static double PerkBonus(const MercenaryData& m);
    // The bonus of a perk when the mercenary has exactly that perk, else 0.
    static double PerkBonusFor(const MercenaryData& m, MercenaryPerk perk);
    // The description with its "{X}" placeholder; empty for a perk text outside the enumeration.
    static std::string GetPerkDescription(const MercenaryData& m);
    // The description as the roster shows it: the bonus lives, or the bonus in percent rounded half to even.
    static std::string PerkDescriptionText(const MercenaryData& m);
    // "Noob" … "Demigod", then "Demigod +1", "Demigod +2"…
    static std::string LevelTitle(std::int32_t level);
    // Adds experience (a negative gain counts as 0) and takes every level it completes.
    static void AddExperience(MercenaryData& m, float xp);

    // --- States ---
    // A date-time counts as set from the year 2020 on.
    static bool IsSet(engine::DateTime time);
    static bool IsIdle(const MercenaryData& m) { return m.LastQuestDuration == 0; }
    static bool IsDead(const MercenaryData& m);
    static bool HasFinishedQuest(const MercenaryData& m);
    // Some mercenary on a quest has finished it or died: the mark on the main screen.
    static bool AnyChangeActive();
    static bool ChangePending() { return AnyChangeActive(); }

    // --- Roster ---
    static std::int32_t RosterSize();
    // Mercenaries whose quest brings a recruit; each keeps a slot free for it until collected.
    static std::int32_t ReservedSlots();
    // A hire is offered while the roster and its reserved slots stay below the limit.
    static bool CanHire();
    static void OnMercenariesCountChanged();
    static void CheckFreeMercenariesTimer();
    // The free recruit of an empty roster is ready: its timer has run FreeRecruitDelay.
    static bool FreeRecruitReady();
    // Time left until the free recruit; Zero when the timer is stopped or has run out.
    static engine::TimeSpan FreeRecruitLeft();
    // A hire that costs nothing: the first mercenary ever, or the free recruit. nullptr when neither applies or
    // there is no room.
    static MercenaryData* HireFree();
    // A hire for HirePrice gems. Room is checked before anything is charged.
    static MercenaryData* HireForGems();
    static std::int32_t GetLimitIncreasePrice();
    // One more slot; false, with nothing changed, before the first hire or when the gems do not reach the price.
    static bool BuyLimitIncrease();

    // --- Death and revival ---
    static std::int32_t GetRevivalPrices(std::int32_t level);
    // The quest resumes where the mercenary fell, with a new lifetime longer than the quest.
    static void ReviveMercenary(MercenaryData& m);
    // A dead mercenary with bonus lives spends one; false otherwise.
    static bool ReviveWithBonusLife(MercenaryData& m);
    // A dead mercenary revived for GetRevivalPrices(Level) gems; false when it is not dead or the gems fall short.
    static bool ReviveWithGems(MercenaryData& m);
    // Removes a dead mercenary and counts the burial; false for a living one or an index outside the roster.
    static bool BuryMercenary(int index);
    // Removes an idle mercenary, refunding nothing; false for one on a quest or an index outside the roster.
    static bool DiscardMercenary(int index);
    // Moves every started quest and the free-recruit timer this many hours into the past.
    static void MercenaryTimelapse(double hours);

    // --- Quest offers ---
    static std::int32_t QuestDurationsValues(QuestDuration duration);
    // Seconds of a duration's member name; 0 for a text outside the enumeration.
    static std::int32_t QuestDurationsValuesStr(std::string_view duration);
    static float QuestDurationRewardCoof(QuestDuration duration);
    static double QuestsBasicValues(QuestType type);
    static std::string GetQuestDurationDescription(std::string_view duration);
    static std::string GetQuestDescription(std::string_view rewardType);
    static double CalculateRewardQty(QuestType type, QuestDuration duration);
    // Replaces the offers: the recruitment offer first while a slot is free, MaxMercenaries − 1 offers in all.
    static const std::vector<QuestData>& GenerateRandomQuests();
    // Redraws the offers for RerollPrice gems; false when the gems fall short.
    static bool RerollWithGems();
    // Redraws the offers after a rewarded offer was watched.
    static void RerollAfterRewardedOffer();

    // --- Running a quest ---
    // Sends an idle mercenary on an offer and redraws the offers.
    static void StartQuest(MercenaryData& m, const QuestData& quest);
    // What a collected quest gave.
    struct QuestReward {
        // The reward text; empty when nothing came of it.
        std::string Text;
        // The reward type of the collected quest.
        std::string Type;
        // Roster index of the recruit a recruitment quest brought; -1 when there was none.
        int RecruitIndex = -1;
    };
    // Collects the finished quest of the mercenary at this index: the reward at its level before the quest's
    // experience, then the experience, the count, the lifetime spent, and the mercenary is idle again.
    static QuestReward FinishQuest(int index);

    // --- Reward amounts and texts ---
    static double GetTotalGoldReward(const MercenaryData& m, double qty);
    static double GetTotalSoulReward(const MercenaryData& m, double qty);
    static double GetTotalReward(const MercenaryData& m, std::string_view rewardType, double qty);
    struct RewardAndChance {
        double Amount = 0;
        double Chance = 0; // percent
    };
    static RewardAndChance GetRewardAndChance(const MercenaryData& m, std::string_view rewardType, double qty);
    static std::string GetRewardDescriptionText(const MercenaryData& m, std::string_view rewardType, double qty);
    // The whole part of a, plus one when its fraction beats a uniform draw in [0, 1].
    static double RollWithChance(double a);
    static float RollWithChance(float a);

    // Each game scene makes one; a scene that starts without offers (the first start, or after a reset or an
    // import) draws them.
    void Awake() override;
};
