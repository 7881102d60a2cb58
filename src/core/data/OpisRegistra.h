#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The register described once: its tables, their columns and indexes, the
// schema step that added each, and what the counter's role may write. The
// definitions of a new register and of every schema step, the file check,
// the opening, the copy and its digest and the roles' rights are made from
// here. The tables come in the order a copy writes them (parents before the
// rows that name them).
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
    bool jedinstvena = false;
    // The definition's DEFAULT and CHECK, in the file's words; none when
    // empty.
    const char* podrazumevano = "";
    const char* provera = "";
    // The schema step that added the column to a table that was there
    // before it; 0 when it came with its table.
    int korak = 0;
    // What the counter's role may write in it (the office writes every
    // column); a table of which it may write nothing it only reads.
    bool blagajnaUnosi = false;
    bool blagajnaMenja = false;
    // What a value means where its kind does not say it (a date's scale, a
    // flag's values), for whoever reads the register with other tools: the
    // server keeps it as the column's COMMENT.
    const char* opis = "";
};

struct Tabela {
    QString tabela;
    std::vector<Kolona> kolone;
    // The schema step that added the table (Migracije); 0 for the five
    // tables of the program's first build, which every register has.
    int korak = 0;
    // CHECK clauses over several columns, in the file's words.
    QStringList provere = {};

    QStringList nazivi() const;
    // The table as a register at schema step `korak` has it: without the
    // columns later steps add.
    Tabela priKoraku(int korak) const;
};

struct Indeks {
    QString naziv;
    QString tabela;
    // What follows "ON tabela": the columns or expressions in parentheses.
    QString kolone;
    // The step that made it; 0 for those every opening adds when missing
    // (Indeksi). The step that dropped it, if one did.
    int korak = 0;
    int ukinut = 0;
    // UNIQUE: a column a step adds cannot carry it on the file, its index
    // does.
    bool jedinstven = false;
};

const std::vector<Tabela>& tabele();
const std::vector<Indeks>& indeksi();
// The schema step that added a column (or its table); -1 when not described.
int korakKolone(const QString& tabela, const char* kolona);
// The five tables a register of this program has from its first build on.
QStringList osnovneTabele();

// A table's CREATE TABLE as its step made it (without the columns later
// steps add), in the file's words; the server's dialect gives it
// in its own (integer keys as identities, texts compared by their bytes).
QString definicija(const Tabela& t);
QString definicija(const Indeks& i);
// The file's statements of schema step `korak` (from 1): its new tables, its new columns,
// the indexes it drops and those it makes, in that order.
QStringList naredbeKoraka(int korak);

}  // namespace OpisRegistra
