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

// Makes the register's tables, indexes and steps on an empty server
// database (orvaks-db server-init); refuses one that holds any of them.
void pripremiServer(Connection& c, Transaction& t, const QString& address);

}  // namespace Registar
