#pragma once

#include <QString>

#include "core/data/DatotekaBaze.h"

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

// path: the register's file or server address. A server is checked for
// this program's tables (nothing is made on it here) and gets the steps of
// Migracije. Throws an Error when there is no such file or the register
// cannot be reached at all.
[[nodiscard]] Stanje otvori(Connection& c, Transaction& t, const QString& path);

// The same for a command that only reads (an export, a check): opened for
// reading, the register is read as it is, an older file without this
// build's indexes and steps too; nothing of it changes.
[[nodiscard]] Stanje otvoriZaCitanje(Connection& c, Transaction& t, const QString& path);

// Makes the register's tables, indexes and steps on an empty server
// database (orvaks-db server-init); refuses one that holds any of them.
void pripremiServer(Connection& c, Transaction& t, const QString& address);

// The two roles of a shared register, made once per server and given the
// register's tables: "orvaks_blagajna" (the counter: reads everything,
// enters and corrects cheques, marks and settles returns) and
// "orvaks_kancelarija" (the office: everything). A clerk is a login role
// granted one of them. Needs a user that may create roles.
void napraviUloge(Connection& c, Transaction& t);
// What each role may do with the register's tables as they are now. Given
// by napraviUloge and again after every schema step on a server whose roles
// exist, so a table a later build adds is the roles' too.
void dodeliPrava(Connection& c);
// Whether the two roles exist on the register's server.
bool imaUloga(Connection& c);
inline constexpr const char* ulogaBlagajne = "orvaks_blagajna";
inline constexpr const char* ulogaKancelarije = "orvaks_kancelarija";

}  // namespace Registar
