#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "localization/Language.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine
class UILanguagesPanel;

// One entry of the language chooser: its language, the mark shown while it is the current one, and its button.
class UILanguagesItem : public engine::Component {
public:
    UILanguagesPanel* Panel = nullptr;
    ::Language Language = ::Language::English;
    engine::SceneObject* ObjActive = nullptr;
    engine::Button* Button = nullptr;

    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t clickToken = 0;
};
