#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One use of a cached prepared statement. Values are only ever bound, never spliced into SQL text.
// The destructor resets the statement, so a finished read never holds a WAL snapshot open.
class SqliteQuery {
public:
    SqliteQuery(sqlite3* db, sqlite3_stmt* statement);
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;
    ~SqliteQuery();

    SqliteQuery& Bind(int index, std::string_view text);
    SqliteQuery& Bind(int index, std::int64_t value);

    // True while a row is available; throws BackendUnavailable on an error.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::string Text(int column) const;
    // The column's text without a copy, valid until the next Step.
    std::string_view View(int column) const;
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    void Check(int rc) const;

    sqlite3* db;
    sqlite3_stmt* statement;
};
