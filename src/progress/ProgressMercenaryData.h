/*
 * Keeps what is stored about one mercenary, its last quest included; Fields() gives a visitor each
 * member under the name used in the document.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/time/DateTime.h"

// A hired mercenary (Progress::Game::MercenaryData).
struct ProgressMercenaryData {
    static constexpr const char* XmlName = "MercenaryData";

    std::string Quality;
    std::string Perk;
    std::string Name;
    std::int32_t Level = 0;
    // Held as a float: from 16777216 on, adding 1 can leave it unchanged.
    float XP = 0;
    std::int32_t AvatarID = 0;
    std::int32_t BonusLives = 0;
    engine::DateTime CreateTime = engine::DateTime::MinValue();
    std::int32_t LastQuestDuration = 0; // seconds
    std::string LastQuestRewardType;
    // The start of the quest is held twice, as text here and as a date below; nothing in this
    // record keeps the two alike when one is changed.
    std::string LastQuestStartTimeSTR;
    engine::DateTime LastQuestStartTime = engine::DateTime::MinValue();
    double LastQuestRewardQty = 0;
    double LastQuestGoldRewardQty = 0;
    std::int32_t TimeToDie = 0; // seconds
    std::int32_t QuestResult = 0;

    // Each string has to stay as stored documents spell it, even if its member is renamed.
    template <class V> void Fields(V& v) {
        v("Quality", Quality);
        v("Perk", Perk);
        v("Name", Name);
        v("Level", Level);
        v("XP", XP);
        v("AvatarID", AvatarID);
        v("BonusLives", BonusLives);
        v("CreateTime", CreateTime);
        v("LastQuestDuration", LastQuestDuration);
        v("LastQuestRewardType", LastQuestRewardType);
        v("LastQuestStartTimeSTR", LastQuestStartTimeSTR);
        v("LastQuestStartTime", LastQuestStartTime);
        v("LastQuestRewardQty", LastQuestRewardQty);
        v("LastQuestGoldRewardQty", LastQuestGoldRewardQty);
        v("TimeToDie", TimeToDie);
        v("QuestResult", QuestResult);
    }

    friend bool operator==(const ProgressMercenaryData&, const ProgressMercenaryData&) = default;
};
