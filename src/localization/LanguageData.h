#pragma once

#include <string_view>

#include "localization/Language.h"

// The text of a language's data file (data/lang/<Name>.txt), built into the program.
class LanguageData {
public:
    static std::string_view Text(Language language);
};
