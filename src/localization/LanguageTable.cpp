/*
 * Turns the text of a language file into a table of keys and unescaped texts. Parse walks the text
 * line by line, splits each line at its first equals sign and records a faulty line as a problem
 * instead of stopping. Find then answers from the finished map.
 */
#include "localization/LanguageTable.h"

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Reads left to right and consumes a doubled backslash as a pair, so \\n in the file gives a
// backslash and the letter n, not a line break. Any other escape, or a lone backslash at the end,
// stays as written.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

} // namespace

LanguageTable LanguageTable::Parse(std::string_view text) {
    LanguageTable table;
    int lineNumber = 0;
    std::size_t start = 0;
    // A byte-order mark is not part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        start = 3;
    }
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
        if (key.empty()) {
            table.problems.push_back({lineNumber, "no \"key = text\""});
        } else if (table.texts.count(std::string(key)) != 0) {
            // The first text given for a key wins; the repeat is only reported.
            table.problems.push_back({lineNumber, "key \"" + std::string(key) + "\" given twice"});
        } else {
            table.keys.emplace_back(key);
            // Trimmed before unescaping, so a line break written at either end of a text survives.
            // For "a = b=c" the key is a and the text is b=c.
            table.texts.emplace(std::string(key), Unescape(Trim(line.substr(eq + 1))));
        }
        if (end == text.size()) {
            break;
        }
    }
    return table;
}

std::optional<std::string_view> LanguageTable::Find(std::string_view key) const {
    auto it = texts.find(std::string(key));
    if (it == texts.end()) {
        return std::nullopt;
    }
    // The view points into the map, so it must not outlive the table.
    return std::string_view(it->second);
}
