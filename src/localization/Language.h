#pragma once

#include <string>
#include <string_view>

// The interface languages. The record stores a language by its name ("English", "Japanese", "Korean").
enum class Language { English, Japanese, Korean };

class LanguageNames {
public:
    static const char* Name(Language language);
    // Any name a device or a player may give: the three names in any case, their ISO codes ("ja", "ko-KR"),
    // their own names ("日本語", "한국어"). Everything else, "NONE" and "French" alike, reads English.
    static Language Parse(std::string_view name);
};
