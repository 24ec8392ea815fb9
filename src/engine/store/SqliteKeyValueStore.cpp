/*
 * Keeps a string map in a SQLite file and a full copy of it in memory, so that reads are answered
 * from that copy with the staged changes laid over it. Open takes a lock file, checks and prepares
 * the database and loads the committed entries; a store that fails on the way is not handed out.
 * Writes gather in the staged set until Flush writes them, with any backup that is due or asked
 * for, in one transaction. The memory copy and the backup times move on only after the commit has
 * succeeded.
 */
#include "engine/store/SqliteKeyValueStore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

// Only external tools (a sqlite3 shell, a backup) can hold the database while we hold the lock file, so a
// short wait is enough; a flush that still finds it busy fails and is retried by the next one.
constexpr int BusyTimeoutMs = 1000;

// Codes that say the file is sound but this place cannot take writes, as opposed to a file that is not ours.
bool IsWriteProblem(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778
    // & 0xff is 10, SQLITE_IOERR. Without the mask such codes would fall through to the default.
    switch (code & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return true;
    default:
        return false;
    }
}

std::string WriteReason(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "the file or its folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program holds the file";
    case SQLITE_IOERR:
        return "the disk reported an error";
    default:
        return sqlite3_errstr(code);
    }
}

// The same for a failing system call, such as making the lock file beside the store.
std::string WriteReasonOfErrno(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
    case EACCES:
    case EPERM:
        return "the file or its folder is read-only";
    default:
        return std::strerror(err);
    }
}

// Returns a long-lived statement to its unused state however the scope is left. Clearing matters
// as much as resetting: text is bound without a copy, so a binding left behind would point at a
// string that may be gone.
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

// Unlike sqlite3_close, this form does not refuse while statements are open; it puts the real
// close off until the last is finalised.
void SqliteKeyValueStore::DatabaseCloser::operator()(sqlite3* database) const {
    sqlite3_close_v2(database);
}

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Only stores the path. Open then takes the lock and runs Initialise, and gives the object out
// when both succeed.
SqliteKeyValueStore::SqliteKeyValueStore(Token, std::string path) : path(std::move(path)) {}

// Does not flush: changes still staged at this point are dropped.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    // Statements must be finalised before the connection closes; the members would go in the wrong order.
    begin.reset();
    commit.reset();
    rollback.reset();
    upsert.reset();
    remove.reset();
    clear.reset();
    copyToBackup.reset();
    pruneBackups.reset();
    // The lock member goes after this body has run, so the connection is closed while the lock is
    // still held.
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
    // A bare file name has no parent, and asking to create an empty path would be an error. For
    // "a/b/save" both a and b are made if missing.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot write the save file " + path + " here: " + WriteReasonOfErrno(ec.value()) +
                    " (cannot create its folder: " + ec.message() + ")";
            return nullptr;
        }
    }
    // With an error code passed in, a file that does not exist yet gives false rather than an
    // exception. Checking here also avoids leaving a lock file beside a folder.
    if (std::filesystem::is_directory(file, ec)) {
        error = "the save file " + path + " is a folder";
        return nullptr;
    }

    auto store = std::make_unique<SqliteKeyValueStore>(Token{}, path);
    FileLock::Result lockResult;
    std::string lockError;
    // The store owns the lock from here on, so each early return below releases it together with
    // the store.
    store->lock = FileLock::TryAcquire(path + ".lock", lockResult, lockError);
    if (lockResult == FileLock::Result::Busy) {
        error = "the save file " + path + " is in use by another Deepdig process";
        return nullptr;
    }
    if (!store->lock) {
        // TryAcquire leaves the number of the failing call in errno; a call placed between the two
        // could overwrite it and change the reason given.
        error = "cannot write the save file " + path + " here: " + WriteReasonOfErrno(errno) + " (" + lockError + ")";
        return nullptr;
    }
    if (!store->Initialise(error)) {
        return nullptr;
    }
    return store;
}

