#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The device's persistent string store. Writes are staged and only reach the device on Flush, so a
// crash between two flushes loses at most the changes made since the last one, never half of them.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Reads see staged changes, flushed or not.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;

    virtual void SetString(const std::string& key, std::string value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Commits everything staged in one durable transaction. On failure nothing is committed, the staged
    // changes are kept for the next attempt and LastError() says why.
    virtual bool Flush() = 0;
    virtual std::string LastError() const { return {}; }
};

} // namespace engine
