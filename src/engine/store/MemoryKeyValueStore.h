#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/StagedChanges.h"

#include <cstddef>

namespace engine {

// A store that lives in memory, for tests and simulation. It stages and flushes like the device store so
// that code which forgets to flush behaves the same here.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool HasKey(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::vector<std::string> Keys() const override;
    void SetString(const std::string& key, std::string value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;

    // Successful flushes so far, including those with nothing staged.
    std::size_t FlushCount() const { return flushCount; }
    // What a flush has made durable, without the staged changes.
    const StagedChanges::Committed& Committed() const { return committed; }

private:
    StagedChanges::Committed committed;
    StagedChanges staged;
    std::size_t flushCount = 0;
};

} // namespace engine
