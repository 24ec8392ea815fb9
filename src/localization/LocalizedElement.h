#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/FontId.h"

namespace engine {
class Text;
}

// A translated label: shows the text of Key in the current language while it is shown, and rewrites itself when
// the language changes. A hidden label catches up when it is next shown. A rich label (Text2) also takes the
// language's face; a plain one (Text) keeps its font.
class LocalizedElement : public engine::Component {
public:
    engine::Text* Text = nullptr;
    engine::Text* Text2 = nullptr;
    std::string Key;
    engine::FontId FontEnglish = engine::FontId::Interface;

    // Changes the key and shows its text at once when the label is shown.
    void SetKey(std::string key);
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Signal<>::Token languageToken;
};
