#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "localization/Language.h"

class UILanguagesItem;

// The language chooser: a choice is stored in the record and every shown label changes at once.
class UILanguagesPanel : public engine::Component {
public:
    std::vector<UILanguagesItem*> Languages;

    void ChooseLanguage(Language language);
    void RefreshMarks();

    void OnEnable() override;
};
