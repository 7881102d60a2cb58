#pragma once

#include <QString>
#include <QStringList>

#include "core/data/DatotekaBaze.h"
#include "core/data/UlogeRegistra.h"

class Connection;
class Transaction;

// Opening a register, the one way the program, orvaks-db, the tests and the
// benchmarks do it: a file is checked (DatotekaBaze::proveri), opened, and
// a sound register gets its indexes and the steps of Migracije; a file that
// is no sound register is opened and left as it is. A server likewise, its
// tables asked of the server.
namespace Registar {

struct Stanje {
    DatotekaBaze::Stanje datoteka;
    // The returned cheques' table is there; when not, why.
    bool vraceni = false;
    QString bezVracenih;

    bool upotrebljiv() const {
        return datoteka.vrsta == DatotekaBaze::Stanje::Vrsta::Ispravna ||
               datoteka.vrsta == DatotekaBaze::Stanje::Vrsta::SamoZaCitanje;
    }
};

// path: the register's file or server address. A file gets the steps of
// Migracije; a server is checked for this program's tables and for a schema
// step this build works on (zastoNeRadi), and nothing is made on it here:
// that is orvaks-db's, as the register's owner. Throws an Error when there is
// no such file or the register cannot be reached at all. `verzijaPrograma`:
// the schema step of the build opening it.
[[nodiscard]] Stanje otvori(Connection& c, Transaction& t, const QString& path,
                            int verzijaPrograma = -1);

// The same for a command that only reads (an export, a check): opened for
// reading, the register is read as it is, an older file without this
// build's indexes and steps too; nothing of it changes.
[[nodiscard]] Stanje otvoriZaCitanje(Connection& c, Transaction& t, const QString& path);

// Makes the register's tables, indexes and steps on an empty server
// database (orvaks-db server-init); refuses one that holds any of them.
void pripremiServer(Connection& c, Transaction& t, const QString& address);

// The register's roles on its server (UlogeRegistra::Nazivi), as its
// database and schema name them.
UlogeRegistra::Nazivi uloge(Connection& c);
// Makes the register's three roles where they are not yet, hands its tables
// to the owner role and gives the other two what they do (server-init, and
// again by server-upgrade). The user running it becomes a member of the owner
// role, so it may upgrade the register later. Needs a user that may create
// roles.
void napraviUloge(Connection& c, Transaction& t);
// The three roles alone, in a database that may still be empty: before a
// pg_restore of the register's dump, whose owner and grants name them
// (orvaks-db server-roles).
void pripremiUloge(Connection& c, Transaction& t);
// What each role may do with the register's tables as they are now, the
// default rights of tables its owner makes later, and the columns' meaning.
void dodeliPrava(Connection& c, const UlogeRegistra::Nazivi& u);

// What server-upgrade did.
struct Nadogradnja {
    int bio = 0;
    int sada = 0;
    // Members of the roles an earlier build shared across the cluster
    // ("orvaks_blagajna", "orvaks_kancelarija"), now members of this
    // register's own: one line per role moved.
    QStringList prenete;
};
// orvaks-db server-upgrade: the register's missing schema steps run as its
// owner role, its roles made or brought up to this build and their rights
// given, all in one transaction; anything failing leaves the register as
// it was. Refuses a register of a newer build.
Nadogradnja nadogradiServer(Connection& c, Transaction& t, const QString& address);

// Why this build cannot work on a server register at schema step
// `registra` (empty when it can): the register must be at the build's step
// or one step ahead (steps only add, so the build before keeps working on an
// upgraded register while the counters update one by one).
[[nodiscard]] QString zastoNeRadi(int registra, int programa, const QString& server);

}  // namespace Registar
