#pragma once

#include <QString>

#include "core/data/DatabaseError.h"

// SQLite's result codes in the terms both engines share.
namespace SqliteErrors {

DatabaseError::Kind kindOf(int code);
// SQLite's failure as the user reads it: for the common ones (not a
// database, damaged, locked, read-only, disk full, no access) a Serbian
// sentence, then CR LF and SQLite's own text; otherwise SQLite's text.
DatabaseError fromCode(int code, const QString& sqliteText);
// What a file opened read-only says when a write is asked of it.
DatabaseError readOnly();

}  // namespace SqliteErrors
