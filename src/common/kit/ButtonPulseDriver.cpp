/*
 * Keeps the shared pulse clock below one second, adding scaled frame time and dropping any
 * overshoot: 0.99 plus 0.02 becomes 0.
 */
#include "common/kit/ButtonPulseDriver.h"

#include "common/kit/ButtonPulseClock.h"
#include "engine/core/World.h"

void ButtonPulseDriver::Update() {
    engine::World& world = GetWorld();
    auto& clock = world.State<ButtonPulseClock>();
    if (clock.ShownAnimators <= 0) {
        return;
    }
    clock.Seconds += world.Time().DeltaTime;
    if (clock.Seconds >= 1.0f) {
        clock.Seconds = 0.0f;
    }
}