// The order matters: open, check by reading only, switch the journal, create the tables, prepare
// the statements that name them, then load. Each step relies on the one before it.
bool SqliteKeyValueStore::Initialise(std::string& error) {
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails, so it is owned before the
    // result is looked at; it also holds the error text.
    db.reset(handle);
    if (rc != SQLITE_OK) {
        const std::string detail = handle ? std::string(sqlite3_errmsg(handle)) : std::string(sqlite3_errstr(rc));
        error = IsWriteProblem(rc)
                    ? "cannot write the save file " + path + " here: " + WriteReason(rc) + " (" + detail + ")"
                    : "cannot open the save file " + path + ": " + detail;
        return false;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // SQLite may open a write-protected file for reading although writing was asked for, and still
    // report success.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        error = "cannot write the save file " + path + " here: " + WriteReason(SQLITE_READONLY);
        return false;
    }

    // Read before anything that could write, so that a file which is not ours is refused untouched.
    std::string detail;
    int failure = SQLITE_OK;
    // Opening reads little or nothing of the file, so this first query is what exposes one that is
    // not a database.
    bool readable = Execute("SELECT count(*) FROM sqlite_master", detail);
    if (!readable) {
        // Taken at once, since a later call on the connection replaces the code.
        failure = sqlite3_extended_errcode(db.get());
    }
    if (readable) {
        Statement check;
        readable = Prepare("PRAGMA quick_check", check, detail);
        if (readable) {
            rc = sqlite3_step(check.get());
            if (rc != SQLITE_ROW) {
                readable = false;
                failure = sqlite3_extended_errcode(db.get());
                detail = DatabaseError("checking");
            } else {
                // The check gives a single row "ok" for a sound file and otherwise describes the
                // damage. In that case `failure` stays SQLITE_OK, which is no write problem, so
                // the file itself gets the blame below.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                if (!text || std::string(text) != "ok") {
                    readable = false;
                    detail = text ? text : "damaged";
                }
            }
        }
    }
    if (!readable && IsWriteProblem(failure)) {
        // A sound store on a full disk or in a read-only folder cannot even be read in WAL mode; that is
        // the place's fault, not the file's, and the player must hear which.
        error = "cannot write the save file " + path + " here: " + WriteReason(failure) + " (" + detail + ")";
        return false;
    }
    if (!readable) {
        error = "the save file " + path + " is not a readable Deepdig store (" + detail + "); it was left as it is";
        return false;
    }

    Statement journal;
    // The check statement was finalised at the end of its block; a read still open would stop the
    // switch to WAL.
    if (!Prepare("PRAGMA journal_mode=WAL", journal, error)) {
        return false;
    }
    rc = sqlite3_step(journal.get());
    const auto* mode =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0)) : nullptr;
    if (!mode || std::string(mode) != "wal") {
        error = "cannot write the save file " + path + " here: " + WriteReason(sqlite3_extended_errcode(db.get())) +
                " (" + DatabaseError("setting up write-ahead logging") + ")";
        return false;
    }
    journal.reset();
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);
    // In WAL mode FULL syncs the log at each commit, which is what lets a finished flush survive a
    // power cut. A backup is stored as one row per entry, with its id, time and kind repeated on
    // each.
    if (!Execute("PRAGMA synchronous=FULL", error) ||
        !Execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", error) ||
        !Execute("CREATE TABLE IF NOT EXISTS backups(id INTEGER NOT NULL, made INTEGER NOT NULL, kind TEXT NOT NULL, "
                 "key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(id, key))",
                 error)) {
        const int code = sqlite3_extended_errcode(db.get());
        error = IsWriteProblem(code)
                    ? "cannot write the save file " + path + " here: " + WriteReason(code) + " (" + error + ")"
                    : "cannot set up the save file " + path + ": " + error;
        return false;
    }
    // Preparing compiles against the schema, so the tables must exist by now, and a table of the
    // same name with other columns is found out here rather than at the first flush.
    if (!Prepare("BEGIN IMMEDIATE", begin, error) || !Prepare("COMMIT", commit, error) ||
        !Prepare("ROLLBACK", rollback, error) ||
        !Prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 upsert, error) ||
        !Prepare("DELETE FROM kv WHERE key = ?1", remove, error) || !Prepare("DELETE FROM kv", clear, error) ||
        !Prepare("INSERT INTO backups(id, made, kind, key, value) SELECT ?1, ?2, ?3, key, value FROM kv", copyToBackup,
                 error) ||
        !Prepare("DELETE FROM backups WHERE kind = ?1 AND id NOT IN "
                 "(SELECT DISTINCT id FROM backups WHERE kind = ?1 ORDER BY id DESC LIMIT ?2)",
                 pruneBackups, error)) {
        error = "the save file " + path + " is not a Deepdig store (" + error + "); it was left as it is";
        return false;
    }
    if (!LoadCommitted(error)) {
        error = "cannot read the save file " + path + ": " + error;
        return false;
    }
    LoadRollingTimes();
    return true;
}

