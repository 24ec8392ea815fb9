/*
 * Looks up a skill's sprite name by a linear scan in list order.
 */
#include "mining/GraphicsDataCollection.h"

std::string GraphicsDataCollection::GetSkillSprite(SkillType type) const {
    for (const auto& [skill, sprite] : SkillSets) {
        if (skill == type) {
            return sprite;
        }
    }
    return {};
}
