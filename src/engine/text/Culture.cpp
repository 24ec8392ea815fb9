/*
 * Turns a locale name into the separators used in number text. FromName cuts off a POSIX suffix,
 * lower-cases the rest into a small buffer, packs its language part into an integer and scans a
 * constant table for it. A few full names then override the separators of their language. A name
 * that finds no row falls back to the invariant culture.
 */
#include "engine/text/Culture.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

// A language code of up to three letters packed into one integer, so the table scan compares integers.
constexpr std::uint32_t LanguageKey(std::string_view language) {
    // Each letter takes one byte, the first ending up highest: "de" gives 0x64 << 8 | 0x65 =
    // 0x6465.
    std::uint32_t key = 0;
    for (char c : language) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    // A longer code gives 0, which FromName takes as no language; an empty code ends up as 0 as
    // well.
    return language.size() <= 3 ? key : 0;
}

struct LanguageRule {
    std::uint32_t Language;
    char DecimalSeparator;
    std::string_view GroupSeparator;
};

// U+00A0 takes two bytes in UTF-8, so a group separator has to be a string, not a char.
constexpr std::string_view NoBreakSpace = "\xC2\xA0";

constexpr std::array<LanguageRule, 54> Languages{{
    // Decimal comma.
    {LanguageKey("az"), ',', "."},
    {LanguageKey("be"), ',', NoBreakSpace},
    {LanguageKey("bg"), ',', NoBreakSpace},
    {LanguageKey("bs"), ',', "."},
    {LanguageKey("ca"), ',', "."},
    {LanguageKey("cs"), ',', NoBreakSpace},
    {LanguageKey("da"), ',', "."},
    {LanguageKey("de"), ',', "."},
    {LanguageKey("el"), ',', "."},
    {LanguageKey("es"), ',', "."},
    {LanguageKey("et"), ',', NoBreakSpace},
    {LanguageKey("eu"), ',', "."},
    {LanguageKey("fi"), ',', NoBreakSpace},
    {LanguageKey("fr"), ',', NoBreakSpace},
    {LanguageKey("gl"), ',', "."},
    {LanguageKey("hr"), ',', "."},
    {LanguageKey("hu"), ',', NoBreakSpace},
    {LanguageKey("id"), ',', "."},
    {LanguageKey("is"), ',', "."},
    {LanguageKey("it"), ',', "."},
    {LanguageKey("ka"), ',', NoBreakSpace},
    {LanguageKey("kk"), ',', NoBreakSpace},
    {LanguageKey("lt"), ',', NoBreakSpace},
    {LanguageKey("lv"), ',', NoBreakSpace},
    {LanguageKey("mk"), ',', "."},
    {LanguageKey("nb"), ',', NoBreakSpace},
    {LanguageKey("nl"), ',', "."},
    {LanguageKey("nn"), ',', NoBreakSpace},
    {LanguageKey("no"), ',', NoBreakSpace},
    {LanguageKey("pl"), ',', NoBreakSpace},
    {LanguageKey("pt"), ',', "."},
    {LanguageKey("ro"), ',', "."},
    {LanguageKey("ru"), ',', NoBreakSpace},
    {LanguageKey("sk"), ',', NoBreakSpace},
    {LanguageKey("sl"), ',', "."},
    {LanguageKey("sq"), ',', NoBreakSpace},
    {LanguageKey("sr"), ',', "."},
    {LanguageKey("sv"), ',', NoBreakSpace},
    {LanguageKey("tr"), ',', "."},
    {LanguageKey("uk"), ',', NoBreakSpace},
    {LanguageKey("uz"), ',', NoBreakSpace},
    {LanguageKey("vi"), ',', "."},
    // Decimal point.
    {LanguageKey("ar"), '.', ","},
    {LanguageKey("en"), '.', ","},
    {LanguageKey("fil"), '.', ","},
    {LanguageKey("he"), '.', ","},
    {LanguageKey("hi"), '.', ","},
    {LanguageKey("ja"), '.', ","},
    {LanguageKey("ko"), '.', ","},
    {LanguageKey("ms"), '.', ","},
    {LanguageKey("th"), '.', ","},
    {LanguageKey("zh"), '.', ","},
    {LanguageKey("ga"), '.', ","},
    {LanguageKey("mt"), '.', ","},
}};

// Regions that write a decimal point although their language usually writes a comma.
constexpr std::array<std::string_view, 6> PointRegions{"es-mx", "es-us", "es-419", "de-ch", "de-li", "it-ch"};

// Handles ASCII only, so the process locale has no influence, and maps '_' to '-' so that "de_DE"
// and "de-DE" compare alike.
char LowerAscii(char c) {
    if (c == '_') {
        return '-';
    }
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

Culture Culture::Invariant() {
    return Culture{};
}

Culture Culture::FromName(std::string_view name) {
    // Drop a POSIX encoding or modifier ("de_DE.UTF-8", "de_DE@euro").
    std::string_view trimmed = name.substr(0, name.find_first_of(".@"));
    // No terminator is stored, so a name of exactly 16 characters still fits; 17 give the
    // invariant culture.
    char buffer[16];
    if (trimmed.empty() || trimmed.size() > sizeof buffer) {
        return Invariant();
    }
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        buffer[i] = LowerAscii(trimmed[i]);
    }
    std::string_view lower(buffer, trimmed.size());
    // Without a '-' find returns npos and substr takes the whole name, so a bare "de" is its own
    // language.
    std::string_view language = lower.substr(0, lower.find('-'));
    const std::uint32_t key = LanguageKey(language);
    for (const LanguageRule& rule : Languages) {
        if (key == 0 || rule.Language != key) {
            continue;
        }
        Culture culture;
        // Keeps the caller's case and separator but not the suffix: "de_DE.UTF-8" is stored as
        // "de_DE".
        culture.Name = std::string(trimmed);
        culture.DecimalSeparator = rule.DecimalSeparator;
        culture.GroupSeparator = std::string(rule.GroupSeparator);
        for (std::string_view region : PointRegions) {
            // The whole name must match: "de-CH" switches to a point and an apostrophe, while
            // "de-AT" keeps the comma and dot of "de".
            if (lower == region) {
                culture.DecimalSeparator = '.';
                culture.GroupSeparator.assign(language == "es" ? std::string_view(",") : std::string_view("'"));
            }
        }
        return culture;
    }
    return Invariant();
}

} // namespace engine
