#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The texts of one language, read from its data file: one "key = text" line each, "#" starting a comment line,
// and "\n" in a text standing for a line break. Keys are dotted names such as "settings.music".
class LanguageTable {
public:
    struct Problem {
        int Line = 0;
        std::string What;
    };

    static LanguageTable Parse(std::string_view text);

    std::optional<std::string_view> Find(std::string_view key) const;
    // The keys in file order.
    const std::vector<std::string>& Keys() const { return keys; }
    // Lines that could not be read; the rest of the file still counts.
    const std::vector<Problem>& Problems() const { return problems; }

private:
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::string> texts;
    std::vector<Problem> problems;
};
