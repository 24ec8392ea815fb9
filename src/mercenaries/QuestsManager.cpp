/*
 * Runs the mercenary roster and its quests on the progress record from Progress::game(), which
 * holds the mercenaries, offers, gems and timers; rolls and time come from the current World.
 * GenerateRandomQuests draws offers, StartQuest sends a mercenary out and settles at once whether
 * it will die, and FinishQuest pays the reward or, after a death, revival or burial follows.
 * Nothing here ticks: states are worked out by comparing stored start times with the clock. Adding
 * to or erasing from the roster can invalidate pointers and references to its mercenaries.
 */
#include "mercenaries/QuestsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "achievements/MissionsManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/random/Random.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "engine/time/Clock.h"
#include "hud/UI.h"
#include "mining/Game.h"
#include "mining/GameSettings.h"
#include "online/Analytics.h"
#include "progress/Progress.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using MercenaryData = QuestsManager::MercenaryData;
using QuestData = QuestsManager::QuestData;

// One quality's traits: Chance is a percentage of recruit rolls, Reward multiplies the perk's
// basic value, and Color is a hex colour string.
struct QualityRow {
    float Chance;
    float Reward;
    std::string_view Color;
};

// Rows are indexed by the quality's enumerator value. The chances add up to 100, which
// QualityOfRoll relies on to cover the whole roll, so raising one means lowering another.
constexpr std::array<QualityRow, MercenaryQualityCount> QualityTable = {{
    {60.0f, 0.5f, "#DDDDDD"},
    {25.0f, 0.75f, "#1EFF00"},
    {9.8f, 1.0f, "#0080FF"},
    {3.5f, 2.0f, "#B048F8"},
    {1.2f, 5.0f, "#77FF77"},
    {0.3f, 20.0f, "#BBBBFF"},
    {0.15f, 50.0f, "#FFFF00"},
    {0.05f, 200.0f, "#FF00FF"},
}};

// One quest length: Seconds is its running time, Coof scales its reward, and Text is what the
// player reads.
struct DurationRow {
    std::int32_t Seconds;
    float Coof;
    std::string_view Text;
};

// Rows are indexed by the duration's enumerator value. Coof falls as quests get longer, so short
// quests pay more per hour: five minutes at 3.2 earns four times the rate of two days at 0.8.
constexpr std::array<DurationRow, QuestDurationCount> DurationTable = {{
    {300, 3.2f, "5 minutes"},
    {900, 2.75f, "15 minutes"},
    {1800, 2.5f, "30 minutes"},
    {3600, 2.0f, "1 hour"},
    {7200, 1.75f, "2 hours"},
    {14400, 1.5f, "4 hours"},
    {28800, 1.25f, "8 hours"},
    {86400, 1.0f, "1 day "},
    {172800, 0.8f, "2 days"},
}};

// NewMercenary is absent because GenerateRandomQuests places it itself, in the first slot. The
// length must match the upper bound of the type roll there.
constexpr std::array<QuestType, 4> OfferedTypes = {QuestType::Gold, QuestType::PrestigePoints, QuestType::Gems,
                                                   QuestType::WeaponFragments};

// A damaged record may hold any limit; the offers never grow past what a player could ever buy.
constexpr std::int32_t MaxOffers = 1000;

// Saturates at the 32-bit limits instead of wrapping. Callers do their sums in 64 bits first, so
// the overflow is still visible here.
constexpr std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

engine::RandomStream& Rng() {
    return engine::World::Current().GetRandom().Gameplay;
}

DateTime Now() {
    return engine::World::Current().GetClock().Now();
}

ProgressGame& Record() {
    return Progress::game();
}

// True from the start of a recruitment quest until FinishQuest clears the type, so a mercenary who
// died on one still counts until it is revived and finishes, or is buried.
bool IsRecruitment(const MercenaryData& m) {
    return m.LastQuestRewardType == QuestTypeName(QuestType::NewMercenary);
}

// Takes gems and adds them to the spent total. It does not check the balance; the callers compare
// it with the price first.
void Spend(ProgressGame& g, std::int32_t gems) {
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() - gems);
    g.PremiumMoneySpent = Clamp32(std::int64_t{g.PremiumMoneySpent} + gems);
}

std::string RewardLine(double n, std::string_view name) {
    return engine::Format("+{0} {1}", n, std::string(name));
}

std::string RewardLine(float n, std::string_view name) {
    return engine::Format("+{0} {1}", n, std::string(name));
}

double Level(const MercenaryData& m) {
    return static_cast<double>(m.Level);
}

// Gold of idle mining over the given seconds, at the run's level and damage.
double TimeLapseGold(float seconds) {
    // A live game supplies its own inputs. Without one, they are rebuilt from the saved record, so
    // gold can be worked out in either case.
    if (Game::HasInstance()) {
        return GameSettings::GetTimeLapse(seconds, Game::Instance()->Inputs(true));
    }
    const auto& g = Record();
    MiningInputs in;
    in.Level = g.LevelValue();
    in.TopScore = g.TopScoreValue();
    in.AutoTapsBought = g.AutoTapsBought;
    return GameSettings::GetTimeLapse(seconds, in);
}

} // namespace

// --- Tables ---

float QuestsManager::QualityChance(MercenaryQuality quality) {
    return QualityTable[static_cast<std::size_t>(quality)].Chance;
}

float QuestsManager::MercenaryQualityRewards(MercenaryQuality quality) {
    return QualityTable[static_cast<std::size_t>(quality)].Reward;
}

// A name that matches no quality gets the Common colour.
std::string_view QuestsManager::QualityColor(std::string_view quality) {
    const auto q = MercenaryQualityFromName(quality);
    return q ? QualityTable[static_cast<std::size_t>(*q)].Color : QualityTable[0].Color;
}

