#include "engine/store/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(const std::string& key) const {
    return GetString(key).has_value();
}

std::optional<std::string> MemoryKeyValueStore::GetString(const std::string& key) const {
    const std::string* value = nullptr;
    switch (staged.Find(key, &value)) {
    case StagedChanges::Lookup::Set:
        return *value;
    case StagedChanges::Lookup::Deleted:
        return std::nullopt;
    case StagedChanges::Lookup::Untouched:
        break;
    }
    auto it = committed.find(key);
    if (it == committed.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(committed.size());
    for (const auto& [key, value] : committed) {
        keys.push_back(key);
    }
    return staged.MergeKeys(keys);
}

void MemoryKeyValueStore::SetString(const std::string& key, std::string value) {
    staged.Set(key, std::move(value));
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
    staged.Delete(key);
}

void MemoryKeyValueStore::DeleteAll() {
    staged.ClearAll();
}

bool MemoryKeyValueStore::Flush() {
    if (staged.ClearsAll()) {
        committed.clear();
    }
    for (const auto& [key, value] : staged.Changes()) {
        if (value) {
            committed[key] = *value;
        } else {
            committed.erase(key);
        }
    }
    staged.Reset();
    ++flushCount;
    return true;
}

} // namespace engine
