#include "engine/text/Culture.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

struct LanguageRule {
    std::string_view Language;
    char DecimalSeparator;
    std::string_view GroupSeparator;
};

constexpr std::string_view NoBreakSpace = "\xC2\xA0";

constexpr std::array<LanguageRule, 54> Languages{{
    // Decimal comma.
    {"az", ',', "."},
    {"be", ',', NoBreakSpace},
    {"bg", ',', NoBreakSpace},
    {"bs", ',', "."},
    {"ca", ',', "."},
    {"cs", ',', NoBreakSpace},
    {"da", ',', "."},
    {"de", ',', "."},
    {"el", ',', "."},
    {"es", ',', "."},
    {"et", ',', NoBreakSpace},
    {"eu", ',', "."},
    {"fi", ',', NoBreakSpace},
    {"fr", ',', NoBreakSpace},
    {"gl", ',', "."},
    {"hr", ',', "."},
    {"hu", ',', NoBreakSpace},
    {"id", ',', "."},
    {"is", ',', "."},
    {"it", ',', "."},
    {"ka", ',', NoBreakSpace},
    {"kk", ',', NoBreakSpace},
    {"lt", ',', NoBreakSpace},
    {"lv", ',', NoBreakSpace},
    {"mk", ',', "."},
    {"nb", ',', NoBreakSpace},
    {"nl", ',', "."},
    {"nn", ',', NoBreakSpace},
    {"no", ',', NoBreakSpace},
    {"pl", ',', NoBreakSpace},
    {"pt", ',', "."},
    {"ro", ',', "."},
    {"ru", ',', NoBreakSpace},
    {"sk", ',', NoBreakSpace},
    {"sl", ',', "."},
    {"sq", ',', NoBreakSpace},
    {"sr", ',', "."},
    {"sv", ',', NoBreakSpace},
    {"tr", ',', "."},
    {"uk", ',', NoBreakSpace},
    {"uz", ',', NoBreakSpace},
    {"vi", ',', "."},
    // Decimal point.
    {"ar", '.', ","},
    {"en", '.', ","},
    {"fil", '.', ","},
    {"he", '.', ","},
    {"hi", '.', ","},
    {"ja", '.', ","},
    {"ko", '.', ","},
    {"ms", '.', ","},
    {"th", '.', ","},
    {"zh", '.', ","},
    {"ga", '.', ","},
    {"mt", '.', ","},
}};

// Regions that write a decimal point although their language usually writes a comma.
constexpr std::array<std::string_view, 6> PointRegions{"es-mx", "es-us", "es-419", "de-ch", "de-li", "it-ch"};

std::string Lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

Culture Culture::Invariant() { return Culture{}; }

Culture Culture::FromName(std::string_view name) {
    // Drop a POSIX encoding or modifier ("de_DE.UTF-8", "de_DE@euro").
    std::string_view trimmed = name.substr(0, name.find_first_of(".@"));
    std::string lower = Lower(trimmed);
    std::string_view language = std::string_view(lower).substr(0, lower.find('-'));
    for (const LanguageRule& rule : Languages) {
        if (rule.Language != language) {
            continue;
        }
        Culture culture;
        culture.Name = std::string(trimmed);
        culture.DecimalSeparator = rule.DecimalSeparator;
        culture.GroupSeparator = std::string(rule.GroupSeparator);
        for (std::string_view region : PointRegions) {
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
