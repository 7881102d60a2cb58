#pragma once

#include <QString>

// What the program can do with a database file, told before it is used: at
// start-up (a damaged or foreign baza.db) and before a restore (a chosen file
// that is no database of this program).
namespace DatotekaBaze {

struct Stanje {
    enum class Vrsta {
        Ispravna,        // readable and writable
        SamoZaCitanje,   // readable; the system refuses writes
        Neupotrebljiva,  // not a database, damaged, locked or unreadable
    };
    Vrsta vrsta = Vrsta::Ispravna;
    // Why, in Serbian followed by SQLite's text; empty when sound.
    QString opis;
};

// Opens the file on a connection of its own (never creating it) and reads
// its header and schema.
Stanje proveri(const QString& path);

// The first table or column of the program's schema that the file lacks, as
// "tabela cekovi" or "kolona cekovi.iznos"; empty when the schema is whole.
// Throws when the file cannot be read.
QString nedostajeSema(const QString& path);

}  // namespace DatotekaBaze
