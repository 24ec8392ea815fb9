#include "engine/store/SqliteKeyValueStore.h"

#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

// Only external tools (a sqlite3 shell, a backup) can hold the database while we hold the lock file, so a
// short wait is enough; a flush that still finds it busy fails and is retried by the next one.
constexpr int BusyTimeoutMs = 1000;

class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* statement;
};

} // namespace

void SqliteKeyValueStore::DatabaseCloser::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(Token, std::string path) : path(std::move(path)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // Statements must be finalised before the connection closes; the members would go in the wrong order.
    begin.reset();
    commit.reset();
    rollback.reset();
    upsert.reset();
    remove.reset();
    clear.reset();
    db.reset();
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "no save file was given";
        return nullptr;
    }
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot create the folder of the save file " + path + ": " + ec.message();
            return nullptr;
        }
    }
    if (std::filesystem::is_directory(file, ec)) {
        error = "the save file " + path + " is a folder";
        return nullptr;
    }

    auto store = std::make_unique<SqliteKeyValueStore>(Token{}, path);
    FileLock::Result lockResult;
    std::string lockError;
    store->lock = FileLock::TryAcquire(path + ".lock", lockResult, lockError);
    if (lockResult == FileLock::Result::Busy) {
        error = "the save file " + path + " is in use by another Deepdig process";
        return nullptr;
    }
    if (!store->lock) {
        error = "cannot open the save file " + path + ": " + lockError;
        return nullptr;
    }
    if (!store->Initialise(error)) {
        return nullptr;
    }
    return store;
}

bool SqliteKeyValueStore::Initialise(std::string& error) {
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(handle);
    if (rc != SQLITE_OK) {
        error = "cannot open the save file " + path + ": " +
                (handle ? std::string(sqlite3_errmsg(handle)) : std::string(sqlite3_errstr(rc)));
        return false;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        error = "the save file " + path + " cannot be written";
        return false;
    }

    // Read before anything that could write, so that a file which is not ours is refused untouched.
    std::string detail;
    bool readable = Execute("SELECT count(*) FROM sqlite_master", detail);
    if (readable) {
        Statement check;
        readable = Prepare("PRAGMA quick_check", check, detail);
        if (readable) {
            rc = sqlite3_step(check.get());
            if (rc != SQLITE_ROW) {
                readable = false;
                detail = DatabaseError("checking");
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                if (!text || std::string(text) != "ok") {
                    readable = false;
                    detail = text ? text : "damaged";
                }
            }
        }
    }
    if (!readable) {
        error = "the save file " + path + " is not a readable Deepdig store (" + detail + "); it was left as it is";
        return false;
    }

    Statement journal;
    if (!Prepare("PRAGMA journal_mode=WAL", journal, error)) {
        return false;
    }
    rc = sqlite3_step(journal.get());
    const auto* mode =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0)) : nullptr;
    if (!mode || std::string(mode) != "wal") {
        error = "the save file " + path + " cannot use write-ahead logging: " + DatabaseError("setting up");
        return false;
    }
    journal.reset();
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);
    if (!Execute("PRAGMA synchronous=FULL", error) ||
        !Execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", error)) {
        error = "cannot set up the save file " + path + ": " + error;
        return false;
    }
    if (!Prepare("BEGIN IMMEDIATE", begin, error) || !Prepare("COMMIT", commit, error) ||
        !Prepare("ROLLBACK", rollback, error) ||
        !Prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 upsert, error) ||
        !Prepare("DELETE FROM kv WHERE key = ?1", remove, error) || !Prepare("DELETE FROM kv", clear, error)) {
        error = "the save file " + path + " is not a Deepdig store (" + error + "); it was left as it is";
        return false;
    }
    if (!LoadCommitted(error)) {
        error = "cannot read the save file " + path + ": " + error;
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::Execute(const char* sql, std::string& error) {
    Statement statement;
    if (!Prepare(sql, statement, error)) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        error = DatabaseError(sql);
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::Prepare(const char* sql, Statement& statement, std::string& error) {
    sqlite3_stmt* handle = nullptr;
    int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &handle, nullptr);
    statement.reset(handle);
    if (rc != SQLITE_OK || !handle) {
        error = DatabaseError(sql);
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::LoadCommitted(std::string& error) {
    Statement all;
    if (!Prepare("SELECT key, value FROM kv", all, error)) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        // column_text before column_bytes, so that the byte count is that of the text form.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
        int keySize = sqlite3_column_bytes(all.get(), 0);
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 1));
        int valueSize = sqlite3_column_bytes(all.get(), 1);
        if (!key && sqlite3_errcode(db.get()) == SQLITE_NOMEM) {
            error = DatabaseError("reading");
            return false;
        }
        committed[std::string(key ? key : "", static_cast<std::size_t>(keySize))] =
            std::string(value ? value : "", static_cast<std::size_t>(valueSize));
    }
    if (rc != SQLITE_DONE) {
        error = DatabaseError("reading");
        return false;
    }
    return true;
}

std::string SqliteKeyValueStore::DatabaseError(const char* what) const {
    return std::string(what) + ": " + sqlite3_errmsg(db.get());
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const {
    return staged.Has(key, committed);
}

std::optional<std::string> SqliteKeyValueStore::GetString(const std::string& key) const {
    return staged.Get(key, committed);
}

std::vector<std::string> SqliteKeyValueStore::Keys() const {
    return staged.Keys(committed);
}

void SqliteKeyValueStore::SetString(const std::string& key, std::string value) {
    staged.Set(key, std::move(value));
}

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    staged.Delete(key);
}

void SqliteKeyValueStore::DeleteAll() {
    staged.ClearAll();
}

bool SqliteKeyValueStore::Flush() {
    if (staged.Empty()) {
        return true;
    }
    if (!WriteStaged()) {
        // Leave no transaction open, so that the next flush starts clean.
        if (sqlite3_get_autocommit(db.get()) == 0) {
            sqlite3_step(rollback.get());
            sqlite3_reset(rollback.get());
        }
        return false;
    }
    staged.ApplyTo(committed);
    lastError.clear();
    return true;
}

bool SqliteKeyValueStore::WriteStaged() {
    auto run = [this](sqlite3_stmt* statement, const char* what) {
        StatementReset reset(statement);
        int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) {
            lastError = "cannot write the save file " + path + " (" + DatabaseError(what) + ")";
            return false;
        }
        return true;
    };
    if (!run(begin.get(), "begin")) {
        return false;
    }
    if (staged.ClearsAll() && !run(clear.get(), "clear")) {
        return false;
    }
    for (const auto& [key, value] : staged.Changes()) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        if (sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
            (value && sqlite3_bind_text64(statement, 2, value->data(), value->size(), SQLITE_STATIC, SQLITE_UTF8) !=
                          SQLITE_OK)) {
            lastError = "cannot write the save file " + path + " (" + DatabaseError("bind") + ")";
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return false;
        }
        if (!run(statement, value ? "set" : "delete")) {
            return false;
        }
    }
    return run(commit.get(), "commit");
}

} // namespace engine
