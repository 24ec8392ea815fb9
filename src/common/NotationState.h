#pragma once

#include <string>

#include "common/BigNumberFormat.h"
#include "engine/text/Culture.h"

// World-wide notation in use, read by every FormatNumber call.
struct NotationState {
    BigNumberFormat::Notation Current = BigNumberFormat::Notation::Simple;
    // The device culture, worked out again only when the platform reports another name.
    std::string CultureName;
    engine::Culture Culture = engine::Culture::Invariant();
};
