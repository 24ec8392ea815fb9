/*
 * Grants a rewarded request on the spot and adds it to a running total, even when no callback is
 * given.
 */
#include "common/AdsManager.h"

#include <limits>
#include <typeindex>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "progress/Progress.h"

void AdsManager::ShowRewarded(Callback callback) {
    // The callback sees the count before this grant.
    if (callback) {
        callback(true);
    }
    auto& game = Progress::game();
    // The total stays at its maximum, since a signed increment past it would overflow.
    if (game.AdsWatchedTotal < std::numeric_limits<std::int32_t>::max()) {
        game.AdsWatchedTotal += 1;
    }
}
