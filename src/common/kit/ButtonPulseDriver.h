#pragma once

#include "common/Singletone.h"

// Advances the shared pulse clock once a frame while any button animator is shown. One component doing it spares
// every animator an update of its own; the clock still stands still on frames without an animator.
class ButtonPulseDriver : public Singletone<ButtonPulseDriver> {
public:
    static constexpr bool IsPersistent = true;

    void Update() override;
};
