#pragma once

namespace engine {
class SceneObject;
}

// Builds the skills panels of the game scene under its canvas, all hidden: UIPanelHeroSkills (one hero's six
// skills), PanelActiveSkills (the six active skills) and PanelBoosters (the five boosters); plus the SkillsManager
// and its learn-all button, which goes on the hero panel (Canvas/PanelUpgrades) when that is built already.
class SkillsPanelBuilder {
public:
    SkillsPanelBuilder() = delete;

    static void Build(engine::SceneObject& canvas);
};
