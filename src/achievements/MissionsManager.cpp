/*
 * Holds the table of achievement levels and runs each kind's saved record through it. Gameplay
 * events raise a record's counter, the completion test compares that counter with the target of
 * the record's current row, and collecting pays that row's reward and moves the record on. A
 * record is found by its key but its current row is chosen by its level, so the two must change
 * together. The lookup indexes are built from the table on first use and hold views of its keys or
 * positions in it, so the table has to stay unchanged once built.
 */
#include "achievements/MissionsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/text/Format.h"
#include "engine/time/TimeSpan.h"
#include "hud/UI.h"
#include "progress/Progress.h"

namespace {

struct RowSpec {
    double Target;
    bool Big;
    std::int32_t Reward;
};

constexpr std::int32_t StandardReward = 5;
constexpr std::int32_t MilestoneReward = 25;

// An integer target, a big-number target, and an integer target that pays the milestone reward.
constexpr RowSpec I(double target) { return {target, false, StandardReward}; }
constexpr RowSpec B(double target) { return {target, true, StandardReward}; }
constexpr RowSpec M(double target) { return {target, false, MilestoneReward}; }

// Keys are consecutive numbers within a kind, zero-padded to a fixed width.
void AddKind(std::vector<Mission>& rows, MissionType type, int firstKey, std::size_t digits,
             std::initializer_list<RowSpec> specs) {
    int key = firstKey;
    for (const RowSpec& spec : specs) {
        Mission m;
        // With a width of 4, key 0 becomes "0" and then "0000", while 5002 is already wide enough
        // and gets no padding. Records save this text, so the width matters as much as the number.
        m.ID = std::to_string(key++);
        if (m.ID.size() < digits) {
            m.ID.insert(0, digits - m.ID.size(), '0');
        }
        m.Type = type;
        if (spec.Big) {
            m.BigNumberValue = spec.Target;
        } else {
            m.Value = static_cast<std::int32_t>(spec.Target);
        }
        m.Reward = spec.Reward;
        rows.push_back(std::move(m));
    }
}

std::vector<Mission> BuildAchievements() {
    using T = MissionType;
    std::vector<Mission> rows;
    // The lists below add up to 326 rows, so filling the table needs no reallocation.
    rows.reserve(326);
    // A row's key follows from its position in the list, so a row inserted in the middle would
    // renumber those after it and put saved records on other targets. A longer list must also stop
    // short of the next kind's first key, since a key may belong to one kind only.
    AddKind(rows, T::EarnCoins, 0, 4,
            {B(10000), B(1000000), B(1e9),   B(1e15),  B(1e20),  B(1e26),  B(1e32),  B(1e38),  B(1e44),  B(1e50),
             B(1e56),  B(1e62),    B(1e68),  B(1e74),  B(1e80),  B(1e90),  B(1e100), B(1e110), B(1e120), B(1e130),
             B(1e140), B(1e150),   B(1e160), B(1e170), B(1e180), B(1e190), B(1e200), B(1e210), B(1e220), B(1e230),
             B(1e240), B(1e250),   B(1e260), B(1e270), B(1e280), B(1e290), B(1e300)});
    AddKind(rows, T::LevelUpHeroes, 1001, 4,
            {I(100), I(500), I(2500), I(7500), I(15000), I(30000), I(50000), I(100000), I(200000), I(500000),
             I(1000000), I(5000000), I(10000000), I(50000000), I(100000000), I(500000000)});
    AddKind(rows, T::BuyHeroUpgrades, 2001, 4,
            {I(25), I(50), I(100), I(200), I(500), I(1000), I(2000), I(5000), I(10000), I(25000), I(50000),
             I(100000), I(500000), I(1000000), I(5000000), I(10000000), I(50000000), I(100000000)});
    AddKind(rows, T::ReachDPS, 3001, 4,
            {B(1000),  B(100000), B(10000000), B(1e11),  B(1e16),  B(1e21),  B(1e27),  B(1e32),  B(1e37),  B(1e43),
             B(1e49),  B(1e55),   B(1e60),     B(1e70),  B(1e80),  B(1e90),  B(1e100), B(1e110), B(1e120), B(1e130),
             B(1e140), B(1e150),  B(1e160),    B(1e170), B(1e180), B(1e190), B(1e200), B(1e210), B(1e220), B(1e230),
             B(1e240), B(1e250),  B(1e260),    B(1e270), B(1e280), B(1e290), B(1e300)});
    AddKind(rows, T::ClickCount, 4001, 4,
            {I(1000), I(10000), I(50000), I(100000), I(250000), I(500000), I(1000000), I(2500000), I(5000000),
             I(10000000), I(100000000), I(1000000000), B(1e10), B(1e11), B(1e12)});
    AddKind(rows, T::BeatZone, 5002, 4,
            {I(20),    I(50),    I(100),   I(120),   I(140),   I(160),   I(180),   I(200),   I(300),
             I(400),   I(500),   I(600),   I(700),   I(800),   I(900),   I(1000),  I(1500),  I(2000),
             I(3000),  I(4000),  I(5000),  I(6000),  I(7000),  I(8000),  I(9000),  M(10000), I(11000),
             I(12000), I(13000), I(14000), I(15000), I(16000), I(17000), I(18000), I(19000), M(20000),
             M(25000), M(30000), M(40000), M(50000), M(100000)});
    AddKind(rows, T::PrestigeCount, 6001, 4,
            {I(1), I(3), I(5), I(10), I(25), I(50), I(100), I(250), I(500), I(1000), I(2000), I(5000), I(10000),
             I(25000), I(50000), I(100000)});
    AddKind(rows, T::DestroyBlocks, 7001, 4,
            {I(50), I(100), I(500), I(1000), I(5000), I(10000), I(50000), I(100000), I(500000), I(1000000),
             I(5000000), I(10000000), I(50000000), I(100000000), I(500000000), I(1000000000), B(5e9), B(1e10),
             B(5e10), B(1e11)});
    AddKind(rows, T::DestroyBossBlocks, 8001, 4,
            {I(5), I(10), I(50), I(100), I(500), I(1000), I(5000), I(10000), I(50000), I(100000), I(500000),
             I(1000000), I(5000000), I(10000000), I(50000000), I(100000000)});
    AddKind(rows, T::AncientsCount, 9001, 4, {I(1), I(3), I(5), I(7), I(9), I(12), I(15)});
    AddKind(rows, T::PrestigeUpgrades, 10001, 5,
            {I(1), I(10), I(25), I(50), I(100), I(250), I(500), I(1000), I(2500), I(5000), I(10000), I(25000),
             I(50000), I(100000), I(250000), I(500000), I(1000000), I(10000000), I(100000000), I(1000000000),
             B(1e10), B(1e11)});
    AddKind(rows, T::TimeSpent, 11000, 5,
            {I(300), I(900), I(1800), I(3600), I(7200), I(18000), I(36000), I(54000), I(72000), I(180000),
             I(360000), I(1800000), I(3600000), I(36000000), I(360000000)});
    AddKind(rows, T::MercenaryLevel, 12000, 5,
            {I(2), I(3), I(5), I(7), I(10), I(12), I(15), I(17), I(20), I(22), I(25), I(27), I(30)});
    AddKind(rows, T::CompleteMercenaryQuests, 13000, 5,
            {I(1), I(5), I(25), I(50), I(100), I(200), I(500), I(1000), I(2500), I(5000), I(7500), I(10000),
             I(20000), I(30000), I(50000), I(75000), I(100000)});
    AddKind(rows, T::BuryMercenaries, 14000, 5,
            {I(1), I(5), I(10), I(25), I(50), I(100), I(200), I(500), I(1000), I(2500), I(5000)});
    AddKind(rows, T::ReviveMercenaries, 15000, 5,
            {I(1), I(5), I(10), I(25), I(50), I(100), I(200), I(500), I(1000), I(2500), I(5000)});
    AddKind(rows, T::RecruitMercenaries, 16001, 5,
            {I(1), I(5), I(10), I(25), I(50), I(100), I(200), I(500), I(1000), I(2500), I(5000), I(5000), I(7500),
             I(10000)});
    return rows;
}

// Title indexes this list by kind number and does not look at the Mission field, so the entries
// must stay in the order of the enumeration, one for each kind.
std::vector<MissionData> BuildMissionsData() {
    using T = MissionType;
    return {
        {T::EarnCoins, "Earn {X} coins"},
        {T::LevelUpHeroes, "Level up diggers {X} times"},
        {T::BuyHeroUpgrades, "Buy {X} diggers skills"},
        {T::ReachDPS, "Reach {X} DPS"},
        {T::ClickCount, "Tap {X} times"},
        {T::BeatZone, "Beat level {X}"},
        {T::PrestigeCount, "Evacuate {X} times"},
        {T::DestroyBlocks, "Destroy {X} blocks"},
        {T::DestroyBossBlocks, "Destroy {X} nether quartz blocks"},
        {T::AncientsCount, "Purchase {X} archaeologists"},
        {T::PrestigeUpgrades, "Purchase {X} archaeologists upgrades"},
        {T::TimeSpent, "Spend {X} In Game"},
        {T::MercenaryLevel, "Get a mercenary to level {X}"},
        {T::CompleteMercenaryQuests, "Complete {X} mercenary quests"},
        {T::BuryMercenaries, "Bury {X} mercenaries"},
        {T::ReviveMercenaries, "Revive {X} mercenaries"},
        {T::RecruitMercenaries, "Recruit {X} mercenaries"},
    };
}

} // namespace

