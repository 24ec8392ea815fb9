/*
 * Answers reads from the staged changes laid over the committed map, and holds writes in the
 * staged set until a flush applies them to that map.
 */
#include "engine/store/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(const std::string& key) const {
    return staged.Has(key, committed);
}

std::optional<std::string> MemoryKeyValueStore::GetString(const std::string& key) const {
    return staged.Get(key, committed);
}

std::vector<std::string> MemoryKeyValueStore::Keys() const {
    return staged.Keys(committed);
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

// No device is involved, so it reports success and counts the call.
bool MemoryKeyValueStore::Flush() {
    staged.ApplyTo(committed);
    ++flushCount;
    return true;
}

} // namespace engine
