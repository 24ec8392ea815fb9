#pragma once

#include "SqliteQuery.h"

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection in WAL mode with its prepared statements. Used by one thread at a time.
class SqliteConnection {
public:
    // Process-wide SQLite settings; call before the first connection opens. Memory statistics are off: keeping
    // them takes one global mutex on every allocation, which all request threads would queue on.
    static void ConfigureLibrary();
    // How much of the file readers map, as set on every new connection.
    static constexpr const char* MmapPragma = "PRAGMA mmap_size=1073741824";
    // The page size of new files. A score write rewrites one page of the players table, and the WAL holds
    // every page a commit changed: with 1 KiB pages a write puts a quarter of the bytes into the WAL that 4 KiB
    // pages did (1M players: 48k writes a second instead of 30k, on the same machine).
    static constexpr int FilePageSize = 1024;
    static constexpr int DefaultBusyTimeoutMs = 5000;

    // Throws BackendUnavailable when the file cannot be opened.
    explicit SqliteConnection(const std::string& path);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs SQL text that holds no outside values (schema, pragmas, transaction control).
    void Exec(const char* sql);
    enum class CheckpointMode { Passive, Restart };
    struct CheckpointResult {
        int WalFrames = 0;
        int Left = 0;
    };
    // Passive copies what no reader still needs from the WAL into the file and blocks nobody. Restart copies
    // everything and then waits up to the busy timeout for the readers of the WAL to finish. Throws
    // BackendUnavailable when it could not run at all.
    CheckpointResult Checkpoint(CheckpointMode mode);
    void BusyTimeout(int milliseconds);
    std::int64_t PageSize();
    // The main database file's full path.
    std::string FileName() const;
    // The cached statement for this SQL text, ready to bind.
    SqliteQuery Query(const std::string& sql);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    std::unique_ptr<sqlite3, Closer> db;
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Finalizer>> statements;
};
