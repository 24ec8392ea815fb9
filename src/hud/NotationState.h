#pragma once

#include <string>

#include "engine/text/Culture.h"
#include "hud/UI.h"

// World-wide notation in use, read by every FormatNumber call.
struct NotationState {
    UI::Notation Current = UI::Notation::Simple;
    // The device culture, worked out again only when the platform reports another name.
    std::string CultureName;
    engine::Culture Culture = engine::Culture::Invariant();
};
