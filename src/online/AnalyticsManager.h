#pragma once

#include "common/Singletone.h"
#include "engine/core/Task.h"

// Starts analytics with the first scene and lives on across scene loads. It asks the sink to check its
// prerequisites; when they are met it reports the first start ("Init") once per progress record, and only
// when the device can reach the network at that moment. Either way later events still go through the facade.
class AnalyticsManager : public Singletone<AnalyticsManager> {
public:
    static constexpr bool IsPersistent = true;

    // Makes the manager under the persistent root, unless there is one already.
    static AnalyticsManager& Create();

    void Start() override;

    // The check has run.
    bool Checked() const { return checked; }
    bool PrerequisitesMet() const { return met; }

private:
    engine::Task CheckAndStart();

    bool checked = false;
    bool met = false;
};
