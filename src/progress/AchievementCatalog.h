#pragma once

#include <string>
#include <string_view>

// The achievement kinds as the record's start-up set-up needs them: their stored names and the key of each
// kind's first level. The record knows nothing of the achievement rules; the achievements subsystem defines
// these functions from its own tables.
class AchievementCatalog {
public:
    // Kinds 0 to 11 came with the first list, 12 to 16 (the mercenary kinds) later.
    static constexpr int FirstGenerationCount = 12;
    static constexpr int KindCount = 17;

    // The stored name of a kind 0..KindCount-1; empty for any other.
    static std::string KindName(int kind);
    // The key of the first level of the kind stored under `kindName`; empty for a name that is no kind.
    static std::string FirstId(std::string_view kindName);
};
