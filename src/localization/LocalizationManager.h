#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/Singletone.h"
#include "engine/core/Signal.h"
#include "engine/text/Format.h"
#include "engine/ui/FontId.h"
#include "localization/Language.h"
#include "localization/LanguageTable.h"

// The interface languages: the key tables of English, Japanese and Korean, the current language (the record's
// CurrentLanguage) and the change event every translated label listens to. It survives scene loads.
//
// A key missing from the current language falls back to English, and a key missing from English shows
// nothing new: the label keeps what it has (Lookup gives no value), so a gap in a table never blanks a label.
class LocalizationManager : public Singletone<LocalizationManager> {
public:
    static LocalizationManager* Instance();

    // Raised after the language changed; labels shown at the time rewrite themselves.
    engine::Signal<> OnLanguageChanged;

    static Language Current();
    // Stores the choice in the record and raises the change.
    static void ChooseLanguage(Language language);
    // Raises the change without choosing (after the record was replaced, say).
    static void ChangeLanguage();

    // The text of `key` in the current language; the key itself when no table has it.
    static std::string GetLocalizedElement(std::string_view key);
    // The same, or nothing when no table has the key.
    static std::optional<std::string> Lookup(std::string_view key);
    // A keyed template with its placeholders filled in ("{0}", "{0:D2}"…).
    template <class... Args> static std::string Format(std::string_view key, const Args&... args) {
        return engine::Format(GetLocalizedElement(key), args...);
    }

    // The face for translated rich labels in the current language.
    static engine::FontId Face();

    static const LanguageTable& Table(Language language);

    void Start() override;
    void OnDestroy() override;

private:
    std::array<LanguageTable, 3> tables;
    bool loaded = false;
    std::string currentName;
    Language current = Language::English;
    bool currentParsed = false;
    void Load();
};
