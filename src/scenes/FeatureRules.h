#pragma once

#include <vector>

#include "common/FeatureHooks.h"
#include "engine/core/Component.h"

// Lends the main screen and the progression gate the rules of the features they only read (achievements to
// collect, a daily bonus to claim, the seasonal events) while the game scene lives. The rules are plain
// functions; the tokens go with this component, so nothing World-wide outlives the scene. A rule already in place
// (a test's or a simulation's own) is left alone.
class FeatureRules : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<FeatureHook<bool()>::Token> tokens;
};
