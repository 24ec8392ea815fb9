#include "SqliteTransaction.h"

#include "SqliteConnection.h"

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection(connection) {
    connection.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (open) {
        try {
            connection.Exec("ROLLBACK");
        } catch (...) {
            // SQLite already rolled back on its own (e.g. after an I/O error); nothing is left to undo.
        }
    }
}

void SqliteTransaction::Commit() {
    connection.Exec("COMMIT");
    open = false;
}