// The pool GetPerkRandom draws from with equal weight; adding a perk here is what makes it
// obtainable.
const std::vector<MercenaryPerk>& QuestsManager::Perks() {
    using P = MercenaryPerk;
    static const std::vector<MercenaryPerk> perks = {
        P::ExtraLives, P::BonusGold, P::BonusPrestige, P::BonusGems, P::RecruitmentQuestSpeed, P::BonusWeaponFragments};
    return perks;
}

// The basic value is a fraction before quality scaling, so 0.1 is 10%. ExtraLives has none because
// it works through the BonusLives counter instead of a percentage.
double QuestsManager::PerksBasicValues(MercenaryPerk perk) {
    return perk == MercenaryPerk::ExtraLives ? 0.0 : 0.1;
}

// The chosen text itself is stored in the mercenary, not its index, so entries can be added or
// reordered without renaming anyone already hired.
const std::vector<std::string>& QuestsManager::Names() {
    static const std::vector<std::string> names = {
        "James",    "John",      "Robert",   "Michael",     "William",   "David",     "Richard",
        "Joseph",   "Charles",   "Thomas",   "Christopher", "Daniel",    "Matthew",   "Donald",
        "Anthony",  "Mark",      "Paul",     "Steven",      "George",    "Kenneth",   "Andrew",
        "Edward",   "Joshua",    "Brian",    "Kevin",       "Ronald",    "Timothy",   "Jason",
        "Jeffrey",  "Ryan",      "Gary",     "Nicholas",    "Eric",      "Jacob",     "Stephen",
        "Jonathan", "Larry",     "Frank",    "Scott",       "Justin",    "Brandon",   "Raymond",
        "Gregory",  "Samuel",    "Benjamin", "Patrick",     "Jack",      "Dennis",    "Alexander",
        "Jerry",    "Tyler",     "Henry",    "Douglas",     "Aaron",     "Peter",     "Jose",
        "Walter",   "Adam",      "Zachary",  "Nathan",      "Harold",    "Kyle",      "Carl",
        "Arthur",   "Gerald",    "Roger",    "Keith",       "Lawrence",  "Jeremy",    "Terry",
        "Albert",   "Joe",       "Sean",     "Willie",      "Christian", "Jesse",     "Austin",
        "Billy",    "Bruce",     "Ralph",    "Bryan",       "Ethan",     "Roco",      "Eugene",
        "Nosfrat",  "Louis",     "Linken",   "Harry",       "Sufail",    "Tiny",      "Mortimer Quill",
        "Mary",     "Patricia",  "Jennifer", "Elizabeth",   "Linda",     "Barbara",   "Susan",
        "Margaret", "Jessica",   "Sarah",    "Dorothy",     "Karen",     "Nancy",     "Betty",
        "Lisa",     "Hera",      "Ashley",   "Sammy",       "Melda",     "Helen",     "Carol",
        "Michelle", "Emily",     "Amanda",   "Melissa",     "Deborah",   "Laura",     "Stephanie",
        "Rebecca",  "Sharon",    "Cynthia",  "Kathleen",    "Anna",      "Shirley",   "Ruth",
        "Amy",      "Angela",    "Brenda",   "Virginia",    "Pamela",    "Catherine", "Katherine",
        "Nicole",   "Christine", "Samantha", "Janet",       "Debra",     "Carolyn",   "Rachel",
        "Heather",  "Maria",     "Diane",    "Julie",       "Joyce",     "Emma",      "Frances",
        "Evelyn",   "Joan",      "Martha",   "Christina",   "Kelly",     "Lauren",    "Victoria",
        "Judith",   "Alice",     "Ann",      "Cheryl",      "Jean",      "Doris",     "Megan",
        "Marie",    "Andrea",    "Kathryn",  "Jacqueline",  "Gloria",    "Teresa",    "Sara",
        "Janice",   "Hannah",    "Julia",    "Rose",        "Theresa",   "Grace",     "Judy",
        "Beverly",  "Olivia",    "Denise",   "Marilyn",     "Amber",     "Danielle",  "Brittany",
        "Diana",    "Mildred",   "Jane",     "Madison",     "Lori"};
    return names;
}

// Indexed by level minus one: level 1 costs 120 gems, and level 25 reaches the last entry, 50000.
const std::vector<std::int32_t>& QuestsManager::RevivalPrices() {
    static const std::vector<std::int32_t> prices = {120,   130,   140,   160,   180,   220,   280,  360,  490,
                                                     680,   970,   1400,  2050,  3020,  4480,  6670, 9960, 14880,
                                                     22270, 33360, 35000, 35000, 35000, 40000, 50000};
    return prices;
}

const std::vector<std::string>& QuestsManager::RankNames() {
    static const std::vector<std::string> names = {"Noob",   "Rookie",      "Journeyman", "Expert",
                                                   "Master", "Grandmaster", "Legend",     "Demigod"};
    return names;
}

// Price of the next slot, indexed by the current limit minus five: going from 5 to 6 costs 1000,
// from 6 to 7 costs 2500.
const std::vector<std::int32_t>& QuestsManager::LimitIncreasePrices() {
    static const std::vector<std::int32_t> prices = {1000, 2500, 5000, 5000, 5000, 7500, 7500, 7500, 7500, 7500, 10000};
    return prices;
}

// --- Rolls ---

MercenaryQuality QuestsManager::GetQualityRandom() {
    return QualityOfRoll(Rng().Range(0.0f, 100.0f));
}

