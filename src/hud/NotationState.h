#pragma once

#include "hud/UI.h"

// World-wide notation in use, read by every FormatNumber call.
struct NotationState {
    UI::Notation Current = UI::Notation::Simple;
};
