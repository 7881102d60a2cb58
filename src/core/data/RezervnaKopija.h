#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Backup copies of the database file in the backup folder, and putting one
// back in place of the database.
class Connection;

namespace RezervnaKopija {

// "baza-yyyymmdd-hhnnss.db"
QString nazivKopije(const QDateTime& when);

// Copies the database into the folder (created when missing) and prunes the
// folder to the newest `keep` copies (at least one). The copy is made through
// SQLite, so it is a consistent, whole register whatever the journal mode;
// a second copy within a second gets a name of its own. Returns the copy's
// path, or the empty text when there is no database file or the folder
// cannot be made. Throws an Error, copying and pruning nothing, when the
// folder's name is taken by a file, the database is no sound register of
// this program, or the copy fails (no partial copy is left behind).
// A server's register is copied the same way into a register file of its
// own (a consistent snapshot of every table, KopijaRegistra), so any copy
// opens, restores and copies back alike; `lozinka` is asked when the server
// wants a password.
// `sacuvaj`, when given, is a file the pruning never deletes (the copy a
// restore is about to put back).
QString napravi(const QString& databasePath, const QString& folder, int keep,
                const QDateTime& now = QDateTime::currentDateTime(),
                const std::function<std::optional<QString>(const QString&)>& lozinka = {},
                const QString& sacuvaj = {});

// Deletes the oldest "baza-*.db" files (by name, case-insensitive) until
// `keep` remain, never `sacuvaj`; stops at the first file that cannot be
// deleted.
void obrisiVisak(const QString& folder, int keep, const QString& sacuvaj = {});

// Replacing the database with a chosen copy, in two steps. pripremiObnovu
// copies the chosen file (through SQLite, a WAL file whole) beside the
// database under a new name of its own and checks that it is a sound
// register of this program (DatotekaBaze::zastoNijeRegistar);
// zavrsiObnovu renames it over the database. Any failure leaves the
// database as it was and throws an Error with the reason; the chosen file
// is only read. The database file itself is refused as a source. Staging
// first also keeps the chosen copy safe from the backup copy and pruning
// that run between the two steps.
QString pripremiObnovu(const QString& source, const QString& databasePath);
void zavrsiObnovu(const QString& staged, const QString& databasePath);
// A server's register is replaced by a staged copy's rows instead, in one
// transaction on the server (KopijaRegistra with zameni): every counter
// sees the old register or the restored one.
void zavrsiObnovuNaServeru(const QString& staged, Connection& server);
void obnovi(const QString& source, const QString& databasePath);

}  // namespace RezervnaKopija
