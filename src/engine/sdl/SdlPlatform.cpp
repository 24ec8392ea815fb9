/*
 * Connects the engine's platform interface to the desktop through SDL. The preferred locale is
 * read once, at construction, and turned into a language and a culture name that later queries
 * return. Links are checked before SDL opens them, and failures to open a link or set the
 * clipboard end up in Log, which writes to stderr and then to the sink if one is set.
 */
#include "engine/sdl/SdlPlatform.h"

#include <memory>

#include <SDL.h>

#include <cctype>
#include <cstdio>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) {
        // The cast matters: passing a negative char to tolower is undefined.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsAlpha(std::string_view s) {
    for (char c : s) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return !s.empty();
}

} // namespace

SdlPlatform::SdlPlatform(std::string id) : deviceId(std::move(id)) {
    // The first entry is the most preferred. With no list, the defaults of English and en-US
    // stand; otherwise the list is one allocation, released by a single free once its strings have
    // been used.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            language = LanguageFromCode(locales[0].language);
            culture = CultureFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
        }
        SDL_free(locales);
    }
}

SystemLanguage SdlPlatform::LanguageFromCode(std::string_view code) {
    // Only the part before a separator counts, so "ja_JP" and "JA" both become "ja".
    std::string l = Lower(code.substr(0, code.find_first_of("-_")));
    if (l == "en") {
        return SystemLanguage::English;
    }
    if (l == "ja") {
        return SystemLanguage::Japanese;
    }
    if (l == "ko") {
        return SystemLanguage::Korean;
    }
    return SystemLanguage::Other;
}

std::string SdlPlatform::CultureFromLocale(std::string_view language, std::string_view country) {
    if (!IsAlpha(language) || language.size() > 8) {
        return "en-US";
    }
    std::string out = Lower(language);
    // A country that is empty or has digits is dropped: "es" with "419" gives "es", while "EN"
    // with "us" gives "en-US".
    if (IsAlpha(country) && country.size() <= 3) {
        out += '-';
        for (char c : country) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

bool SdlPlatform::IsWebUrl(std::string_view url) {
    std::string lower = Lower(url.substr(0, 8));
    std::string_view rest;
    if (lower.rfind("https://", 0) == 0) {
        rest = url.substr(8);
    } else if (lower.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') {
        return false;
    }
    // Bytes from 0x80 up pass, so UTF-8 text is accepted; without the cast they could compare as
    // negative and be refused.
    for (char c : url) {
        // No spaces or control characters: the browser gets exactly one well-formed argument.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

void SdlPlatform::Log(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (logSink) {
        logSink(line);
    }
}

void SdlPlatform::OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log("[Platform] ERROR refused to open a link that is not a web address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log(std::string("[Platform] ERROR cannot open link: ") + SDL_GetError());
    }
}

bool SdlPlatform::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log(std::string("[Platform] ERROR cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> SdlPlatform::GetClipboardText() {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return std::nullopt;
    }
    // SDL hands over a copy that the caller must free, and an empty string when it fails.
    std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    if (!text) {
        return std::nullopt;
    }
    return std::string(text.get());
}

} // namespace engine