// Carries the backup spacing over a restart. A failure is ignored on purpose: with no times known,
// the next flush that has changes simply finds a backup due.
void SqliteKeyValueStore::LoadRollingTimes() {
    Statement newest;
    std::string ignored;
    if (!Prepare("SELECT kind, max(made) FROM backups WHERE kind IN ('recent', 'hourly') GROUP BY kind", newest,
                 ignored)) {
        return;
    }
    while (sqlite3_step(newest.get()) == SQLITE_ROW) {
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(newest.get(), 0));
        const std::int64_t made = sqlite3_column_int64(newest.get(), 1);
        if (kind && std::string(kind) == "hourly") {
            lastHourly = made;
        }
        // An hourly copy counts as a recent one too, so this takes the later of both kinds: recent
        // 500 and hourly 700 give lastRecent 700 and lastHourly 700.
        lastRecent = lastRecent ? std::max(*lastRecent, made) : made;
    }
}

bool SqliteKeyValueStore::Execute(const char* sql, std::string& error) {
    Statement statement;
    if (!Prepare(sql, statement, error)) {
        return false;
    }
    int rc;
    // Rows are stepped over and discarded; a query is run here only to learn whether it works.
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
    // SQL that holds no statement gives SQLITE_OK with a null handle, so both are tested.
    if (rc != SQLITE_OK || !handle) {
        error = DatabaseError(sql);
        return false;
    }
    return true;
}

// Reads the whole table once; later lookups use this map and do not query the table again.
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
        // A null pointer means either an SQL NULL or that memory ran out while converting; only
        // the second stops the load, and the first is read as an empty key.
        if (!key && sqlite3_errcode(db.get()) == SQLITE_NOMEM) {
            error = DatabaseError("reading");
            return false;
        }
        // Built from the byte count, so text with a zero byte inside keeps its full length.
        committed[std::string(key ? key : "", static_cast<std::size_t>(keySize))] =
            std::string(value ? value : "", static_cast<std::size_t>(valueSize));
    }
    if (rc != SQLITE_DONE) {
        error = DatabaseError("reading");
        return false;
    }
    return true;
}

// The message belongs to the connection's latest call, so this has to run before anything else
// uses the connection.
std::string SqliteKeyValueStore::DatabaseError(const char* what) const {
    return std::string(what) + ": " + sqlite3_errmsg(db.get());
}

std::string SqliteKeyValueStore::WriteError(const char* what) const {
    const int code = sqlite3_extended_errcode(db.get());
    return "cannot write the save file " + path + " here: " + WriteReason(code) + " (" + DatabaseError(what) + ")";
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

// Touches memory only; the database sees the value at the next successful Flush.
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
    // A request to set the entries aside is reason enough to flush, even with nothing staged.
    if (staged.Empty() && asideKind.empty()) {
        return true;
    }
    if (!WriteStaged()) {
        // Leave no transaction open, so that the next flush starts clean.
        if (sqlite3_get_autocommit(db.get()) == 0) {
            // On some errors, such as a full disk, SQLite may roll back by itself, and another
            // ROLLBACK would fail; hence the autocommit test. The staged changes and asideKind are
            // kept, so the next flush tries both again.
            sqlite3_step(rollback.get());
            sqlite3_reset(rollback.get());
        }
        return false;
    }
    // Comes after the commit, so that memory never claims an entry the file does not have.
    staged.ApplyTo(committed);
    lastError.clear();
    asideKind.clear();
    // The times move only now, so a backup that was rolled back remains due.
    if (pendingRolling) {
        const auto& [kind, made] = *pendingRolling;
        lastRecent = made;
        if (kind == "hourly") {
            lastHourly = made;
        }
        pendingRolling.reset();
    }
    return true;
}

