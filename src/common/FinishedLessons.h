#pragma once

#include "engine/core/World.h"

// Lessons finished that the record keeps no flag for: the first-miner lesson simply ends once the second hero is
// bought. Set for this run of the game when every lesson is marked finished at once (the automation runner's
// `tutorial done`); the progression gate reads it before it starts such a lesson. World-wide, not stored.
struct FinishedLessons {
    bool LessonsWithoutFlags = false;

    static FinishedLessons& Get() { return engine::World::Current().State<FinishedLessons>(); }
};
