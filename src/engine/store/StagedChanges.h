#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Changes waiting for the next flush, laid over what is already committed. Both stores use it, so that
// they agree on what a read sees before and after a flush.
class StagedChanges {
public:
    using Committed = std::map<std::string, std::string>;

    void Set(const std::string& key, std::string value) { changes[key] = std::move(value); }
    void Delete(const std::string& key) { changes[key] = std::nullopt; }
    // Drops every earlier change too: they would be cleared anyway.
    void ClearAll();

    bool Empty() const { return !clearAll && changes.empty(); }
    bool ClearsAll() const { return clearAll; }
    // Staged values by key; an empty optional marks a deletion.
    const std::map<std::string, std::optional<std::string>>& Changes() const { return changes; }

    // Reads through the staged changes to `committed`.
    bool Has(const std::string& key, const Committed& committed) const;
    std::optional<std::string> Get(const std::string& key, const Committed& committed) const;
    // Sorted.
    std::vector<std::string> Keys(const Committed& committed) const;

    // Moves the staged changes into `committed` once they are durable, and starts afresh.
    void ApplyTo(Committed& committed);

private:
    // Set: the staged value. Deleted: gone once flushed. Untouched: the committed state decides.
    enum class Lookup { Set, Deleted, Untouched };
    Lookup Find(const std::string& key, const std::string*& value) const;

    std::map<std::string, std::optional<std::string>> changes;
    bool clearAll = false;
};

} // namespace engine