// Runs in a fixed order: begin, set aside, clear, changes, rolling backup, commit. With a = 1
// committed and a = 2 staged, the copy set aside holds 1 and a rolling one holds 2. On false,
// lastError is set and the transaction may still be open; Flush ends it.
bool SqliteKeyValueStore::WriteStaged() {
    auto run = [this](sqlite3_stmt* statement, const char* what) {
        StatementReset reset(statement);
        int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) {
            lastError = WriteError(what);
            return false;
        }
        return true;
    };
    // Drops what a failed flush may have left, which would otherwise be taken for a backup made by
    // this one.
    pendingRolling.reset();
    // BEGIN IMMEDIATE takes the write lock up front, so a busy database shows up here, before any
    // work is done.
    if (!run(begin.get(), "begin")) {
        return false;
    }
    const std::int64_t now = policy.Now ? policy.Now() : 0;
    if (!asideKind.empty() && !WriteBackup(asideKind, now, policy.KeepAside)) {
        return false;
    }
    // Must come before the changes: those staged after a DeleteAll would otherwise be wiped along
    // with the old entries.
    if (staged.ClearsAll() && !run(clear.get(), "clear")) {
        return false;
    }
    for (const auto& [key, value] : staged.Changes()) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        // A change without a value is a deletion and binds only the key. SQLITE_STATIC means
        // SQLite keeps the pointers, so the staged strings must stay unchanged until the statement
        // has run and been reset.
        if (sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
            (value && sqlite3_bind_text64(statement, 2, value->data(), value->size(), SQLITE_STATIC, SQLITE_UTF8) !=
                          SQLITE_OK)) {
            lastError = WriteError("bind");
            // Cleaned up by hand, because the guard inside `run` is not reached on this path.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return false;
        }
        if (!run(statement, value ? "set" : "delete")) {
            return false;
        }
    }
    // A flush made only to set entries aside gets no rolling copy, as the entries have not
    // changed.
    if (policy.Rolling && !staged.Empty()) {
        const std::string kind = DueRollingBackup(now);
        if (!kind.empty()) {
            if (!WriteBackup(kind, now, kind == "hourly" ? policy.KeepHourly : policy.KeepRecent)) {
                return false;
            }
            pendingRolling.emplace(kind, now);
        }
    }
    return run(commit.get(), "commit");
}

// Names at most one kind per flush. Hourly is asked first because it also satisfies recent. With
// spacings of 3600 and 300 and both last made at 10000, a flush at 10400 gives "recent" and one at
// 13600 gives "hourly".
std::string SqliteKeyValueStore::DueRollingBackup(std::int64_t now) const {
    // A clock set back makes a backup due at once rather than none for as long as it was set back.
    auto due = [now](const std::optional<std::int64_t>& last, std::int64_t spacing) {
        return !last || now < *last || now - *last >= spacing;
    };
    if (due(lastHourly, policy.HourlySpacingSeconds)) {
        return "hourly";
    }
    if (due(lastRecent, policy.RecentSpacingSeconds)) {
        return "recent";
    }
    return {};
}

