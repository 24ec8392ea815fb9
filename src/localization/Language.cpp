/*
 * Converts between the language enum and the names that players, devices and the saved record use,
 * with English as the answer for anything unrecognised.
 */
#include "localization/Language.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // Bytes of UTF-8 text can be negative as plain char, and tolower accepts only the unsigned
    // char range.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

const char* LanguageNames::Name(Language language) {
    switch (language) {
    case Language::Japanese:
        return "Japanese";
    case Language::Korean:
        return "Korean";
    case Language::English:
        break;
    }
    return "English";
}

Language LanguageNames::Parse(std::string_view name) {
    std::string n = Lower(name);
    // A name of nothing but blanks gives npos here, which empties the string and so ends in
    // English.
    n.erase(0, n.find_first_not_of(" \t"));
    n.erase(n.find_last_not_of(" \t") + 1);
    // "ja", "ja-JP", "ja_JP.UTF-8"
    const std::string code = n.substr(0, n.find_first_of("-_."));
    if (n == "japanese" || code == "ja" || code == "jp" || n == "日本語") {
        return Language::Japanese;
    }
    if (n == "korean" || code == "ko" || code == "kr" || n == "한국어") {
        return Language::Korean;
    }
    return Language::English;
}
