#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "mining/SkillType.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

// One active skill of the skills panel: its button, and while it runs or cools down the time left.
class UIActiveSkillItem : public engine::Component {
public:
    SkillType Skill = SkillType::ActiveAutoClick;
    engine::Text* TextName = nullptr;
    engine::Text* TextDescription = nullptr;
    engine::Text* TextCooldown = nullptr;
    engine::Button* ButtonActivate = nullptr;
    // Shown while the skill is not owned.
    engine::SceneObject* ObjLocked = nullptr;
    // Shown while the skill runs.
    engine::SceneObject* ObjActive = nullptr;
    engine::Image* FillActive = nullptr;
    engine::Image* Icon1 = nullptr;
    engine::Image* Icon2 = nullptr;

    // The description with the running duration, rounded to whole seconds.
    static std::string Describe(SkillType type);

    // Pictures, texts, ownership; then the time display.
    void Setup();
    // Ready, running or cooling down, from the stored time of last use and the clock.
    void UpdateTime();
    // The button: starts the skill when it is owned and ready.
    void OnClickActivate();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::uint64_t activateToken = 0;
    engine::Signal<>::Token languageToken;
};
