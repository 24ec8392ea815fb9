/*
 * Describes one quest on offer with its rewards and lists its members for the XML reader and
 * writer.
 */
#pragma once

#include <string>

// A quest currently on offer (Progress::Game::QuestData).
struct ProgressQuestData {
    static constexpr const char* XmlName = "QuestData";

    // Text, unlike the whole seconds of ProgressMercenaryData::LastQuestDuration, so it cannot be
    // assigned there without conversion.
    std::string QuestDuration;
    std::string RewardType;
    double RewardQty = 1;
    double GoldRewardQty = 1;

    template <class V> void Fields(V& v) {
        v("QuestDuration", QuestDuration);
        v("RewardType", RewardType);
        v("RewardQty", RewardQty);
        v("GoldRewardQty", GoldRewardQty);
    }

    friend bool operator==(const ProgressQuestData&, const ProgressQuestData&) = default;
};