// Runs inside the transaction WriteStaged opened, so the copy and the pruning stand or fall with
// the flush. When kv has no entries the copy adds no rows, and no backup appears.
bool SqliteKeyValueStore::WriteBackup(const std::string& kind, std::int64_t made, std::size_t keep) {
    Statement nextId;
    std::string error;
    // An empty table gives 0 + 1 = 1; with 7 as the highest id the next is 8. The write lock is
    // already held, so no other connection can take the same number.
    if (!Prepare("SELECT coalesce(max(id), 0) + 1 FROM backups", nextId, error) ||
        sqlite3_step(nextId.get()) != SQLITE_ROW) {
        lastError = WriteError("numbering a backup");
        return false;
    }
    const std::int64_t id = sqlite3_column_int64(nextId.get(), 0);
    {
        StatementReset reset(copyToBackup.get());
        sqlite3_bind_int64(copyToBackup.get(), 1, id);
        sqlite3_bind_int64(copyToBackup.get(), 2, made);
        sqlite3_bind_text64(copyToBackup.get(), 3, kind.data(), kind.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(copyToBackup.get()) != SQLITE_DONE) {
            lastError = WriteError("backup");
            return false;
        }
    }
    // Counts ids, not rows, and only within this kind: keeping 2 of ids 3, 5 and 9 deletes the
    // rows of 3, and other kinds are untouched.
    StatementReset reset(pruneBackups.get());
    sqlite3_bind_text64(pruneBackups.get(), 1, kind.data(), kind.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(pruneBackups.get(), 2, static_cast<sqlite3_int64>(keep));
    if (sqlite3_step(pruneBackups.get()) != SQLITE_DONE) {
        lastError = WriteError("pruning the backups");
        return false;
    }
    return true;
}

std::vector<StoreBackup> SqliteKeyValueStore::Backups() const {
    std::vector<StoreBackup> list;
    sqlite3_stmt* handle = nullptr;
    // Prepare is not const, so the const readers prepare their own statement. Rows of one id share
    // their time and kind, so grouping by id alone is enough. A failure gives an empty list, the
    // same as having no backups.
    if (sqlite3_prepare_v2(db.get(), "SELECT id, made, kind, count(*) FROM backups GROUP BY id ORDER BY id DESC", -1,
                           &handle, nullptr) != SQLITE_OK) {
        sqlite3_finalize(handle);
        return list;
    }
    Statement statement(handle);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        StoreBackup backup;
        backup.Id = sqlite3_column_int64(statement.get(), 0);
        backup.MadeAt = sqlite3_column_int64(statement.get(), 1);
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 2));
        backup.Kind = kind ? kind : "";
        backup.Entries = static_cast<std::size_t>(sqlite3_column_int64(statement.get(), 3));
        list.push_back(std::move(backup));
    }
    return list;
}

// Reads from the database rather than memory, so it sees committed backups but not one merely
// requested through KeepCommittedAside.
std::optional<std::map<std::string, std::string>> SqliteKeyValueStore::BackupEntries(std::int64_t id) const {
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM backups WHERE id = ?1", -1, &handle, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(handle);
        return std::nullopt;
    }
    Statement statement(handle);
    sqlite3_bind_int64(statement.get(), 1, id);
    std::map<std::string, std::string> entries;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        const int keySize = sqlite3_column_bytes(statement.get(), 0);
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
        const int valueSize = sqlite3_column_bytes(statement.get(), 1);
        entries[std::string(key ? key : "", static_cast<std::size_t>(keySize))] =
            std::string(value ? value : "", static_cast<std::size_t>(valueSize));
    }
    // A read that breaks off is thrown away rather than returned in part, and an id without rows
    // counts as no such backup.
    if (rc != SQLITE_DONE || entries.empty()) {
        return std::nullopt;
    }
    return entries;
}

bool SqliteKeyValueStore::KeepCommittedAside(const std::string& kind) {
    // Pruning works by kind, so a copy under a rolling name would be counted and deleted with the
    // rolling ones.
    if (kind.empty() || kind == "recent" || kind == "hourly") {
        return false;
    }
    // Only one request is held: a second call before the flush replaces the first.
    asideKind = kind;
    return true;
}

// Applies from the next flush; the times of the last backups are kept, so new spacings are
// measured from them.
void SqliteKeyValueStore::SetBackupPolicy(BackupPolicy newPolicy) {
    policy = std::move(newPolicy);
}

} // namespace engine