// Walks the chances as adjoining intervals, open below and closed above. Common covers rolls over
// 0 up to 60 and Uncommon over 60 up to 85, so a roll of 70 gives Uncommon.
MercenaryQuality QuestsManager::QualityOfRoll(float r) {
    float before = 0.0f;
    for (int i = 0; i < MercenaryQualityCount; ++i) {
        const float through = before + QualityTable[static_cast<std::size_t>(i)].Chance;
        if (before < r && r <= through) {
            return static_cast<MercenaryQuality>(i);
        }
        before = through;
    }
    // Reached by a roll of exactly 0, which lies in no interval because the lower bounds are
    // exclusive, or by one that float rounding leaves above the last bound.
    return MercenaryQuality::Common;
}

MercenaryPerk QuestsManager::GetPerkRandom() {
    const auto& perks = Perks();
    return perks[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(perks.size())))];
}

// Draws again until the perk fits the quality. Extra lives are barred below Rare, where the
// quality minus one formula in GenerateRandomMercenary would give no lives. The loop ends because
// the other five perks are accepted for any quality.
MercenaryPerk QuestsManager::GetPerkRandom(MercenaryQuality quality) {
    const bool livesAllowed = quality != MercenaryQuality::Common && quality != MercenaryQuality::Uncommon;
    MercenaryPerk perk = GetPerkRandom();
    while (perk == MercenaryPerk::ExtraLives && !livesAllowed) {
        perk = GetPerkRandom();
    }
    return perk;
}

// Lifetime in seconds of quest time. Each roll of 80 or less adds a day and tries again, then a
// part of a day is added: two such rolls and a remainder of 3600 give 176400. The remainder is at
// least 1, so a new lifetime is never zero.
std::int32_t QuestsManager::RollLifetime() {
    std::int64_t lifetime = 0;
    while (Rng().Range(0.0f, 100.0f) <= 80.0f) {
        lifetime += 86400;
    }
    lifetime += Rng().Range(1, 86400);
    return Clamp32(lifetime);
}

// Appends a recruit and returns a pointer into the roster, or null when it is full. The pointer
// holds only until the roster next changes. No gems are taken here; HireFree and HireForGems check
// the terms beforehand.
MercenaryData* QuestsManager::GenerateRandomMercenary() {
    auto& g = Record();
    // Compares the roster size alone, without reserved slots. The extra check for reservations
    // belongs to CanHire; a returning recruitment quest is meant to use the slot it held.
    if (RosterSize() >= g.MaxMercenaries) {
        return nullptr;
    }
    const MercenaryQuality quality = GetQualityRandom();
    MercenaryData m;
    m.CreateTime = Now();
    m.Quality = std::string(MercenaryQualityName(quality));
    m.Level = 1;
    m.XP = 0.0f;
    const auto& names = Names();
    m.Name = names[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(names.size())))];
    const MercenaryPerk perk = GetPerkRandom(quality);
    m.Perk = std::string(MercenaryPerkName(perk));
    m.LastQuestDuration = 0;
    m.LastQuestRewardQty = 0;
    // Any type other than NewMercenary would do for an idle recruit; that one would make
    // ReservedSlots hold a place for it.
    m.LastQuestRewardType = std::string(QuestTypeName(QuestType::Gems));
    m.LastQuestStartTime = DateTime::MinValue();
    m.QuestResult = 0;
    // Rare has value 2 and gets one life, Godlike has value 7 and gets six.
    m.BonusLives = perk == MercenaryPerk::ExtraLives ? static_cast<std::int32_t>(quality) - 1 : 0;
    m.TimeToDie = RollLifetime();
    // Until the first mercenary has been given, a lifetime at or under FirstLifetimeMax is
    // replaced by one of two to three days. The flag must therefore be read before it is set
    // below.
    if (!g.HasGivenOneFreeMercenary && m.TimeToDie <= FirstLifetimeMax) {
        const float u = Rng().Value();
        m.TimeToDie = static_cast<std::int32_t>((u + 2.0f) * 86400.0f);
    }
    m.AvatarID = Rng().Range(0, 9);
    g.Mercenaries.push_back(std::move(m));
    // Must follow the append: the roster is no longer empty, so this stops the free recruit timer.
    OnMercenariesCountChanged();
    MissionsManager::IncrementMission(MissionType::RecruitMercenaries, 1);
    g.HasGivenOneFreeMercenary = true;
    return &g.Mercenaries.back();
}

// --- Record of one mercenary ---

MercenaryQuality QuestsManager::QualityOf(const MercenaryData& m) {
    return MercenaryQualityFromName(m.Quality).value_or(MercenaryQuality::Common);
}

std::optional<MercenaryPerk> QuestsManager::PerkOf(const MercenaryData& m) {
    return MercenaryPerkFromName(m.Perk);
}

double QuestsManager::PerkBonus(const MercenaryData& m) {
    const auto perk = PerkOf(m);
    if (!perk) {
        return 0.0;
    }
    return PerksBasicValues(*perk) * static_cast<double>(MercenaryQualityRewards(QualityOf(m)));
}

// Lets reward formulas use 1 + bonus without asking which perk the mercenary has; any other perk,
// or an unknown one, adds 0.
double QuestsManager::PerkBonusFor(const MercenaryData& m, MercenaryPerk perk) {
    return PerkOf(m) == perk ? PerkBonus(m) : 0.0;
}

