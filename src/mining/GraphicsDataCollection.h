#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/Singletone.h"
#include "mining/SkillType.h"

// The pictures of the skill types and of the archaeologists, by sprite name.
class GraphicsDataCollection : public Singletone<GraphicsDataCollection> {
public:
    std::vector<std::pair<SkillType, std::string>> SkillSets;
    std::vector<std::string> AncientsTextures;

    // The picture of the first pair with that type; empty (a plain colour on screen) when there is none.
    std::string GetSkillSprite(SkillType type) const;
};
