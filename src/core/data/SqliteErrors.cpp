/*
 * Maps SQLite result codes to the shared error kinds and builds DatabaseErrors that carry the
 * message, the kind and the numeric code as text.
 */
#include "core/data/SqliteErrors.h"

#include <sqlite3.h>

namespace SqliteErrors {

DatabaseError::Kind kindOf(int code) {
    using K = DatabaseError::Kind;
    // Masking down to the primary code lets an extended code, which the engine turns on, fall into
    // the same case as its primary code, such as Io.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return K::NotADatabase;
        case SQLITE_CORRUPT:
            return K::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return K::Busy;
        case SQLITE_READONLY:
            return K::ReadOnly;
        case SQLITE_FULL:
            return K::Full;
        case SQLITE_IOERR:
            return K::Io;
        case SQLITE_CANTOPEN:
            return K::CantOpen;
        case SQLITE_PERM:
            return K::NoAccess;
        case SQLITE_INTERRUPT:
            return K::Interrupted;
        case SQLITE_CONSTRAINT:
            return K::Constraint;
        case SQLITE_MISUSE:
        case SQLITE_RANGE:
        case SQLITE_MISMATCH:
            return K::Misuse;
        default:
            return K::Other;
    }
}

DatabaseError fromCode(int code, const QString& sqliteText) {
    const DatabaseError::Kind kind = kindOf(code);
    const QString lead = DatabaseError::sentence(kind);
    // A kind that has no sentence shows only SQLite's own text.
    return DatabaseError(lead.isEmpty() ? sqliteText : lead + QStringLiteral("\r\n") + sqliteText,
                         kind, {}, QString::number(code));
}

DatabaseError readOnly() {
    // The text is built from the code alone, so no open connection is needed.
    return fromCode(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)));
}

}  // namespace SqliteErrors
