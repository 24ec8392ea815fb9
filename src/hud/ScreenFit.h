#pragma once

#include "engine/core/World.h"
#include "engine/ui/ScreenClass.h"
#include "engine/ui/ScreenInfo.h"

// The screen facts the fitting components read: the aspect ratio height / width and its class.
struct ScreenFit {
    static double Aspect(engine::World& world) { return world.State<engine::ScreenInfo>().Aspect; }
    static engine::ScreenClass Class(engine::World& world) { return engine::ScreenInfo::ClassifyAspect(Aspect(world)); }
};