// The vector is never resized after it is built, so the row pointers handed out by FindMission and
// RowAt and the key views in KindOfKey stay valid.
const std::vector<Mission>& MissionsManager::Achievements() {
    static const std::vector<Mission> rows = BuildAchievements();
    return rows;
}

const std::vector<MissionData>& MissionsManager::MissionsData() {
    static const std::vector<MissionData> data = BuildMissionsData();
    return data;
}

std::string MissionsManager::FirstMissionId(MissionType type) {
    for (const Mission& m : Achievements()) {
        if (m.Type == type) {
            return m.ID;
        }
    }
    return {};
}

const Mission* MissionsManager::FindMission(std::string_view id) {
    for (const Mission& m : Achievements()) {
        if (m.ID == id) {
            return &m;
        }
    }
    return nullptr;
}

namespace {

// Which kind each row key belongs to; the keys point into the immutable table.
const std::unordered_map<std::string_view, MissionType>& KindOfKey() {
    static const std::unordered_map<std::string_view, MissionType> index = [] {
        std::unordered_map<std::string_view, MissionType> map;
        for (const Mission& m : MissionsManager::Achievements()) {
            // The map stores a view of m.ID, not a copy, which holds only while the table's
            // strings stay where they are. For a repeated key, emplace would keep the first kind.
            map.emplace(m.ID, m.Type);
        }
        return map;
    }();
    return index;
}

} // namespace

