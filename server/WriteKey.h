#pragma once

#include <string>
#include <string_view>

// The shared word that score writes must carry. It comes from a file or the environment, never from the
// source, and it is never logged.
class WriteKey {
public:
    // Reads the first line of the file (trailing whitespace dropped). Throws std::runtime_error when the file
    // cannot be read or holds no key.
    static WriteKey FromFile(const std::string& path);
    // Throws std::runtime_error when the text is empty after trimming.
    static WriteKey FromText(std::string_view text);

    // Compares in time that depends only on the expected key's length, so a wrong guess tells nothing about
    // how much of it was right.
    bool Matches(std::string_view given) const;
    // Only for the request log, which blots it out of every line.
    const std::string& Text() const { return key; }

private:
    explicit WriteKey(std::string key) : key(std::move(key)) {}
    std::string key;
};
