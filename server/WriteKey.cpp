/*
 * Loads a key from text or from a file's first line and compares given text with it. Both ways in
 * trim the text and refuse an empty result, so a loaded key has at least one character.
 */
#include "WriteKey.h"

#include <fstream>
#include <stdexcept>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) {
        return {};
    }
    const auto begin = text.find_first_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

WriteKey WriteKey::FromText(std::string_view text) {
    const auto key = Trimmed(text);
    if (key.empty()) {
        throw std::runtime_error("the write key is empty");
    }
    return WriteKey(std::string(key));
}

WriteKey WriteKey::FromFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read the write key file " + path);
    }
    std::string line;
    std::getline(file, line);
    try {
        return FromText(line);
    } catch (const std::runtime_error&) {
        // An empty file and a blank first line both end here, with the path added to the message.
        throw std::runtime_error("the write key file " + path + " holds no key on its first line");
    }
}

bool WriteKey::Matches(std::string_view given) const {
    // volatile keeps the compiler from ending the loop at the first difference.
    volatile unsigned char difference = given.size() == key.size() ? 0 : 1;
    // Differences only accumulate. For the key "ab", a given "abc" matches in both rounds but
    // fails on the length difference set above.
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char other = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference = difference | (static_cast<unsigned char>(key[i]) ^ other);
    }
    return difference == 0;
}
