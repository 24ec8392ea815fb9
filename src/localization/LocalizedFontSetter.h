#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/FontId.h"

namespace engine {
class Text;
}

// Gives a rich label whose text comes from elsewhere (a name, a number) the face of the current language.
class LocalizedFontSetter : public engine::Component {
public:
    engine::Text* Text = nullptr;
    engine::FontId FontEnglish = engine::FontId::Interface;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    engine::Signal<>::Token languageToken;
};