// The texts carry a literal {X} that PerkDescriptionText replaces; it is not an engine::Format
// placeholder.
std::string QuestsManager::GetPerkDescription(const MercenaryData& m) {
    const auto perk = PerkOf(m);
    if (!perk) {
        return {};
    }
    switch (*perk) {
    case MercenaryPerk::ExtraLives:
        return "Extra lives: {X}";
    case MercenaryPerk::BonusGold:
        return "+{X}% gold from quests";
    case MercenaryPerk::BonusPrestige:
        return "+{X}% archaeology fragments from quests";
    case MercenaryPerk::BonusGems:
        return "+{X}% gems from quests";
    case MercenaryPerk::RecruitmentQuestSpeed:
        return "+{X}% recruitment quest speed";
    case MercenaryPerk::BonusWeaponFragments:
        return "+{X}% weapon fragments from quests";
    case MercenaryPerk::BonusSkillActivation:
        return "+{X}% skills activated by quests";
    }
    return {};
}

std::string QuestsManager::PerkDescriptionText(const MercenaryData& m) {
    std::string text = GetPerkDescription(m);
    const auto at = text.find("{X}");
    if (at == std::string::npos) {
        return text;
    }
    std::string value;
    if (PerkOf(m) == MercenaryPerk::ExtraLives) {
        value = std::to_string(m.BonusLives);
    } else {
        // Rounded to whole percent: two decimals of the fraction, half to even. Writing the rounded percent
        // directly keeps the binary noise of fraction × 100 out of the text.
        value = engine::Format("{0}", std::nearbyint(PerkBonus(m) * 100.0));
    }
    // The 3 is the length of "{X}", so a different marker needs a change here as well as in the
    // search.
    text.replace(at, 3, value);
    return text;
}

// Levels 1 to 8 have their own rank, and anything below 1 reads as the first. Past the table the
// surplus is counted, so level 10 is "Demigod +2".
std::string QuestsManager::LevelTitle(std::int32_t level) {
    const auto& ranks = RankNames();
    const auto count = static_cast<std::int32_t>(ranks.size());
    if (level > count) {
        return "Demigod +" + std::to_string(std::int64_t{level} - count);
    }
    return ranks[static_cast<std::size_t>(std::max(level, 1) - 1)];
}

// XP is the fraction of the next level, with 1.0 worth a level. Holding 0.5 and gaining 2.0 gives
// two levels and leaves 0.5. Negative gains count as zero, and a stored value that is not finite
// starts again from 0.
void QuestsManager::AddExperience(MercenaryData& m, float xp) {
    auto& g = Record();
    if (!std::isfinite(m.XP)) {
        m.XP = 0.0f;
    }
    m.XP += std::max(0.0f, xp);
    // The threshold sits just under 1 so that fractions such as three thirds still make a level
    // after float rounding.
    while (static_cast<double>(m.XP) > 0.99) {
        const float next = m.XP - 1.0f;
        if (next == m.XP) {
            // A damaged record's experience too large to count down by ones.
            m.XP = 0.0f;
            break;
        }
        m.XP = next;
        m.Level = Clamp32(std::int64_t{m.Level} + 1);
        // The mission hears only of a level above the highest so far, so a second mercenary
        // reaching the same level submits nothing.
        if (m.Level > g.HighestMercenaryLevelEver) {
            g.HighestMercenaryLevelEver = m.Level;
            MissionsManager::SubmitMission(MissionType::MercenaryLevel, m.Level);
        }
    }
    // Taking a level off 0.995 leaves a hair below zero.
    m.XP = std::max(m.XP, 0.0f);
}

// --- States ---

bool QuestsManager::IsSet(DateTime time) {
    // Unset times are stored as DateTime::MinValue, whose year falls far below this bound; a
    // stored time before 2020 counts as not running.
    return time.Year() >= 2020;
}

// A positive QuestResult is the number of seconds from the quest's start to the death. With 10000,
// the mercenary still looks busy until 10000 seconds have passed, then counts as dead.
bool QuestsManager::IsDead(const MercenaryData& m) {
    return m.QuestResult > 0 && Now() >= m.LastQuestStartTime.AddSeconds(m.QuestResult);
}

// QuestResult must be 0, since a doomed mercenary never completes its quest however long it waits;
// only a revival resets it.
bool QuestsManager::HasFinishedQuest(const MercenaryData& m) {
    return IsSet(m.LastQuestStartTime) && m.QuestResult == 0 &&
           (Now() - m.LastQuestStartTime).TotalSeconds() >= static_cast<double>(m.LastQuestDuration);
}

bool QuestsManager::AnyChangeActive() {
    for (const auto& m : Record().Mercenaries) {
        // The duration is 0 for a mercenary without a quest, which leaves idle ones out.
        if (m.LastQuestDuration != 0 && (IsDead(m) || HasFinishedQuest(m))) {
            return true;
        }
    }
    return false;
}

// --- Roster ---

std::int32_t QuestsManager::RosterSize() {
    return Clamp32(static_cast<std::int64_t>(Record().Mercenaries.size()));
}

std::int32_t QuestsManager::ReservedSlots() {
    const auto& list = Record().Mercenaries;
    return Clamp32(std::count_if(list.begin(), list.end(), IsRecruitment));
}

// Counts mercenaries out recruiting as if their recruits had arrived. With a limit of 5, three
// mercenaries and one recruitment quest leave room, but two such quests do not.
bool QuestsManager::CanHire() {
    return std::int64_t{RosterSize()} + ReservedSlots() < Record().MaxMercenaries;
}

// Called after each roster change here. The wait for a free recruit runs only while the roster is
// empty, and a timer already set is left alone so the wait does not start over.
void QuestsManager::OnMercenariesCountChanged() {
    auto& g = Record();
    if (!g.Mercenaries.empty()) {
        g.FreeMercenaryTimer = DateTime::MinValue();
    } else if (!IsSet(g.FreeMercenaryTimer)) {
        g.FreeMercenaryTimer = Now();
    }
}

