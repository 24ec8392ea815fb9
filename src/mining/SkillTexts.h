#pragma once

#include <string>

#include "mining/SkillType.h"

// The shown name and description of a skill in the interface language. The rules keep their English texts;
// the panels read the keyed ones ("skill.<Type>.name", "skill.<Type>.description"), which fall back to those.
class SkillTexts {
public:
    static std::string Name(SkillType type);
    // `value` fills the description's "{0}": the hero's name for a damage skill, the seconds of an active one.
    static std::string Description(SkillType type, const std::string& value);
};
