#pragma once

#include "sim/SimStrategy.h"

// A player who leaves the game running and buys nothing: the baseline the other curves are measured against.
class IdleStrategy final : public SimStrategy {
public:
    std::string Name() const override { return "idle"; }
    void Act(SimSession&) override {}
};