// Repairs the timer of a record whose state does not match it: an empty roster with no timer
// starts one, while before the first mercenary it is kept unset, because HireFree then asks for no
// wait.
void QuestsManager::CheckFreeMercenariesTimer() {
    auto& g = Record();
    if (g.HasGivenOneFreeMercenary && IsSet(g.FreeMercenaryTimer)) {
        return;
    }
    if (g.HasGivenOneFreeMercenary && g.Mercenaries.empty()) {
        g.FreeMercenaryTimer = Now();
    } else if (!g.HasGivenOneFreeMercenary) {
        g.FreeMercenaryTimer = DateTime::MinValue();
    }
}

bool QuestsManager::FreeRecruitReady() {
    const DateTime timer = Record().FreeMercenaryTimer;
    return IsSet(timer) && timer + FreeRecruitDelay < Now();
}

// Never negative. Zero means either that the wait is over or that no timer runs, so
// FreeRecruitReady is needed to tell them apart.
TimeSpan QuestsManager::FreeRecruitLeft() {
    const DateTime timer = Record().FreeMercenaryTimer;
    if (!IsSet(timer)) {
        return TimeSpan::Zero();
    }
    return std::max(TimeSpan::Zero(), timer + FreeRecruitDelay - Now());
}

// The first mercenary needs no wait; later free ones need the timer to have run out. Null means
// not yet due or no room.
MercenaryData* QuestsManager::HireFree() {
    if (Record().HasGivenOneFreeMercenary && !FreeRecruitReady()) {
        return nullptr;
    }
    if (!CanHire()) {
        return nullptr;
    }
    return GenerateRandomMercenary();
}

MercenaryData* QuestsManager::HireForGems() {
    auto& g = Record();
    // Room first: a full roster must not cost the player the price of a mercenary it cannot take.
    if (!CanHire() || g.PremiumMoneyValue() < HirePrice) {
        return nullptr;
    }
    // Payment can come before the recruit because CanHire is stricter than the size check in
    // GenerateRandomMercenary, so that check cannot fail afterwards.
    Spend(g, HirePrice);
    return GenerateRandomMercenary();
}

// Limits from 5 to 15 read the table; any other limit costs a flat 10000.
std::int32_t QuestsManager::GetLimitIncreasePrice() {
    const std::int64_t i = std::int64_t{Record().MaxMercenaries} - 5;
    const auto& prices = LimitIncreasePrices();
    if (i >= 0 && i < static_cast<std::int64_t>(prices.size())) {
        return prices[static_cast<std::size_t>(i)];
    }
    return 10000;
}

// Refused until the first mercenary has been given. A raise also makes room for one more offer,
// but the list grows only at the next redraw, and only up to MaxOffers.
bool QuestsManager::BuyLimitIncrease() {
    auto& g = Record();
    const std::int32_t price = GetLimitIncreasePrice();
    if (!g.HasGivenOneFreeMercenary || g.PremiumMoneyValue() < price) {
        return false;
    }
    Spend(g, price);
    g.MaxMercenaries = Clamp32(std::int64_t{g.MaxMercenaries} + 1);
    return true;
}

// --- Death and revival ---

std::int32_t QuestsManager::GetRevivalPrices(std::int32_t level) {
    // Levels outside the table use its nearest end, so level 0 pays the level 1 price and level 40
    // the level 25 price.
    const auto& prices = RevivalPrices();
    const auto count = static_cast<std::int32_t>(prices.size());
    return prices[static_cast<std::size_t>(std::clamp(level, 1, count) - 1)];
}

void QuestsManager::ReviveMercenary(MercenaryData& m) {
    // Moves the start so that the time already served equals the time of death, and the quest
    // resumes there. Dying 10000 seconds into 28800 leaves 18800 to go. This must run before
    // QuestResult is cleared below.
    m.LastQuestStartTime = Now().AddSeconds(-static_cast<double>(m.QuestResult));
    // FinishQuest later subtracts the whole quest duration, so it is added on top of the new roll;
    // what remains after the quest is the full roll.
    m.TimeToDie = Clamp32(std::int64_t{RollLifetime()} + m.LastQuestDuration);
    m.QuestResult = 0;
    MissionsManager::IncrementMission(MissionType::ReviveMercenaries, 1);
}

bool QuestsManager::ReviveWithBonusLife(MercenaryData& m) {
    if (!IsDead(m) || m.BonusLives <= 0) {
        return false;
    }
    ReviveMercenary(m);
    // The life is taken after the revival, and the check above keeps the counter from going below
    // zero.
    m.BonusLives -= 1;
    return true;
}

bool QuestsManager::ReviveWithGems(MercenaryData& m) {
    auto& g = Record();
    const std::int32_t price = GetRevivalPrices(m.Level);
    if (!IsDead(m) || g.PremiumMoneyValue() < price) {
        return false;
    }
    Spend(g, price);
    ReviveMercenary(m);
    return true;
}

// Accepts only a dead mercenary. The index is tested before the roster is read, and later
// mercenaries move down one place, so indexes held by a caller become stale.
bool QuestsManager::BuryMercenary(int index) {
    auto& list = Record().Mercenaries;
    if (index < 0 || index >= static_cast<int>(list.size()) || !IsDead(list[static_cast<std::size_t>(index)])) {
        return false;
    }
    MissionsManager::IncrementMission(MissionType::BuryMercenaries, 1);
    list.erase(list.begin() + index);
    OnMercenariesCountChanged();
    return true;
}

