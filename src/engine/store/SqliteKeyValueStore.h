#pragma once

#include "engine/store/FileLock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StagedChanges.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The device store: one SQLite file in WAL mode with a single table kv(key, value). Only one process may
// have the file open; a second one is refused at Open. Everything committed is also held in memory, so
// reads never touch the disk and cannot fail after a successful Open.
class SqliteKeyValueStore : public KeyValueStore {
    struct Token {};

public:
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
    std::string DatabaseError(const char* what) const;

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
    StagedChanges::Committed committed;
    StagedChanges staged;
    std::string lastError;
};

} // namespace engine
