#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A copy of every committed entry, kept by the store beside them.
struct StoreBackup {
    std::int64_t Id = 0;     // grows with each backup; the newest has the highest
    std::int64_t MadeAt = 0; // seconds since 1970-01-01 UTC, by the clock the store was given
    std::string Kind;        // "recent", "hourly", or why the record was kept aside ("before-import"...)
    std::size_t Entries = 0;
};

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

    // Backups, for stores that keep them (the others keep none and refuse to set one aside).
    // Newest first.
    virtual std::vector<StoreBackup> Backups() const { return {}; }
    // The entries of one backup; empty when there is no such backup.
    virtual std::optional<std::map<std::string, std::string>> BackupEntries(std::int64_t /*id*/) const {
        return std::nullopt;
    }
    // Makes the next flush copy the committed entries, as they stand before its own changes, to a backup of
    // this kind in the same transaction: replacing the record and keeping the old one can never be half done.
    virtual bool KeepCommittedAside(const std::string& /*kind*/) { return false; }
};

} // namespace engine