// The counterpart of BuryMercenary for an idle mercenary; it counts towards no mission.
bool QuestsManager::DiscardMercenary(int index) {
    auto& list = Record().Mercenaries;
    if (index < 0 || index >= static_cast<int>(list.size()) || !IsIdle(list[static_cast<std::size_t>(index)])) {
        return false;
    }
    list.erase(list.begin() + index);
    OnMercenariesCountChanged();
    return true;
}

// Skips time by moving stored starts into the past, which brings quest ends, deaths and the free
// recruit closer alike. Unset times are skipped so that they keep their marker value.
void QuestsManager::MercenaryTimelapse(double hours) {
    auto& g = Record();
    for (auto& m : g.Mercenaries) {
        if (IsSet(m.LastQuestStartTime)) {
            m.LastQuestStartTime = m.LastQuestStartTime.AddHours(-hours);
        }
    }
    if (IsSet(g.FreeMercenaryTimer)) {
        g.FreeMercenaryTimer = g.FreeMercenaryTimer.AddHours(-hours);
    }
}

// --- Quest offers ---

std::int32_t QuestsManager::QuestDurationsValues(QuestDuration duration) {
    return DurationTable[static_cast<std::size_t>(duration)].Seconds;
}

// An unknown name gives 0 seconds, which StartQuest raises to 1.
std::int32_t QuestsManager::QuestDurationsValuesStr(std::string_view duration) {
    const auto d = QuestDurationFromName(duration);
    return d ? QuestDurationsValues(*d) : 0;
}

float QuestsManager::QuestDurationRewardCoof(QuestDuration duration) {
    return DurationTable[static_cast<std::size_t>(duration)].Coof;
}

// Amount for one day at a coefficient of 1. Gold is in hours of idle mining and prestige in shares
// of a Quick Evacuation; gems and weapon fragments are scaled further in CalculateRewardQty.
double QuestsManager::QuestsBasicValues(QuestType type) {
    switch (type) {
    case QuestType::Gold:
        return 24.0;
    case QuestType::PrestigePoints:
        return 0.1;
    default:
        return 1.0;
    }
}

std::string QuestsManager::GetQuestDurationDescription(std::string_view duration) {
    const auto d = QuestDurationFromName(duration);
    return d ? std::string(DurationTable[static_cast<std::size_t>(*d)].Text) : std::string();
}

std::string QuestsManager::GetQuestDescription(std::string_view rewardType) {
    const auto t = QuestTypeFromName(rewardType);
    if (!t) {
        return {};
    }
    switch (*t) {
    case QuestType::NewMercenary:
        return "New Mercenary";
    case QuestType::Gold:
        return "Gold";
    case QuestType::PrestigePoints:
        return "Archaeology Fragments";
    case QuestType::Gems:
        return "Gems";
    case QuestType::WeaponFragments:
        return "Weapon Fragments";
    case QuestType::SkillActivation:
        return "Random Skill Activations";
    }
    return {};
}

// Basic value times the quest's share of a day times its coefficient. Eight hours of gems give 1 ×
// 28800 / 86400 × 1.25 × 10, about 4.17. Level and perk are left out, since the mercenary is not
// yet chosen.
double QuestsManager::CalculateRewardQty(QuestType type, QuestDuration duration) {
    double q = QuestsBasicValues(type) * static_cast<double>(QuestDurationsValues(duration)) / 86400.0 *
               static_cast<double>(QuestDurationRewardCoof(duration));
    if (type == QuestType::WeaponFragments) {
        q *= 100.0;
    } else if (type == QuestType::Gems) {
        q *= 10.0;
    }
    return q;
}

// Replaces the whole offer list and returns a reference to it in the record, so references to old
// offers no longer hold. There is one offer fewer than the roster limit: a limit of 5 gives four.
const std::vector<QuestData>& QuestsManager::GenerateRandomQuests() {
    auto& g = Record();
    const std::int64_t reserved = ReservedSlots();
    const std::int64_t size = RosterSize();
    const std::int32_t count = std::min(g.MaxMercenaries - 1, MaxOffers);
    std::vector<QuestData> offers;
    for (std::int32_t i = 0; i < count; ++i) {
        QuestData quest;
        // The first offer is a recruitment quest as long as the roster and the reserved slots
        // leave a place; otherwise it is drawn like the rest.
        if (i == 0 && reserved + size < g.MaxMercenaries) {
            quest.QuestDuration = std::string(QuestDurationName(QuestDuration::Hours_8));
            quest.RewardType = std::string(QuestTypeName(QuestType::NewMercenary));
            quest.RewardQty = 1;
        } else {
            const auto duration = static_cast<QuestDuration>(Rng().Range(0, QuestDurationCount));
            const QuestType type = OfferedTypes[static_cast<std::size_t>(Rng().Range(0, 4))];
            quest.QuestDuration = std::string(QuestDurationName(duration));
            quest.RewardType = std::string(QuestTypeName(type));
            quest.RewardQty = CalculateRewardQty(type, duration);
        }
        offers.push_back(std::move(quest));
    }
    g.CurrentPossibleQuests = std::move(offers);
    return g.CurrentPossibleQuests;
}

bool QuestsManager::RerollWithGems() {
    auto& g = Record();
    if (g.PremiumMoneyValue() < RerollPrice) {
        return false;
    }
    Spend(g, RerollPrice);
    GenerateRandomQuests();
    return true;
}

// Redraws without charging gems; whether the player has earned it is for the caller to establish.
void QuestsManager::RerollAfterRewardedOffer() {
    GenerateRandomQuests();
    Analytics::LogEvent(RerollAdEvent);
}

// --- Running a quest ---

