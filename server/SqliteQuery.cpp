/*
 * Binds values to a borrowed prepared statement, steps it and reads columns from the row it stands
 * on. Parameters are bound first; each Step that returns true then gives Text, View, Int and
 * IsNull a row to read. A failed bind or step becomes a BackendUnavailable with the connection's
 * error message.
 */
#include "SqliteQuery.h"

#include "BackendUnavailable.h"

#include <sqlite3.h>

SqliteQuery::SqliteQuery(sqlite3* db, sqlite3_stmt* statement) : db(db), statement(statement) {}

SqliteQuery::~SqliteQuery() {
    sqlite3_reset(statement);
    // A reset keeps the bound values, so without this the next use of the cached statement would
    // start with them.
    sqlite3_clear_bindings(statement);
}

void SqliteQuery::Check(int rc) const {
    if (rc != SQLITE_OK) {
        throw BackendUnavailable(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
}

SqliteQuery& SqliteQuery::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer need not outlive
    // this call.
    Check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement, index, value));
    return *this;
}

bool SqliteQuery::Step() {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw BackendUnavailable(std::string("sqlite: ") + sqlite3_errmsg(db));
}

void SqliteQuery::Run() {
    while (Step()) {
    }
}

std::string SqliteQuery::Text(int column) const {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) {
        return {};
    }
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its byte count.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::string_view SqliteQuery::View(int column) const {
    const auto* text = sqlite3_column_text(statement, column);
    if (text == nullptr) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::int64_t SqliteQuery::Int(int column) const {
    return sqlite3_column_int64(statement, column);
}

bool SqliteQuery::IsNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}
