#pragma once

#include <QString>

#include "core/data/DatotekaBaze.h"

class Connection;
class Transaction;

// Opening a register, the one way the program, orvaks-db, the tests and the
// benchmarks do it: the file is checked (DatotekaBaze::proveri), opened,
// and a sound register gets its indexes and the steps of Migracije; a file
// that is no sound register is opened and left as it is.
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

// Throws an Error when there is no such file or it cannot be opened at all.
[[nodiscard]] Stanje otvori(Connection& c, Transaction& t, const QString& path);

}  // namespace Registar
