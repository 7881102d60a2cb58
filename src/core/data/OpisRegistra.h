#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The register's tables and columns, described once: the file check, the
// opening, the copy and its digest read them from here. The tables come in
// the order a copy writes them (parents before the rows that name them).
namespace OpisRegistra {

// How a value is kept: the file's INTEGER, REAL and TEXT; the server's
// bigint, double precision and text.
enum class Vrsta { Ceo, Realan, Tekst };

// A table's first column is its key: the row's own number.
struct Kolona {
    const char* naziv;
    Vrsta vrsta;
    // NOT NULL (the key always is).
    bool obavezna = false;
    // The schema step that added the column to a table that was there
    // before it; 0 when it came with its table.
    int korak = 0;
};

struct Tabela {
    QString tabela;
    std::vector<Kolona> kolone;
    // The schema step that added the table (Migracije); 0 for the five
    // tables of the program's first build, which every register has.
    int korak = 0;

    QStringList nazivi() const;
};

const std::vector<Tabela>& tabele();
// The five tables a register of this program has from its first build on.
QStringList osnovneTabele();

}  // namespace OpisRegistra
