/*
 * Exercises the mercenary rules in QuestsManager: hiring, quests, death and revival, levels,
 * prices and rewards. The tests prepare the game record directly, call the manager's static
 * functions and read the result back from the same record. Time stands still unless a test
 * advances the clock, so a quest usually goes through StartQuest, Advance and then FinishQuest or
 * a revival. Whether a mercenary survives is settled when the quest starts, by comparing its
 * length with the remaining lifetime. Mercenaries are addressed by their place in the roster,
 * which shifts when one is removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "mercenaries/QuestsManager.h"
#include "mining/GameSettings.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Q = QuestsManager;
using MercenaryData = QuestsManager::MercenaryData;
using QuestData = QuestsManager::QuestData;

// Gives each test a stopped clock and short ways to build mercenaries and offers.
class QuestsManagerTest : public GameWorldFixture {
protected:
    QuestsManagerTest() {
        // With the clock detached from the frames, a boundary can be tested to the second.
        GetClock().SetFollowFrames(false);
        // References that Add hands out stay valid while a test adds more.
        Record().Mercenaries.reserve(64);
    }

    ProgressGame& Record() { return Progress::game(); }

    // A living, idle mercenary with a known lifetime, appended to the roster.
    MercenaryData& Add(const std::string& quality = "Rare", const std::string& perk = "BonusGold", int level = 1,
                       int timeToDie = 10 * 86400) {
        MercenaryData m;
        m.Quality = quality;
        m.Perk = perk;
        m.Name = "Tiny";
        m.Level = level;
        m.TimeToDie = timeToDie;
        // A newly generated mercenary carries the same value, although it has not been on a quest;
        // after a collected quest the field is empty.
        m.LastQuestRewardType = "Gems";
        Record().Mercenaries.push_back(m);
        // Marks the first hire as done. Otherwise the next generated mercenary would get the
        // longer first lifetime, and buying slots would be refused.
        Record().HasGivenOneFreeMercenary = true;
        return Record().Mercenaries.back();
    }
    // Takes the names as plain strings, so a test can also build offers with an unknown duration
    // or a quantity the game would not compute itself.
    static QuestData Offer(const std::string& duration, const std::string& type, double qty) {
        QuestData q;
        q.QuestDuration = duration;
        q.RewardType = type;
        q.RewardQty = qty;
        return q;
    }
    // Uses the quantity the game computes for this pair, which is the amount for level 1 before
    // any perk.
    static QuestData Offer(QuestDuration duration, QuestType type) {
        return Offer(std::string(QuestDurationName(duration)), std::string(QuestTypeName(type)),
                     Q::CalculateRewardQty(type, duration));
    }
    void Advance(TimeSpan span) { GetClock().Advance(span); }
};

// The upper end of a band belongs to it: 60.0 is still Common and 60.01 is Uncommon. A roll of
// exactly 0 or 100 must also find a quality, so the two ends are listed.
TEST_F(QuestsManagerTest, TheQualityRollWalksTheChancesWithBothEndsCovered) {
    const struct {
        float Roll;
        MercenaryQuality Expected;
    } cases[] = {
        {0.0f, MercenaryQuality::Common},      {0.001f, MercenaryQuality::Common},  {60.0f, MercenaryQuality::Common},
        {60.01f, MercenaryQuality::Uncommon},  {85.0f, MercenaryQuality::Uncommon}, {94.8f, MercenaryQuality::Rare},
        {98.3f, MercenaryQuality::Epic},       {99.5f, MercenaryQuality::Fabled},   {99.8f, MercenaryQuality::Mythical},
        {99.95f, MercenaryQuality::Legendary}, {99.96f, MercenaryQuality::Godlike}, {100.0f, MercenaryQuality::Godlike},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Roll);
        EXPECT_EQ(Q::QualityOfRoll(c.Roll), c.Expected);
    }
}

TEST_F(QuestsManagerTest, NewMercenariesKeepThePerkAndLifeRules) {
    // The limit is far above the 4000 rolls, so no hire is refused for lack of room.
    Record().MaxMercenaries = 100000;
    Record().HasGivenOneFreeMercenary = true;
    std::set<std::string> perks;
    std::set<int> avatars;
    int rareWithLives = 0;
    for (int i = 0; i < 4000; ++i) {
        MercenaryData* m = Q::GenerateRandomMercenary();
        ASSERT_NE(m, nullptr);
        perks.insert(m->Perk);
        avatars.insert(m->AvatarID);
        const auto q = Q::QualityOf(*m);
        EXPECT_EQ(m->Level, 1);
        EXPECT_EQ(m->LastQuestRewardType, "Gems");
        EXPECT_GE(m->TimeToDie, 1);
        // A lifetime is not a whole number of days. Quests of one or two days therefore do not end
        // at exactly the second a new mercenary would die.
        EXPECT_NE(m->TimeToDie % 86400, 0);
        if (q == MercenaryQuality::Common || q == MercenaryQuality::Uncommon) {
            EXPECT_NE(m->Perk, "ExtraLives");
        }
        if (m->Perk == "ExtraLives") {
            // The lives grow with the quality, one more for each step up, and the perk is not
            // handed out below Rare.
            EXPECT_EQ(m->BonusLives, static_cast<int>(q) - 1);
            rareWithLives += q == MercenaryQuality::Rare ? 1 : 0;
        } else {
            EXPECT_EQ(m->BonusLives, 0);
        }
    }
    EXPECT_EQ(perks.size(), 6u);
    EXPECT_EQ(perks.count("BonusSkillActivation"), 0u);
    EXPECT_EQ(avatars, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Makes sure the lowest quality with this perk did come up, or the check of its lives above
    // would have passed without testing it.
    EXPECT_GT(rareWithLives, 0);
}

// The limits are two days, 172800 seconds, and three days, 259200 seconds. A shorter first roll is
// lifted into that range, while a longer one is kept.
TEST_F(QuestsManagerTest, TheFirstMercenaryEverLivesTwoToThreeDaysUnlessItRolledLonger) {
    int replaced = 0;
    int shortLaterRolls = 0;
    for (int i = 0; i < 300; ++i) {
        Record().Mercenaries.clear();
        // Clearing the flag as well as the roster makes every pass a first hire again.
        Record().HasGivenOneFreeMercenary = false;
        const MercenaryData first = *Q::GenerateRandomMercenary();
        EXPECT_GE(first.TimeToDie, 172800);
        replaced += first.TimeToDie <= 259200 ? 1 : 0;
        EXPECT_TRUE(Record().HasGivenOneFreeMercenary);
        // This second hire of the pass comes after the flag is set, so the lower limit no longer
        // applies to it.
        shortLaterRolls += Q::GenerateRandomMercenary()->TimeToDie < 172800 ? 1 : 0;
    }
    EXPECT_GT(replaced, 0);
    // Later mercenaries keep their short lifetimes.
    EXPECT_GT(shortLaterRolls, 0);
}

// Covers both sides of the comparison made in StartQuest: a lifetime of 3600 against a quest of
// 3600 seconds, and then 3601 against the same quest.
TEST_F(QuestsManagerTest, AQuestAsLongAsTheLifetimeKillsAtItsLastSecondOneSecondShorterSurvives) {
    MercenaryData& doomed = Add("Rare", "BonusGold", 1, 3600);
    Q::StartQuest(doomed, Offer(QuestDuration::Hours_1, QuestType::Gems));
    // QuestResult holds the second of the quest at which the mercenary dies; 0 means that it comes
    // back alive.
    EXPECT_EQ(doomed.QuestResult, 3600);
    Advance(TimeSpan(0, 59, 59));
    EXPECT_FALSE(Q::IsDead(doomed));
    EXPECT_FALSE(Q::HasFinishedQuest(doomed));
    Advance(TimeSpan(0, 0, 1));
    EXPECT_TRUE(Q::IsDead(doomed));
    // Death and the end of the quest fall on the same second here, and death wins, so there is no
    // reward to collect.
    EXPECT_FALSE(Q::HasFinishedQuest(doomed));
    // A dead mercenary also counts as a change the player should see, as it is the only one in the
    // roster.
    EXPECT_TRUE(Q::AnyChangeActive());

    // Clearing the roster ends the life of the first mercenary, so its reference must not be used
    // from here on.
    Record().Mercenaries.clear();
    MercenaryData& lucky = Add("Rare", "BonusGold", 1, 3601);
    Q::StartQuest(lucky, Offer(QuestDuration::Hours_1, QuestType::Gems));
    EXPECT_EQ(lucky.QuestResult, 0);
    Advance(TimeSpan(1, 0, 0));
    EXPECT_TRUE(Q::HasFinishedQuest(lucky));
    Q::FinishQuest(0);
    // Collecting takes the length of the quest off the lifetime: 3601 - 3600 leaves 1 second.
    EXPECT_EQ(Record().Mercenaries[0].TimeToDie, 1);
    EXPECT_TRUE(Q::IsIdle(Record().Mercenaries[0]));
}

// The lifetime of 3 hours ends inside a quest of 8 hours. The hours spent dead do not count
// towards the quest, so 5 hours remain after the revival however late it comes.
TEST_F(QuestsManagerTest, ARevivedMercenaryResumesItsQuestWhereItFell) {
    Record().SetPremiumMoneyValue(200);
    MercenaryData& m = Add("Rare", "BonusGold", 1, 3 * 3600);
    Q::StartQuest(m, Offer(QuestDuration::Hours_8, QuestType::Gems));
    // Two days and three hours pass, far more than the quest needs, to show that a dead mercenary
    // makes no progress.
    Advance(TimeSpan(2, 3, 0, 0));
    ASSERT_TRUE(Q::IsDead(m));
    EXPECT_FALSE(Q::ReviveWithBonusLife(m));
    ASSERT_TRUE(Q::ReviveWithGems(m));
    // A revival at level 1 costs 120 gems: 200 - 120 = 80.
    EXPECT_EQ(Record().PremiumMoneyValue(), 80);
    EXPECT_EQ(Record().PremiumMoneySpent, 120);
    EXPECT_FALSE(Q::IsDead(m));
    // The new lifetime is longer than the whole quest of 28800 seconds, so the mercenary cannot
    // die on the same quest again.
    EXPECT_GT(m.TimeToDie, 28800);
    Advance(TimeSpan(4, 59, 59));
    EXPECT_FALSE(Q::HasFinishedQuest(m));
    Advance(TimeSpan(0, 0, 1));
    EXPECT_TRUE(Q::HasFinishedQuest(m));
    // A living mercenary costs nothing to "revive" again.
    EXPECT_FALSE(Q::ReviveWithGems(m));
    EXPECT_EQ(Record().PremiumMoneyValue(), 80);
}

// The two ways back are separate: paying gems leaves the bonus lives alone, and using a bonus life
// leaves the gems alone.
TEST_F(QuestsManagerTest, ABonusLifeRevivesForFreeAndTheGemOfferKeepsTheLives) {
    Record().SetPremiumMoneyValue(1000);
    MercenaryData& m = Add("Epic", "ExtraLives", 1, 60);
    m.BonusLives = 2;
    Q::StartQuest(m, Offer(QuestDuration::Hours_1, QuestType::Gems));
    Advance(TimeSpan(0, 1, 0));
    ASSERT_TRUE(Q::ReviveWithGems(m));
    EXPECT_EQ(m.BonusLives, 2);
    EXPECT_EQ(Record().PremiumMoneyValue(), 880);

    // The gem revival gave a long lifetime and left the quest running. Both are put back by hand
    // so that the next quest can kill the mercenary after a minute again.
    m.TimeToDie = 60;
    m.QuestResult = 0;
    m.LastQuestDuration = 0;
    Q::StartQuest(m, Offer(QuestDuration::Hours_1, QuestType::Gems));
    Advance(TimeSpan(0, 1, 0));
    ASSERT_TRUE(Q::ReviveWithBonusLife(m));
    EXPECT_EQ(m.BonusLives, 1);
    EXPECT_EQ(Record().PremiumMoneyValue(), 880);
}

// Titles beyond level 8 count on from Demigod, so level 12 reads +4, and a level below 1 reads as
// level 1. The second half follows the experience through two collected quests, where a day on a
// quest is worth one full level.
TEST_F(QuestsManagerTest, LevelsTitlesAndExperience) {
    const struct {
        int Level;
        const char* Title;
    } titles[] = {{1, "Noob"}, {2, "Rookie"}, {8, "Demigod"}, {9, "Demigod +1"}, {12, "Demigod +4"}, {0, "Noob"}};
    for (const auto& t : titles) {
        EXPECT_EQ(Q::LevelTitle(t.Level), t.Title);
    }

    MercenaryData& m = Add("Rare", "BonusGold", 3);
    m.XP = 0.5f;
    Q::StartQuest(m, Offer(QuestDuration::Days_2, QuestType::Gems));
    Advance(TimeSpan(2, 0, 0, 0));
    Q::FinishQuest(0);
    // Two days add 2.0 to the 0.5 already there. Of the 2.5, two go into levels, 3 to 5, and 0.5
    // stays as experience.
    EXPECT_EQ(Record().Mercenaries[0].Level, 5);
    EXPECT_FLOAT_EQ(Record().Mercenaries[0].XP, 0.5f);
    EXPECT_EQ(Record().HighestMercenaryLevelEver, 5);

    MercenaryData& day = Record().Mercenaries[0];
    day.XP = 0.0f;
    Q::StartQuest(day, Offer(QuestDuration::Days_1, QuestType::Gems));
    Advance(TimeSpan(1, 0, 0, 0));
    Q::FinishQuest(0);
    // Starting from zero, one day gives exactly one level and leaves nothing over.
    EXPECT_EQ(Record().Mercenaries[0].Level, 6);
    EXPECT_FLOAT_EQ(Record().Mercenaries[0].XP, 0.0f);
}

TEST_F(QuestsManagerTest, ExperienceNeverEndsBelowZeroAndDamagedValuesAreSafe) {
    MercenaryData& m = Add();
    // A value this close to 1 already counts as a full level. Taking 1 away would leave -0.005,
    // which is raised to 0.
    m.XP = 0.995f;
    Q::AddExperience(m, 0.0f);
    EXPECT_EQ(m.Level, 2);
    EXPECT_EQ(m.XP, 0.0f);

    // A negative amount stops at zero and does not take a level back.
    Q::AddExperience(m, -5.0f);
    EXPECT_EQ(m.XP, 0.0f);
    EXPECT_EQ(m.Level, 2);

    // Infinity, not-a-number and a huge value stand for a damaged record. Whatever the level
    // becomes, the experience must end as a number from 0 to 0.99 that can be shown and saved.
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        m.XP = bad;
        Q::AddExperience(m, 0.1f);
        EXPECT_TRUE(std::isfinite(m.XP));
        EXPECT_GE(m.XP, 0.0f);
        EXPECT_LE(m.XP, 0.99f);
    }
}

// Inputs outside the price lists still get a price. A revival below level 1 costs as much as at
// level 1 and stays at 50000 from level 25 on, while a slot costs 10000 for a limit on either side
// of its list.
TEST_F(QuestsManagerTest, PricesOfRevivalAndOfSlots) {
    const std::pair<int, int> revival[] = {{1, 120},    {2, 130},    {10, 680}, {25, 50000},
                                           {26, 50000}, {30, 50000}, {0, 120},  {-7, 120}};
    for (auto [level, price] : revival) {
        EXPECT_EQ(Q::GetRevivalPrices(level), price) << level;
    }
    const std::pair<int, int> slots[] = {{5, 1000}, {6, 2500}, {10, 7500}, {15, 10000}, {16, 10000}, {4, 10000}};
    for (auto [limit, price] : slots) {
        Record().MaxMercenaries = limit;
        EXPECT_EQ(Q::GetLimitIncreasePrice(), price) << limit;
    }

    Record().MaxMercenaries = 16;
    Record().SetPremiumMoneyValue(10000);
    // There are enough gems for the price of 10000, so the refusal comes from the missing first
    // hire alone.
    EXPECT_FALSE(Q::BuyLimitIncrease()) << "before the first hire";
    Record().HasGivenOneFreeMercenary = true;
    EXPECT_TRUE(Q::BuyLimitIncrease());
    EXPECT_EQ(Record().MaxMercenaries, 17);
    EXPECT_EQ(Record().PremiumMoneyValue(), 0);
    EXPECT_EQ(Record().PremiumMoneySpent, 10000);
    // The first purchase used up the balance, so the second is refused and the limit stays at 17.
    EXPECT_FALSE(Q::BuyLimitIncrease());
    EXPECT_EQ(Record().MaxMercenaries, 17);
}

// Three mercenaries and one expected recruit fill the limit of 4. Without the reservation a paid
// hire could take the place before the recruiter returns.
TEST_F(QuestsManagerTest, ARecruitmentQuestReservesItsSlot) {
    Record().MaxMercenaries = 4;
    Add();
    Add();
    MercenaryData& recruiter = Add();
    Q::StartQuest(recruiter, Offer("Hours_8", "NewMercenary", 1));
    EXPECT_EQ(Q::ReservedSlots(), 1);
    EXPECT_FALSE(Q::CanHire());
    Record().SetPremiumMoneyValue(1000);
    EXPECT_EQ(Q::HireForGems(), nullptr);
    EXPECT_EQ(Record().PremiumMoneyValue(), 1000) << "no gems for a hire that cannot happen";
    // One more slot makes room again, since 3 + 1 is below 5.
    Record().MaxMercenaries = 5;
    EXPECT_TRUE(Q::CanHire());
}

// A full roster and a lack of gems both refuse the hire, and neither may change the balance or the
// roster. The price is 400 gems, which the second part shows as 1000 - 400 = 600.
TEST_F(QuestsManagerTest, APaidHireChecksRoomBeforeCharging) {
    Record().MaxMercenaries = 1;
    Add();
    Record().SetPremiumMoneyValue(1000);
    EXPECT_EQ(Q::HireForGems(), nullptr);
    EXPECT_EQ(Record().PremiumMoneyValue(), 1000);
    EXPECT_EQ(Record().PremiumMoneySpent, 0);

    Record().MaxMercenaries = 5;
    ASSERT_NE(Q::HireForGems(), nullptr);
    EXPECT_EQ(Record().PremiumMoneyValue(), 600);
    EXPECT_EQ(Record().PremiumMoneySpent, 400);
    EXPECT_EQ(Record().Mercenaries.size(), 2u);

    // One gem short of the price.
    Record().SetPremiumMoneyValue(399);
    EXPECT_EQ(Q::HireForGems(), nullptr);
    EXPECT_EQ(Record().Mercenaries.size(), 2u);
}

TEST_F(QuestsManagerTest, AnEmptyRosterGetsAFreeRecruitEightHoursLater) {
    EXPECT_NE(Q::HireFree(), nullptr) << "the first mercenary is free";
    EXPECT_EQ(Q::HireFree(), nullptr) << "the next one is not";
    // The timer stays unset as long as somebody is in the roster.
    EXPECT_FALSE(Q::IsSet(Record().FreeMercenaryTimer));

    // Discarding the only mercenary empties the roster, and that starts the eight hours.
    ASSERT_TRUE(Q::DiscardMercenary(0));
    EXPECT_EQ(Record().FreeMercenaryTimer, GetClock().Now());
    Advance(TimeSpan(7, 59, 59));
    EXPECT_FALSE(Q::FreeRecruitReady());
    EXPECT_EQ(Q::FreeRecruitLeft(), TimeSpan(0, 0, 1));
    EXPECT_EQ(Q::HireFree(), nullptr);
    // Two seconds lead from 7:59:59 to one second past the eight hours, so the exact moment of
    // eight hours is not tested here.
    Advance(TimeSpan(0, 0, 2));
    EXPECT_TRUE(Q::FreeRecruitReady());
    EXPECT_NE(Q::HireFree(), nullptr);
    EXPECT_FALSE(Q::IsSet(Record().FreeMercenaryTimer)) << "any hire stops the timer";
}

// The check may be called any number of times: it starts a timer for an empty roster once the
// first hire is done, and it does not restart one that is running.
TEST_F(QuestsManagerTest, TheFreeRecruitCheckFollowsTheRoster) {
    Q::CheckFreeMercenariesTimer();
    EXPECT_FALSE(Q::IsSet(Record().FreeMercenaryTimer)) << "no free recruit before the first hire";
    Record().HasGivenOneFreeMercenary = true;
    Q::CheckFreeMercenariesTimer();
    EXPECT_EQ(Record().FreeMercenaryTimer, GetClock().Now());
    Advance(TimeSpan(1, 0, 0));
    Q::CheckFreeMercenariesTimer();
    EXPECT_EQ(Record().FreeMercenaryTimer, GetClock().Now() - TimeSpan(1, 0, 0)) << "a running timer is kept";
}

// Discarding is for idle mercenaries and burying for dead ones, so neither works on a living
// mercenary that is on a quest.
TEST_F(QuestsManagerTest, BurialAndDiscardTakeOnlyTheirOwnState) {
    Add("Rare", "BonusGold", 1, 60);
    MercenaryData& busy = Add();
    Q::StartQuest(Record().Mercenaries[0], Offer(QuestDuration::Hours_1, QuestType::Gems));
    Q::StartQuest(busy, Offer(QuestDuration::Hours_1, QuestType::Gems));
    EXPECT_FALSE(Q::DiscardMercenary(1)) << "on a quest";
    EXPECT_FALSE(Q::BuryMercenary(0)) << "not dead yet";
    // After a minute the first mercenary is dead, while the second has most of its ten days left.
    Advance(TimeSpan(0, 1, 0));
    EXPECT_TRUE(Q::BuryMercenary(0));
    // The burial moves the second mercenary to index 0, so indexes kept from before it are no
    // longer valid.
    EXPECT_EQ(Record().Mercenaries.size(), 1u);
    // An index outside the roster, too high or negative, is refused without touching anything.
    EXPECT_FALSE(Q::BuryMercenary(5));
    EXPECT_FALSE(Q::DiscardMercenary(-1));
}

TEST_F(QuestsManagerTest, TheTimeLapseMovesStartedQuestsAndTheFreeRecruitTimer) {
    MercenaryData& m = Add();
    Add();
    Q::StartQuest(m, Offer(QuestDuration::Hours_8, QuestType::Gems));
    Record().FreeMercenaryTimer = GetClock().Now();
    // Time is skipped by moving the start times four hours back while the clock stays where it is,
    // so the quest and the timer both look four hours older.
    Q::MercenaryTimelapse(4);
    EXPECT_EQ(Record().Mercenaries[0].LastQuestStartTime, GetClock().Now() - TimeSpan(4, 0, 0));
    // The idle mercenary has the smallest possible date as its start, which means no quest. It
    // must not be moved, as there is no earlier date.
    EXPECT_EQ(Record().Mercenaries[1].LastQuestStartTime, DateTime::MinValue());
    EXPECT_EQ(Record().FreeMercenaryTimer, GetClock().Now() - TimeSpan(4, 0, 0));
}

// A recruitment offer appears while the roster and the reserved slots together stay below the
// limit. It comes first in the list and appears once.
TEST_F(QuestsManagerTest, OffersStartWithTheRecruitmentOfferWhileASlotIsFree) {
    for (int i = 0; i < 3; ++i) {
        Add();
    }
    auto offers = Q::GenerateRandomQuests();
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_EQ(offers[0], Offer("Hours_8", "NewMercenary", 1));
    for (std::size_t i = 1; i < offers.size(); ++i) {
        EXPECT_NE(offers[i].RewardType, "NewMercenary");
        EXPECT_NE(offers[i].RewardType, "SkillActivation");
        EXPECT_EQ(offers[i].GoldRewardQty, 1);
    }
    // Starting a quest draws the list of offers anew, so the record is read again afterwards and
    // not the copy above.
    Q::StartQuest(Record().Mercenaries[0], offers[0]);
    EXPECT_EQ(Record().CurrentPossibleQuests[0], Offer("Hours_8", "NewMercenary", 1)) << "R = 1, N = 3";
    // The offer passed in is itself an element of the list that StartQuest replaces. Its data must
    // be taken before the list changes, and the next line checks that the mercenary got the right
    // type.
    Q::StartQuest(Record().Mercenaries[1], Record().CurrentPossibleQuests[0]);
    EXPECT_EQ(Record().Mercenaries[1].LastQuestRewardType, "NewMercenary");
    for (const auto& offer : Record().CurrentPossibleQuests) {
        EXPECT_NE(offer.RewardType, "NewMercenary") << "R = 2, N = 3";
    }

    Record().MaxMercenaries = 6;
    // The number of offers follows the limit and not the roster: a limit of 6 gives 5 offers.
    EXPECT_EQ(Q::GenerateRandomQuests().size(), 5u);
    Record().MaxMercenaries = std::numeric_limits<std::int32_t>::max();
    EXPECT_LE(Q::GenerateRandomQuests().size(), 1000u) << "a damaged limit cannot exhaust memory";
    // A negative limit gives an empty list, where a plain conversion to an unsigned size would ask
    // for a huge one.
    Record().MaxMercenaries = -3;
    EXPECT_TRUE(Q::GenerateRandomQuests().empty());
}

TEST_F(QuestsManagerTest, TheRecruitmentPerkShortensOnlyTheRecruitmentQuest) {
    MercenaryData& m = Add("Godlike", "RecruitmentQuestSpeed");
    Q::StartQuest(m, Offer("Hours_8", "NewMercenary", 1));
    // Eight hours are 28800 seconds. The result fits a speed bonus of 2000%, which divides by 21:
    // 28800 / 21 = 1371.4, with the fraction dropped.
    EXPECT_EQ(m.LastQuestDuration, 1371);
    MercenaryData& other = Add("Godlike", "RecruitmentQuestSpeed");
    Q::StartQuest(other, Offer(QuestDuration::Hours_8, QuestType::Gems));
    // The same perk on a gem quest changes nothing, so the full 28800 seconds remain.
    EXPECT_EQ(other.LastQuestDuration, 28800);
    MercenaryData& broken = Add();
    Q::StartQuest(broken, Offer("Weeks_3", "Gems", 1));
    EXPECT_EQ(broken.LastQuestDuration, 1) << "an unknown duration lasts a second";
}

// These are the amounts for level 1 without a perk, which the offers in the other tests build on.
TEST_F(QuestsManagerTest, RewardQuantitiesPerLevel) {
    using D = QuestDuration;
    using T = QuestType;
    const struct {
        D Duration;
        T Type;
        double Expected;
    } cases[] = {
        {D::Minutes_5, T::Gold, 0.2667},     {D::Days_2, T::Gold, 38.4}, {D::Hours_4, T::PrestigePoints, 0.025},
        {D::Minutes_15, T::Gems, 0.2865},    {D::Days_1, T::Gems, 10},   {D::Hours_2, T::WeaponFragments, 14.58},
        {D::Days_2, T::WeaponFragments, 160}};
    for (const auto& c : cases) {
        // The expected numbers are rounded, so the comparison allows a thousandth of each value.
        EXPECT_NEAR(Q::CalculateRewardQty(c.Type, c.Duration), c.Expected, c.Expected * 1e-3);
    }
}

TEST_F(QuestsManagerTest, OfferTextsForAMercenary) {
    // Both references stay in use to the end of the table, which the reserved roster makes
    // possible.
    const MercenaryData& plain = Add("Rare", "BonusGold");
    const MercenaryData& gemmer = Add("Epic", "BonusGems", 2);
    using D = QuestDuration;
    using T = QuestType;
    // Whole gems and fragments are certain, and a fraction is worded as a chance. Percentages are
    // cut and not rounded: 0.29 × 100 is slightly below 29 in floating point and reads as 28%. The
    // gem perk has no effect on the last row, where level 2 alone doubles 10% to 20%.
    const struct {
        const MercenaryData* M;
        QuestData Quest;
        const char* Expected;
    } cases[] = {
        {&plain, Offer(D::Minutes_5, T::Gems), "11% chance of a gem"},
        {&plain, Offer(D::Days_1, T::Gems), "10-11 gems"},
        {&plain, Offer(D::Hours_4, T::Gems), "+2 gems and 50% chance of another"},
        {&plain, Offer("Days_1", "Gems", 0.29), "28% chance of a gem"},
        {&plain, Offer("Days_1", "Gems", 150), "150 gems"},
        {&plain, Offer(D::Days_2, T::WeaponFragments), "160 weapon fragments"},
        {&plain, Offer(D::Minutes_5, T::WeaponFragments), "1-2 weapon fragments"},
        {&plain, Offer("Days_1", "WeaponFragments", 0.5), "50% chance of weapon fragment"},
        {&plain, Offer(D::Days_1, T::PrestigePoints), "10.00% of a Quick Evacuation worth of Archaeology Fragments"},
        {&plain, Offer("Hours_8", "NewMercenary", 1), "+1 New Mercenary"},
        // Level 2 and +20% gems: 2 × 10 × 1.2.
        {&gemmer, Offer(D::Days_1, T::Gems), "24-25 gems"},
        {&gemmer, Offer(D::Days_1, T::PrestigePoints), "20.00% of a Quick Evacuation worth of Archaeology Fragments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(Q::GetRewardDescriptionText(*c.M, c.Quest.RewardType, c.Quest.RewardQty), c.Expected);
    }
    EXPECT_EQ(Q::GetQuestDurationDescription("Days_1"), "1 day ");
    EXPECT_EQ(Q::GetQuestDurationDescription("Hours_8"), "8 hours");
    // An unknown duration or reward name gives an empty text, so a damaged record still has
    // something to show.
    EXPECT_EQ(Q::GetQuestDurationDescription("Forever"), "");
    EXPECT_EQ(Q::GetQuestDescription("PrestigePoints"), "Archaeology Fragments");
    EXPECT_EQ(Q::GetQuestDescription("Nothing"), "");
}

// The bonus depends on the quality alone here, as all eight mercenaries share one perk and level
// 1.
TEST_F(QuestsManagerTest, PerkDescriptionsShowTheRoundedBonus) {
    const char* qualities[] = {"Common", "Uncommon", "Rare", "Epic", "Fabled", "Mythical", "Legendary", "Godlike"};
    const char* shown[] = {"5", "8", "10", "20", "50", "200", "500", "2000"};
    for (int i = 0; i < 8; ++i) {
        const MercenaryData& m = Add(qualities[i], "BonusGems");
        EXPECT_EQ(Q::PerkDescriptionText(m), std::string("+") + shown[i] + "% gems from quests");
    }
    MercenaryData& lives = Add("Epic", "ExtraLives");
    lives.BonusLives = 2;
    // This perk shows the lives that are left and not a percentage, so the text changes as lives
    // are used.
    EXPECT_EQ(Q::PerkDescriptionText(lives), "Extra lives: 2");
    EXPECT_EQ(Q::PerkDescriptionText(Add("Epic", "Charm")), "");
    EXPECT_EQ(Q::QualityColor("Epic"), "#B048F8");
    // An unknown quality gets a plain grey instead of no colour.
    EXPECT_EQ(Q::QualityColor("Shiny"), "#DDDDDD");
}

// The reward is worked out before the experience is added. A day brings the mercenary from level 1
// to 2, but it pays the 10 gems of level 1 and not 20.
TEST_F(QuestsManagerTest, CollectingPaysAtTheLevelBeforeTheQuest) {
    MercenaryData& m = Add("Rare", "BonusGold", 1);
    Q::StartQuest(m, Offer(QuestDuration::Days_1, QuestType::Gems));
    Advance(TimeSpan(1, 0, 0, 0));
    const auto reward = Q::FinishQuest(0);
    EXPECT_EQ(reward.Text, "+10 Gems");
    EXPECT_EQ(reward.Type, "Gems");
    EXPECT_EQ(Record().PremiumMoneyValue(), 10);
    EXPECT_EQ(Record().PremiumMoneyEarnedQuests, 10);
    const MercenaryData& after = Record().Mercenaries[0];
    EXPECT_EQ(after.Level, 2);
    // Collecting clears the reward type and the start time, which is what makes the second
    // FinishQuest below pay nothing.
    EXPECT_EQ(after.LastQuestRewardType, "");
    EXPECT_EQ(after.LastQuestStartTime, DateTime::MinValue());
    EXPECT_EQ(after.TimeToDie, 9 * 86400);
    EXPECT_EQ(Q::FinishQuest(0).Text, "") << "nothing left to collect";
    EXPECT_EQ(Record().PremiumMoneyValue(), 10);

    MercenaryData& wf = Record().Mercenaries[0];
    Q::StartQuest(wf, Offer(QuestDuration::Days_2, QuestType::WeaponFragments));
    Advance(TimeSpan(2, 0, 0, 0));
    // Two days of fragments are 160 per level, and the mercenary left at level 2: 160 × 2 = 320.
    // The levels gained by this quest do not count towards it.
    EXPECT_EQ(Q::FinishQuest(0).Text, "+320 Weapon Fragments");
    EXPECT_EQ(Record().WeaponFragments, 320);
}

TEST_F(QuestsManagerTest, ARecruitmentQuestBringsARecruitAndAThirdOfALevel) {
    // One mercenary and one reserved slot fill this limit, so the first recruit just fits and the
    // second finds no room.
    Record().MaxMercenaries = 2;
    MercenaryData& m = Add();
    Q::StartQuest(m, Offer("Hours_8", "NewMercenary", 1));
    Advance(TimeSpan(8, 0, 0));
    const auto reward = Q::FinishQuest(0);
    EXPECT_EQ(reward.Text, "+1 New Mercenary");
    // RecruitIndex is the recruit's place in the roster, after the recruiter at 0; -1 means that
    // nobody came.
    EXPECT_EQ(reward.RecruitIndex, 1);
    ASSERT_EQ(Record().Mercenaries.size(), 2u);
    // Eight hours are a third of a day, and so a third of a level.
    EXPECT_FLOAT_EQ(Record().Mercenaries[0].XP, 1.0f / 3.0f);

    // With the roster full the quest still counts and gives its experience, but nobody comes.
    Q::StartQuest(Record().Mercenaries[0], Offer("Hours_8", "NewMercenary", 1));
    Advance(TimeSpan(8, 0, 0));
    const auto full = Q::FinishQuest(0);
    EXPECT_EQ(full.Text, "+1 New Mercenary");
    EXPECT_EQ(full.RecruitIndex, -1);
    EXPECT_EQ(Record().Mercenaries.size(), 2u);
    EXPECT_FLOAT_EQ(Record().Mercenaries[0].XP, 2.0f / 3.0f);
}

// A reward below one whole fragment is settled by a roll when the quest is collected: either one
// fragment or nothing, not a part of one.
TEST_F(QuestsManagerTest, AFractionalFragmentIsWonWithItsOwnChance) {
    const double pp = GameSettings::GetQuickEvacuationPP();
    int won = 0;
    constexpr int Trials = 2000;
    for (int i = 0; i < Trials; ++i) {
        // An emptied roster puts the new mercenary at index 0, at level 1 and without experience
        // from earlier trials.
        Record().Mercenaries.clear();
        MercenaryData& m = Add();
        // The quantity is a share of a quick evacuation's points. Dividing by them here makes the
        // reward come to 0.4 fragments whatever that amount is.
        Q::StartQuest(m, Offer("Minutes_5", "PrestigePoints", 0.4 / pp));
        Advance(TimeSpan(0, 5, 0));
        const std::string text = Q::FinishQuest(0).Text;
        // An empty text means the roll was lost.
        if (!text.empty()) {
            EXPECT_EQ(text, "+1 Archaeology Fragments");
            ++won;
        }
    }
    // Each win must have paid exactly one point, so the balance equals the number of wins.
    EXPECT_EQ(Record().PrestigePointsValue(), won);
    // Over 2000 trials the share of wins has a standard deviation of about 0.011, so a margin of
    // 0.04 rarely fails by chance.
    EXPECT_NEAR(static_cast<double>(won) / Trials, 0.4, 0.04);
}

} // namespace
