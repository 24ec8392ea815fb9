/*
 * Overlays pending edits on a committed map: an entry in `changes` decides a key first, then
 * `clearAll`, and only then the committed map. Has and Get share that order through Find, while
 * Keys walks both maps itself. ApplyTo folds the overlay into the committed map and empties it, so
 * later reads find the same contents there.
 */
#include "engine/store/StagedChanges.h"

#include <algorithm>

namespace engine {

void StagedChanges::ClearAll() {
    changes.clear();
    clearAll = true;
}

// `value` is written only for Set and points into `changes`, so it holds only until that entry is
// changed or removed.
StagedChanges::Lookup StagedChanges::Find(const std::string& key, const std::string*& value) const {
    auto it = changes.find(key);
    if (it != changes.end()) {
        if (!it->second) {
            return Lookup::Deleted;
        }
        value = &*it->second;
        return Lookup::Set;
    }
    return clearAll ? Lookup::Deleted : Lookup::Untouched;
}

bool StagedChanges::Has(const std::string& key, const Committed& committed) const {
    const std::string* value = nullptr;
    switch (Find(key, value)) {
    case Lookup::Set:
        return true;
    case Lookup::Deleted:
        return false;
    case Lookup::Untouched:
        break;
    }
    return committed.find(key) != committed.end();
}

std::optional<std::string> StagedChanges::Get(const std::string& key, const Committed& committed) const {
    const std::string* value = nullptr;
    switch (Find(key, value)) {
    case Lookup::Set:
        return *value;
    case Lookup::Deleted:
        return std::nullopt;
    case Lookup::Untouched:
        break;
    }
    auto it = committed.find(key);
    if (it == committed.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> StagedChanges::Keys(const Committed& committed) const {
    std::vector<std::string> keys;
    if (!clearAll) {
        for (const auto& [key, value] : committed) {
            // Skipping keys with a staged entry prevents duplicates and hides deletions: with a
            // and b committed, a deleted and b and c set, the result is b, c.
            if (changes.find(key) == changes.end()) {
                keys.push_back(key);
            }
        }
    }
    for (const auto& [key, value] : changes) {
        if (value) {
            keys.push_back(key);
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void StagedChanges::ApplyTo(Committed& committed) {
    // The clear must come first: the entries were staged after it and would otherwise be wiped.
    if (clearAll) {
        committed.clear();
    }
    for (auto& [key, value] : changes) {
        if (value) {
            committed[key] = std::move(*value);
        } else {
            committed.erase(key);
        }
    }
    changes.clear();
    clearAll = false;
}

} // namespace engine
