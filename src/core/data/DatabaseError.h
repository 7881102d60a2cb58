#pragma once

#include "core/common/Error.h"

// A failed SQLite call, with SQLite's own message and result code.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& message, int code) : Error(message), code_(code) {}
    DatabaseError(const QString& message, int code, const QString& detail)
        : Error(message, detail), code_(code) {}

    // SQLite's failure as the user reads it: for the common ones (not a
    // database, damaged, locked, read-only, disk full, no access) a Serbian
    // sentence, then CR LF and SQLite's own text; otherwise SQLite's text.
    static DatabaseError fromSqlite(int code, const QString& sqliteText);
    // The Serbian sentence for a result code; empty for the rest.
    static QString sentence(int code);

    int code() const { return code_; }

private:
    int code_;
};

// The answer to a COMMIT was lost with its connection: what the command
// wrote may be in the register or not. A command that can look it up does,
// on a new connection, and tells which.
class CommitUnknown : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};