// A record is recognised by its current key alone: one holding "5003" is the BeatZone record,
// whatever its Level says. Records with a key that is not in the table are passed over. The
// pointer leads into the saved list, so use it before that list can change.
ProgressAchievement* MissionsManager::FindRecord(MissionType type) {
    const auto& kinds = KindOfKey();
    for (auto& record : Progress::game().Achievements) {
        auto it = kinds.find(record.ID);
        if (it != kinds.end() && it->second == type) {
            return &record;
        }
    }
    return nullptr;
}

// The type of the second argument picks the counter: 1 goes to Value and 1.0 to BigNumberValue.
void MissionsManager::IncrementMission(MissionType type, std::int32_t n) {
    if (auto* record = FindRecord(type)) {
        // The sum is taken in 64 bits: 2147483647 + 1 gives 2147483648 there, and the clamp brings
        // it back to 2147483647.
        const std::int64_t sum = std::int64_t{record->Value} + n;
        record->Value = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
}

void MissionsManager::IncrementMission(MissionType type, double n) {
    if (auto* record = FindRecord(type)) {
        record->BigNumberValue += n;
    }
}

void MissionsManager::SubmitMission(MissionType type, std::int32_t v) {
    if (auto* record = FindRecord(type)) {
        if (v > record->Value) {
            record->Value = v;
        }
    }
}

void MissionsManager::SubmitMission(MissionType type, double v) {
    if (auto* record = FindRecord(type)) {
        if (v > record->BigNumberValue) {
            record->BigNumberValue = v;
        }
    }
}

namespace {

// Where each kind's rows start in the table, and how many there are.
struct KindSpan {
    std::size_t First = 0;
    std::size_t Count = 0;
};

const std::vector<KindSpan>& KindSpans() {
    static const std::vector<KindSpan> spans = [] {
        std::vector<KindSpan> result(MissionTypeCount);
        const auto& rows = MissionsManager::Achievements();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto& span = result[static_cast<std::size_t>(rows[i].Type)];
            // A count of 0 marks the first row met of a kind. The span is right only if the kind's
            // rows are consecutive: EarnCoins takes First 0 and Count 37, so LevelUpHeroes starts
            // at 37 with 16 rows.
            if (span.Count == 0) {
                span.First = i;
            }
            ++span.Count;
        }
        return result;
    }();
    return spans;
}

bool InEnumeration(MissionType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < MissionTypeCount;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// The 0 for an unknown kind is what makes RowAt answer nullptr and IsMax answer false.
std::size_t MissionsManager::RowCount(MissionType type) {
    return InEnumeration(type) ? KindSpans()[static_cast<std::size_t>(type)].Count : 0;
}

const Mission* MissionsManager::RowAt(MissionType type, std::int32_t level) {
    const std::size_t count = RowCount(type);
    // This must come before the clamp, whose upper bound may not lie below its lower bound of 1.
    if (count == 0) {
        return nullptr;
    }
    // Level 20 of LevelUpHeroes, which has 16 rows, is clamped to 16 and gives index 15; added to
    // First 37, that is table row 52, key "1016". Levels 0 and 1 both give index 0.
    const std::size_t index = static_cast<std::size_t>(std::clamp<std::int64_t>(level, 1, count)) - 1;
    return &Achievements()[KindSpans()[static_cast<std::size_t>(type)].First + index];
}

// Goes by Level and not by ID, whereas FindRecord goes by ID and not by Level.
const Mission* MissionsManager::CurrentRow(const ProgressAchievement& record, MissionType type) {
    return RowAt(type, record.Level);
}

// Being on the last row does not mean that it is paid: Collected tells that. The comparison also
// holds for a level beyond the count.
bool MissionsManager::IsMax(const ProgressAchievement& record, MissionType type) {
    const std::size_t count = RowCount(type);
    return count > 0 && record.Level >= static_cast<std::int64_t>(count);
}

bool MissionsManager::UsesBigNumberCounter(MissionType type) {
    return type == MissionType::EarnCoins || type == MissionType::ReachDPS;
}

double MissionsManager::Counter(const ProgressAchievement& record, MissionType type) {
    return UsesBigNumberCounter(type) ? record.BigNumberValue : static_cast<double>(record.Value);
}

bool MissionsManager::IsComplete(const ProgressAchievement& record, MissionType type) {
    const Mission* row = CurrentRow(record, type);
    // A missing row means an unknown kind and fails first. Collect sets Collected on the last row,
    // where Level can rise no further, and the flag keeps that row from paying twice. On level 2
    // of LevelUpHeroes a counter of 500 passes and 499 does not.
    return row && !record.Collected && Counter(record, type) >= row->Target();
}

bool MissionsManager::IsComplete(MissionType type) {
    const ProgressAchievement* record = FindRecord(type);
    return record && IsComplete(*record, type);
}

bool MissionsManager::AnyAchievementCollectable() {
    for (int i = 0; i < MissionTypeCount; ++i) {
        if (IsComplete(static_cast<MissionType>(i))) {
            return true;
        }
    }
    return false;
}

bool MissionsManager::Collect(MissionType type) {
    ProgressAchievement* record = FindRecord(type);
    if (!record || !IsComplete(*record, type)) {
        return false;
    }
    // The completion test has passed, so there is a current row. The reference leads into the
    // fixed table and keeps naming the row being paid after Level changes below.
    const Mission& row = *CurrentRow(*record, type);
    auto& g = Progress::game();
    g.SetPremiumMoneyValue(g.PremiumMoneyValue() + row.Reward);
    g.PremiumMoneyEarned = SaturatingAdd(g.PremiumMoneyEarned, row.Reward);
    const auto count = static_cast<std::int32_t>(RowCount(type));
    // A damaged level below 1 stood on the first row, so the next one is the second.
    const std::int32_t level = std::max<std::int32_t>(record->Level, 1);
    if (level < count) {
        record->Level = level + 1;
        // Level and key move together, for example from 1 and "1001" to 2 and "1002"; a stale key
        // would be saved beside the new level.
        record->ID = RowAt(type, record->Level)->ID;
    } else {
        // Level and ID stay on the last row. IsComplete is false while this flag is set, even if
        // the counter keeps rising.
        record->Collected = true;
    }
    return true;
}

// The integer branch rounds to the nearest whole number, with halves going to the even one in the
// default rounding mode: 2.5 reads 2. A NaN fails the comparisons and is left to the notation
// formatter, so it is not cast to an integer.
std::string MissionsManager::FormatBigNumber(double value) {
    // A damaged negative counter must not overflow the integer it is rounded to.
    if (value <= 1001 && value > -1e15) {
        return engine::Format("{0}", static_cast<std::int64_t>(std::nearbyint(value)));
    }
    return UI::FormatNumber(value, UI::CurrentNotation());
}

std::string MissionsManager::TimeSpentTitleValue(std::int32_t seconds) {
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
    if (seconds < 3600) {
        return engine::Format("{0} Minutes", span.Minutes());
    }
    return engine::Format("{0} {1}", span.TotalHours(), span.Hours() < 2 ? "Hour" : "Hours");
}

std::string MissionsManager::Title(const Mission& row) {
    if (!InEnumeration(row.Type)) {
        return {};
    }
    std::string title = MissionsData()[static_cast<std::size_t>(row.Type)].Name;
    std::string value;
    // TimeSpent comes first because its targets are plain integers and would otherwise be printed
    // as raw seconds.
    if (row.Type == MissionType::TimeSpent) {
        value = TimeSpentTitleValue(row.Value);
    } else if (row.BigNumberValue > 0) {
        value = FormatBigNumber(row.BigNumberValue);
    } else {
        value = std::to_string(row.Value);
    }
    // Only the first marker is replaced, and 3 is the length of "{X}". A template without one is
    // returned as it stands. BeatZone's first row turns "Beat level {X}" into "Beat level 20".
    if (const auto at = title.find("{X}"); at != std::string::npos) {
        title.replace(at, 3, value);
    }
    return title;
}
