/*
 * Holds plain values and hands each one to a visitor together with its stored name.
 */
#pragma once

#include <cstdint>
#include <string>

// Saved progress of one achievement kind (Progress::Game::Achievement).
struct ProgressAchievement {
    static constexpr const char* XmlName = "Achievement";

    std::string Type;
    // The start-up set-up gives new entries level 1, not this default.
    std::int32_t Level = 0;
    std::string ID;
    std::int32_t Value = 0;
    double BigNumberValue = 0;
    bool Collected = false;

    // A member not listed here would never reach the visitor.
    template <class V> void Fields(V& v) {
        v("Type", Type);
        v("Level", Level);
        v("ID", ID);
        v("Value", Value);
        v("BigNumberValue", BigNumberValue);
        v("Collected", Collected);
    }

    friend bool operator==(const ProgressAchievement&, const ProgressAchievement&) = default;
};