void QuestsManager::StartQuest(MercenaryData& m, const QuestData& offer) {
    // The offer usually lives in the list that the redraw below replaces.
    const QuestData quest = offer;
    m.LastQuestRewardType = quest.RewardType;
    m.LastQuestRewardQty = quest.RewardQty;
    m.LastQuestGoldRewardQty = quest.GoldRewardQty;
    std::int32_t d = QuestDurationsValuesStr(quest.QuestDuration);
    if (quest.RewardType == QuestTypeName(QuestType::NewMercenary) &&
        PerkOf(m) == MercenaryPerk::RecruitmentQuestSpeed) {
        // The perk raises speed, so the time is divided: a Rare bonus of 0.1 turns 28800 seconds
        // into 26181. Gem, gold and other quests keep their length.
        d = static_cast<std::int32_t>(std::trunc(static_cast<double>(d) / (1.0 + PerkBonus(m))));
    }
    m.LastQuestStartTime = Now();
    // At least one second, because a duration of 0 means no quest to AnyChangeActive.
    m.LastQuestDuration = std::max(1, d);
    // Death is decided now and revealed later. With 10000 seconds of life, an eight-hour quest
    // stores 10000 as the time of death; a quest exactly as long as the remaining life is fatal
    // too.
    if (std::int64_t{m.TimeToDie} - d <= 0) {
        // A damaged record without lifetime left falls at the first second instead of hanging on its quest.
        m.QuestResult = std::max(m.TimeToDie, 1);
    } else {
        m.QuestResult = 0;
    }
    // Must follow the new reward type above: a recruitment quest just started now reserves a slot,
    // and the draw may no longer offer another.
    GenerateRandomQuests();
}

// Pays out a completed quest and frees the mercenary. A bad index or a quest still running, or one
// that ended in death, returns an untouched reward and changes nothing.
QuestsManager::QuestReward QuestsManager::FinishQuest(int index) {
    auto& g = Record();
    QuestReward reward;
    if (index < 0 || index >= static_cast<int>(g.Mercenaries.size())) {
        return reward;
    }
    MercenaryData& m = g.Mercenaries[static_cast<std::size_t>(index)];
    if (!HasFinishedQuest(m)) {
        return reward;
    }
    reward.Type = m.LastQuestRewardType;
    const double qty = m.LastQuestRewardQty;
    const auto type = QuestTypeFromName(m.LastQuestRewardType);
    bool recruit = false;
    if (type == QuestType::NewMercenary) {
        recruit = true;
        reward.Text = RewardLine(1.0, GetQuestDescription(reward.Type));
    } else if (type == QuestType::Gold) {
        const double gold = GetTotalGoldReward(m, qty);
        g.SetMoneyValue(g.MoneyValue() + gold);
        if (gold > 0) {
            reward.Text = "+" + UI::FormatNumber(gold, UI::CurrentNotation()) + " " + GetQuestDescription(reward.Type);
        }
    } else if (type == QuestType::PrestigePoints) {
        // The fractional total is rolled to a whole number, so a small reward can come out as 0
        // and leave the text empty.
        const double n = RollWithChance(GetTotalSoulReward(m, qty));
        if (n >= 1) {
            g.SetPrestigePointsValue(g.PrestigePointsValue() + n);
        }
        if (n > 0) {
            reward.Text = RewardLine(n, GetQuestDescription(reward.Type));
        }
    } else if (type == QuestType::WeaponFragments) {
        const double a = Level(m) * qty * (1.0 + PerkBonusFor(m, MercenaryPerk::BonusWeaponFragments));
        const float n = RollWithChance(static_cast<float>(a));
        // Limited to the 32-bit range before the cast, since converting a double too large for a
        // 64-bit integer is undefined in C++.
        g.WeaponFragments = Clamp32(
            static_cast<std::int64_t>(g.WeaponFragments) +
            static_cast<std::int64_t>(std::clamp(std::nearbyint(static_cast<double>(n)), -2147483648.0, 2147483647.0)));
        if (n > 0) {
            reward.Text = RewardLine(n, GetQuestDescription(reward.Type));
        }
    } else if (type == QuestType::Gems) {
        const double a = Level(m) * qty * (1.0 + PerkBonusFor(m, MercenaryPerk::BonusGems));
        const double n = RollWithChance(a);
        g.SetPremiumMoneyValue(g.PremiumMoneyValue() + n);
        // Only this statistic is limited; the balance above receives the full rolled amount.
        g.PremiumMoneyEarnedQuests = Clamp32(static_cast<std::int64_t>(g.PremiumMoneyEarnedQuests) +
                                             static_cast<std::int64_t>(std::clamp(n, 0.0, 2147483647.0)));
        if (n > 0) {
            reward.Text = RewardLine(n, GetQuestDescription(reward.Type));
        }
    }

    // A recruitment quest is worth a fixed third of a level, so the speed perk costs no
    // experience. Others earn by length: one day is a full level, eight hours a third.
    const float xp = type == QuestType::NewMercenary ? 1.0f / 3.0f : static_cast<float>(m.LastQuestDuration) / 86400.0f;
    AddExperience(m, xp);
    MissionsManager::IncrementMission(MissionType::CompleteMercenaryQuests, 1);
    // Quest time uses up the lifetime, so this has to read the duration before it is cleared
    // below.
    m.TimeToDie = Clamp32(std::int64_t{m.TimeToDie} - m.LastQuestDuration);
    m.LastQuestDuration = 0;
    m.LastQuestRewardQty = 0;
    m.LastQuestGoldRewardQty = 0;
    // Clearing the type releases the reserved slot of a recruitment quest.
    m.LastQuestRewardType.clear();
    m.QuestResult = 0;
    // An unset start makes HasFinishedQuest false, so the same quest cannot be paid twice.
    m.LastQuestStartTime = DateTime::MinValue();

    // Last, because the recruit is appended to the roster that `m` lives in.
    if (recruit && GenerateRandomMercenary() != nullptr) {
        // The recruit was appended at the end, so its index is the new size minus one. With a full
        // roster RecruitIndex keeps its default.
        reward.RecruitIndex = RosterSize() - 1;
    }
    return reward;
}

