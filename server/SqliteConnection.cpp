#include "SqliteConnection.h"

#include "BackendUnavailable.h"

#include <algorithm>
#include <sqlite3.h>
#include <string>

void SqliteConnection::Closer::operator()(sqlite3* handle) const {
    sqlite3_close_v2(handle);
}

void SqliteConnection::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteConnection::ConfigureLibrary() {
    // Refused with SQLITE_MISUSE once the library has started, which leaves the default; harmless.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

SqliteConnection::SqliteConnection(const std::string& path) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(handle);
    if (rc != SQLITE_OK) {
        const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        throw BackendUnavailable("cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(handle, 1);
    // Writers are serialised inside the process; the wait only covers other processes (backups, the CLI).
    sqlite3_busy_timeout(handle, DefaultBusyTimeoutMs);
    // Only takes on a file that holds nothing yet; switching to WAL below writes its first page.
    Exec(("PRAGMA page_size=" + std::to_string(FilePageSize)).c_str());
    Exec("PRAGMA journal_mode=WAL");
    // With WAL, NORMAL never corrupts the file; a power cut may lose the last commits, which clients resend
    // with their next score.
    Exec("PRAGMA synchronous=NORMAL");
    // Readers map the file instead of copying each page into a cache of their own: one copy in the page cache
    // serves every connection.
    Exec(MmapPragma);
}

SqliteConnection::~SqliteConnection() {
    // Statements must be finalised before the handle closes.
    statements.clear();
}

void SqliteConnection::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errmsg(db.get());
        sqlite3_free(error);
        throw BackendUnavailable("sqlite: " + message);
    }
}

SqliteConnection::CheckpointResult SqliteConnection::Checkpoint(CheckpointMode mode) {
    int frames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(
        db.get(), nullptr, mode == CheckpointMode::Restart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
        &frames, &copied);
    // A restart that timed out waiting for readers has still copied what it could.
    if (rc != SQLITE_OK && !(rc == SQLITE_BUSY && frames >= 0)) {
        throw BackendUnavailable(std::string("sqlite checkpoint: ") + sqlite3_errmsg(db.get()));
    }
    CheckpointResult result;
    result.WalFrames = std::max(0, frames);
    result.Left = std::max(0, frames - copied);
    return result;
}

std::string SqliteConnection::FileName() const {
    const char* name = sqlite3_db_filename(db.get(), "main");
    return name != nullptr ? name : "";
}

std::int64_t SqliteConnection::PageSize() {
    auto query = Query("PRAGMA page_size");
    return query.Step() ? query.Int(0) : 0;
}

void SqliteConnection::BusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db.get(), milliseconds);
}

SqliteQuery SqliteConnection::Query(const std::string& sql) {
    auto found = statements.find(sql);
    if (found == statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db.get(), sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            throw BackendUnavailable(std::string("sqlite: ") + sqlite3_errmsg(db.get()));
        }
        found = statements.emplace(sql, std::unique_ptr<sqlite3_stmt, Finalizer>(statement)).first;
    }
    return SqliteQuery(db.get(), found->second.get());
}
