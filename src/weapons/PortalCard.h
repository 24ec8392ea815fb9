#pragma once

#include <string>

#include "weapons/Quality.h"

// One weapon a portal draw revealed; a duplicate added a spare copy instead of a new weapon.
struct PortalCard {
    Quality Tier = Quality::Common;
    std::string ID;
    bool Duplicate = false;
};
