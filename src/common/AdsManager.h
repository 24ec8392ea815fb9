#pragma once

#include <functional>

#include "common/Singletone.h"

// The one entry point of the rewarded offers. Every request is granted at once, and each grant is counted in
// the progress record's AdsWatchedTotal; the feature that asked applies its own reward in the callback.
class AdsManager : public Singletone<AdsManager> {
public:
    using Callback = std::function<void(bool success)>;

    // Survives scene loads, so it is made under the persistent root.
    static constexpr bool IsPersistent = true;

    // Calls the callback with success before returning, then counts the grant.
    void ShowRewarded(Callback callback);
};
