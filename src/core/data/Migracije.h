#pragma once

#include <QString>

class Connection;
class Transaction;

// Brings a database made by an older build up to this build's tables. The
// step a file has reached is its PRAGMA user_version; each step only adds
// (tables, indexes), so every statement over the original tables works as
// before. A file from a newer build is left as it is.
namespace Migracije {

// The step this build brings a file to.
int verzija();
// The file's step.
int verzijaBaze(Connection& c);
// Runs the missing steps, each in a savepoint, and commits. False (nothing
// of the failing step kept) when the file cannot take them, e.g. when it is
// read-only; the program goes on without what they add.
bool PrimeniMigracije(Connection& c, Transaction& t);
// Why the tables of the steps are missing from an opened file (a newer
// build's file, a read-only file, a step that failed), in Serbian.
[[nodiscard]] QString zastoNedostaju(Connection& c);

}  // namespace Migracije
