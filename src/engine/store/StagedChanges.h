#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Changes waiting for the next flush, shared by the store implementations so that they agree on what a
// read sees before and after a flush.
class StagedChanges {
public:
    enum class Lookup { Set, Deleted, Untouched };

    void Set(const std::string& key, std::string value);
    void Delete(const std::string& key);
    // Drops every earlier change too: they would be cleared anyway.
    void ClearAll();

    // Set fills `value`; Deleted means the key is gone once flushed; Untouched means the committed state decides.
    Lookup Find(const std::string& key, const std::string** value) const;

    bool Empty() const { return !clearAll && changes.empty(); }
    bool ClearsAll() const { return clearAll; }
    // Staged values by key; an empty optional marks a deletion.
    const std::map<std::string, std::optional<std::string>>& Changes() const { return changes; }
    void Reset();

    // The keys a read would see, given the committed keys in any order; sorted.
    std::vector<std::string> MergeKeys(const std::vector<std::string>& committed) const;

private:
    std::map<std::string, std::optional<std::string>> changes;
    bool clearAll = false;
};

} // namespace engine
