#include "engine/store/StagedChanges.h"

#include <algorithm>

namespace engine {

void StagedChanges::Set(const std::string& key, std::string value) {
    changes[key] = std::move(value);
}

void StagedChanges::Delete(const std::string& key) {
    changes[key] = std::nullopt;
}

void StagedChanges::ClearAll() {
    changes.clear();
    clearAll = true;
}

StagedChanges::Lookup StagedChanges::Find(const std::string& key, const std::string** value) const {
    auto it = changes.find(key);
    if (it != changes.end()) {
        if (!it->second) {
            return Lookup::Deleted;
        }
        *value = &*it->second;
        return Lookup::Set;
    }
    return clearAll ? Lookup::Deleted : Lookup::Untouched;
}

void StagedChanges::Reset() {
    changes.clear();
    clearAll = false;
}

std::vector<std::string> StagedChanges::MergeKeys(const std::vector<std::string>& committed) const {
    std::vector<std::string> keys;
    if (!clearAll) {
        for (const auto& key : committed) {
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

} // namespace engine
