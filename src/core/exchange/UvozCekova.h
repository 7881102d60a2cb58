#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/exchange/TUvozRed.h"

class Connection;
class Napredak;
class Sheet;
class Transaction;
namespace Cekovi {
struct Filter;
}

// Cheques entered in bulk from a workbook laid out like our template: the
// first worksheet's header row names the columns, every further row with a
// serial number is a cheque, checked before anything is written.
namespace UvozCekova {

// Trimmed, ASCII letters in lower case, č ć š đ ž as c c s d z, without
// spaces, points and underscores ("Datum dospeća" -> "datumdospeca").
// The register's cheques of n serials (:k0…), each given as lower(trim()):
// a lookup by the serial's index.
QString sqlSerijskih(int n);
QString NormalizujNaslov(const QString& text);

// The id of the row of one of the fixed lookups (firme.naziv, banke.naziv,
// radnje.oznaka, cekovi.ser_br) matching value without regard to surrounding
// spaces and the case of ASCII letters; 0 when none or value is blank.
qint64 NadjiId(Connection& c, const QString& table, const QString& column, const QString& value);

// A date cell's value, else the text as dd.mm.yyyy, else in the system's
// short date format; as a day count.
std::optional<double> CitajDatum(const Sheet& sheet, int row, int column);

// The amount of a workbook's text cell: "1.234,56", "1,234.56" and
// "1234,56" are all 1234.56, and a lone separator is always the decimal one
// ("1.234" is 1.234), as a spreadsheet writes a number as text. Not the
// rule of a typed amount (Format::procitajIznos), where "1.234" is 1234.
std::optional<double> procitajIznosCelije(const QString& text);
// "da", "1", "true" or "x" in any case, points and spaces aside.
bool procitajRealizovano(const QString& text);

// The rows of the workbook's first worksheet. Throws Error when the file
// cannot be read, has no worksheet or lacks a required column; Prekinuto
// when the progress was told to stop (nothing is written while reading).
TUvozRedovi UcitajExcel(Connection& c, const QString& path, Napredak* napredak = nullptr);
TUvozRedovi UcitajList(Connection& c, const Sheet& sheet, Napredak* napredak = nullptr);

int brojGresaka(const TUvozRedovi& redovi);
// The cheques the rows write: a row with "Broj rata" n writes n.
int brojCekova(const TUvozRedovi& redovi);

// Where the cheques of an import fall, for the list that is to show them.
struct Obuhvat {
    int cekova = 0;
    int realizovanih = 0;
    QDate prijemOd, prijemDo;
    // From the first row's due date to the last instalment's.
    QDate dospeceOd, dospeceDo;
    QSet<qint64> firme, jedinice, banke;
};
Obuhvat obuhvat(const TUvozRedovi& redovi);
// Widens the filter's received and due periods to take in the import's
// dates; true when it changed them.
bool prosiriPeriod(Cekovi::Filter& f, const Obuhvat& o);
// The names of the filter's other conditions that may hide some of the
// imported cheques ("firma", "samo nerealizovani", ...).
QStringList filteriKojiSkrivaju(const Cekovi::Filter& f, const Obuhvat& o);
// The preview's status line.
QString statusLinija(const TUvozRedovi& redovi);

// Inserts every row as one unit: any failing insert undoes all rows of this
// import; committed (retaining) when all are in.
void UveziRedove(Connection& c, Transaction& t, const TUvozRedovi& redovi,
                 Napredak* napredak = nullptr);

// The empty template with its header and hint rows; through a temporary
// file renamed over path.
void SacuvajSablon(const QString& path);

}  // namespace UvozCekova
