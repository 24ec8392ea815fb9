/*
 * Stores whether one weapon is bought, its duplicates and its obscured level, and hands them by
 * name to the visitor that reads or writes the document.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/xml/Obscured.h"

// One weapon of the collection (Progress::Game::Weapon). The level is kept obscured; use Level()/SetLevel().
struct ProgressWeapon {
    static constexpr const char* XmlName = "Weapon";

    std::string ID;
    bool IsBought = false;
    // Already 1 while IsBought is still false, so the level does not tell whether the weapon is
    // bought.
    engine::Obscured<std::int32_t> SecurityLevel{1};
    bool NeedDuplicatesToUnlock = false;
    std::int32_t Duplicates = 0;

    std::int32_t Level() const { return SecurityLevel.Get(); }
    void SetLevel(std::int32_t value) { SecurityLevel.Set(value); }

    template <class V> void Fields(V& v) {
        v("ID", ID);
        v("IsBought", IsBought);
        v("SecurityLevel", SecurityLevel);
        v("NeedDuplicatesToUnlock", NeedDuplicatesToUnlock);
        v("Duplicates", Duplicates);
        // Comes after SecurityLevel, so for a visitor that applies each call at once a Level of 4
        // replaces a SecurityLevel of 3.
        v.Accessor(
            "Level", [this] { return Level(); }, [this](std::int32_t value) { SetLevel(value); });
    }

    friend bool operator==(const ProgressWeapon&, const ProgressWeapon&) = default;
};
