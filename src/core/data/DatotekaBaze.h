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
        Zauzeta,         // another program holds it locked
        Neupotrebljiva,  // not a register of this program, damaged or unreadable
    };
    Vrsta vrsta = Vrsta::Ispravna;
    // Why, in Serbian followed by the engine's own text; empty when sound.
    // A register on a server is told in the same terms (Registar).
    QString opis;
};

// Opens the file on a connection of its own (never creating it) and reads
// its header and schema (see zastoNijeRegistar).
[[nodiscard]] Stanje proveri(const QString& path);

// The first table or column of the program's schema that the file lacks, as
// "tabela cekovi" or "kolona cekovi.iznos"; empty when the schema is whole.
// Throws when the file cannot be read.
[[nodiscard]] QString nedostajeSema(const QString& path);

// Why a readable file is no register of this program, or the empty text: a
// table or column of ours is missing or is a view, a table of ours has
// columns of someone else's, or the file holds triggers, views or virtual
// tables (the program makes none: a trigger could rewrite every cheque
// saved, a view or virtual table could read another file). Throws when the
// file cannot be read.
[[nodiscard]] QString zastoNijeRegistar(const QString& path);

// Before a file replaces the register: why its definitions are not the ones
// this build makes at the file's step (each table's columns with their
// types, defaults and keys, rowid, checks and collations, each index, no
// object the program does not make, no step of a newer build); empty when
// they are. Such a file could pass the checks above and then harm every
// command (a default that realises every new cheque, a text key, a partial
// unique index).
[[nodiscard]] QString zastoNijeOpisRegistra(const QString& path);

}  // namespace DatotekaBaze
