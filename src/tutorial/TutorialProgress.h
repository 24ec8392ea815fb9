#pragma once

#include <cstdint>

// What a player has finished of the tutorial.
class TutorialProgress {
public:
    // TutorialStep of a record whose introductory chain is complete.
    static constexpr std::int32_t IntroductionDone = 7;

    // Marks every lesson finished on the current record, as for a player who has done them: the introductory
    // chain, every lesson flag, and for this run of the game the lessons the record keeps no flag for. Nothing
    // else of the record changes, so a new player stays a new player in every other way.
    static void FinishAll();
};