// --- Reward amounts and texts ---

double QuestsManager::GetTotalGoldReward(const MercenaryData& m, double qty) {
    // The quantity is in hours: 24 becomes 86400 seconds of idle mining. The gold for them is
    // multiplied by level and perk, so level 3 with a 20% bonus pays 3.6 times as much, rounded
    // up.
    const float seconds = static_cast<float>(qty * 60.0 * 60.0);
    const double b = PerkBonusFor(m, MercenaryPerk::BonusGold);
    return std::ceil(TimeLapseGold(seconds) * ((1.0 + b) * Level(m)));
}

double QuestsManager::GetTotalSoulReward(const MercenaryData& m, double qty) {
    const double b = PerkBonusFor(m, MercenaryPerk::BonusPrestige);
    return GameSettings::GetQuickEvacuationPP() * qty * ((1.0 + b) * Level(m));
}

// Expected amount before the final roll. Gold and prestige points give 0 here because they have
// their own formulas above.
double QuestsManager::GetTotalReward(const MercenaryData& m, std::string_view rewardType, double qty) {
    const auto type = QuestTypeFromName(rewardType);
    if (type == QuestType::NewMercenary) {
        return 1.0;
    }
    if (type == QuestType::Gems) {
        return Level(m) * qty * (1.0 + PerkBonusFor(m, MercenaryPerk::BonusGems));
    }
    if (type == QuestType::WeaponFragments) {
        return Level(m) * qty * (1.0 + PerkBonusFor(m, MercenaryPerk::BonusWeaponFragments));
    }
    return 0.0;
}

QuestsManager::RewardAndChance QuestsManager::GetRewardAndChance(const MercenaryData& m, std::string_view rewardType,
                                                                 double qty) {
    RewardAndChance r;
    r.Amount = GetTotalReward(m, rewardType, qty);
    // The fraction is rounded to hundredths to give a percentage: 4.1667 becomes a chance of 17. A
    // fraction of 0.995 or more rounds to a chance of 100.
    const double fraction = std::nearbyint((r.Amount - std::floor(r.Amount)) * 100.0) / 100.0;
    r.Chance = std::floor(fraction * 100.0);
    return r;
}

// Shows what FinishQuest may pay without rolling for it, so the wording gives a range or a chance
// where the amount is fractional.
std::string QuestsManager::GetRewardDescriptionText(const MercenaryData& m, std::string_view rewardType, double qty) {
    const auto type = QuestTypeFromName(rewardType);
    const RewardAndChance rc = GetRewardAndChance(m, rewardType, qty);
    const double a = rc.Amount;
    const double c = rc.Chance;
    if (type == QuestType::Gold) {
        return "+" + UI::FormatNumber(GetTotalGoldReward(m, qty), UI::CurrentNotation()) + " " +
               GetQuestDescription(rewardType);
    }
    if (type == QuestType::WeaponFragments) {
        const auto k = static_cast<std::int64_t>(std::floor(a));
        if (a < 1) {
            return engine::Format("{0}% chance of weapon fragment", c);
        }
        if (a > 100) {
            return engine::Format("{0} weapon fragments", k);
        }
        return engine::Format("{0}-{1} weapon fragments", k, k + 1);
    }
    if (type == QuestType::Gems) {
        const double k = std::floor(a);
        if (a < 1) {
            return engine::Format("{0}% chance of a gem", c);
        }
        if (a > 100) {
            return engine::Format("{0} gems", k);
        }
        if (a > 9) {
            return engine::Format("{0}-{1} gems", k, k + 1);
        }
        // Between 1 and 9 the chance is spelled out: 4.17 reads "+4 gems and 17% chance of
        // another". Larger amounts show a range, such as 12-13, and past 100 just the whole part.
        return engine::Format("+{0} gems and {1}% chance of another", k, c);
    }
    if (type == QuestType::PrestigePoints) {
        // Shown as a share of a Quick Evacuation instead of an amount: level 2 with a quantity of
        // 0.1 and no bonus reads 20%.
        const double share = Level(m) * qty * 100.0 * (1.0 + PerkBonusFor(m, MercenaryPerk::BonusPrestige));
        const engine::Culture culture = engine::Culture::FromName(engine::World::Current().GetPlatform().CultureName());
        return engine::FormatCulture(culture, "{0:F2}% of a Quick Evacuation worth of Archaeology Fragments", share);
    }
    return RewardLine(GetTotalReward(m, rewardType, qty), GetQuestDescription(rewardType));
}

double QuestsManager::RollWithChance(double a) {
    double n = std::floor(a);
    if (a - std::floor(a) > static_cast<double>(Rng().Value())) {
        n += 1;
    }
    return n;
}

// Chosen by the argument's type; FinishQuest casts weapon fragments to float, so their roll is
// compared in single precision.
float QuestsManager::RollWithChance(float a) {
    float n = std::floor(a);
    if (a - std::floor(a) > Rng().Value()) {
        n += 1.0f;
    }
    return n;
}

void QuestsManager::Awake() {
    // Offers saved in the record are kept, so starting again does not redraw them; only an empty
    // list is filled.
    if (Record().CurrentPossibleQuests.empty()) {
        GenerateRandomQuests();
    }
}
