#pragma once

class SqliteConnection;

// BEGIN IMMEDIATE on construction; rolls back unless Commit() ran, so a failed write leaves no trace.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    ~SqliteTransaction();

    void Commit();

private:
    SqliteConnection& connection;
    bool open = true;
};
