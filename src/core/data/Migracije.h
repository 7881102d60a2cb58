#pragma once

#include <QString>

class Connection;
class Transaction;

// Brings a register made by an older build up to this build's tables, on
// either engine. The step a register has reached is kept by its engine (a
// file's PRAGMA user_version, a server's table orvaks_sema); each step only
// adds (tables, indexes), so every statement over the original tables works
// as before. A register from a newer build is left as it is.
namespace Migracije {

// The step this build brings a file to.
int verzija();
// The file's step.
int verzijaBaze(Connection& c);
// Runs the missing steps, each in a savepoint, and commits. False (nothing
// of the failing step kept) when the file cannot take them, e.g. when it is
// read-only; the program goes on without what they add.
bool PrimeniMigracije(Connection& c, Transaction& t);
// A server's missing steps in the caller's transaction (orvaks-db
// server-upgrade): the first that fails throws, and the caller's rollback
// leaves the register as it was.
void primeniKorake(Connection& c);
// The file's statements of the first `korak` steps, on an empty register
// (the register's description at that step); sets no step number.
void napraviDo(Connection& c, int korak);
// Why the tables of the steps are missing from an opened file (a newer
// build's file, a read-only file, a step that failed), in Serbian.
[[nodiscard]] QString zastoNedostaju(Connection& c);

}  // namespace Migracije
