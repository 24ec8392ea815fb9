/*
 * Raises the current record to a finished tutorial by setting its step, its lesson flags and a
 * run-wide marker.
 */
#include "tutorial/TutorialProgress.h"

#include <algorithm>

#include "common/FinishedLessons.h"
#include "progress/Progress.h"

void TutorialProgress::FinishAll() {
    ProgressGame& g = Progress::game();
    // A step already beyond 7 is kept, not pulled back.
    g.TutorialStep = std::max(g.TutorialStep, IntroductionDone);
    g.DoneTutAchievements = true;
    g.DoneTutShop = true;
    g.DoneTutSkins = true;
    g.DoneTutSkills = true;
    g.DoneTutMercenaries = true;
    g.DoneTutEvacuation = true;
    FinishedLessons::Get().LessonsWithoutFlags = true;
}
