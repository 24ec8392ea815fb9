#pragma once

#include "engine/store/FileLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StagedChanges.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The device store: one SQLite file in WAL mode with the table kv(key, value) and, beside it, the table
// backups(id, made, kind, key, value) holding whole copies of kv. Only one process may have the file open; a
// second one is refused at Open. Everything committed is also held in memory, so reads of kv never touch the
// disk and cannot fail after a successful Open.
class SqliteKeyValueStore : public KeyValueStore {
    struct Token {};

public:
    // When backups are made and how many are kept. A backup is written in the transaction of the flush that
    // commits the entries it copies, so a crash can never leave a record without its backup or the reverse.
    struct BackupPolicy {
        // Seconds since 1970-01-01 UTC; backups are stamped 0 without it.
        std::function<std::int64_t()> Now;
        // Rolling backups of the record as each flush commits it, at most one per RecentSpacingSeconds; the
        // first one of each hour is kept longer. Off by default.
        bool Rolling = false;
        std::int64_t RecentSpacingSeconds = 5 * 60;
        std::size_t KeepRecent = 5;
        std::int64_t HourlySpacingSeconds = 60 * 60;
        std::size_t KeepHourly = 24;
        // Records kept aside before an import or a restore, per kind.
        std::size_t KeepAside = 5;
    };

    // Creates the file and its folders when missing. Returns null with a readable `error` when the file is
    // in use by another process, is not a store, or cannot be opened for writing; such a file is left as it is.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path, std::string& error);

    SqliteKeyValueStore(Token, std::string path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::vector<std::string> Keys() const override;
    void SetString(const std::string& key, std::string value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;
    std::string LastError() const override { return lastError; }

    std::vector<StoreBackup> Backups() const override;
    std::optional<std::map<std::string, std::string>> BackupEntries(std::int64_t id) const override;
    bool KeepCommittedAside(const std::string& kind) override;

    void SetBackupPolicy(BackupPolicy policy);
    const std::string& Path() const { return path; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    bool Initialise(std::string& error);
    bool Execute(const char* sql, std::string& error);
    bool Prepare(const char* sql, Statement& statement, std::string& error);
    bool LoadCommitted(std::string& error);
    bool WriteStaged();
    bool WriteBackup(const std::string& kind, std::int64_t made, std::size_t keep);
    // The kind of rolling backup this flush is due to write, or empty when none is due.
    std::string DueRollingBackup(std::int64_t now) const;
    void LoadRollingTimes();
    std::string DatabaseError(const char* what) const;
    // "cannot write the save file ... here: the disk is full", from the last failing call.
    std::string WriteError(const char* what) const;

    std::string path;
    // Declared first so that it is released last, after the database is closed.
    std::unique_ptr<FileLock> lock;
    std::unique_ptr<sqlite3, DatabaseCloser> db;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement remove;
    Statement clear;
    Statement copyToBackup;
    Statement pruneBackups;
    StagedChanges::Committed committed;
    StagedChanges staged;
    std::string lastError;
    BackupPolicy policy;
    std::string asideKind;                  // the kind KeepCommittedAside asked for, until a flush writes it
    std::optional<std::int64_t> lastRecent; // newest rolling backup of any kind
    std::optional<std::int64_t> lastHourly;
    // The rolling backup the flush under way has written, until its commit makes it count.
    std::optional<std::pair<std::string, std::int64_t>> pendingRolling;
};

} // namespace engine
