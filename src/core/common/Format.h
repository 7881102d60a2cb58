#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The display forms shared by every screen, report and export.
namespace Format {

// The user's regional number separators.
struct Separators {
    QString decimal;
    QString group;
};
Separators regionalSeparators();

// "#,##0.00": rounded half away from zero at the second decimal, the way a
// person reads the amount (1.005 shows as 1.01).
QString iznos(double value, const Separators& separators);
QString iznos(double value);
// The same text written into out for the common amounts (below a billion,
// whole hundredths): its length, or -1 when the amount needs iznos() or the
// text would pass capacity.
int iznosKratko(double value, const Separators& separators, char16_t* out, int capacity);
// An amount as a person types it, with either separator: where both occur
// the last is the decimal one; a lone separator followed by one or two
// digits is decimal, otherwise it groups thousands ("1.234" is 1234).
// Spaces are ignored. The import reads a cell's text by its own rule
// (UvozCekova::procitajIznosCelije).
std::optional<double> procitajIznos(const QString& text);

QString datum(const QDate& date);             // dd.mm.yyyy.
QString datumIzvestaja(const QDate& date);    // dd.mm.yyyy
QString datumNaloga(const QDate& date);       // dd.mm.yy.
QString datumVreme(const QDateTime& when);    // dd.mm.yyyy. hh:nn
QString pecatMinuta(const QDateTime& when);   // yyyymmdd-hhnn
QString pecatSekunde(const QDateTime& when);  // yyyymmdd-hhnnss

// A count with its thousands grouped: "30.000".
QString broj(qint64 number);

// Row captions of every list: "1.", "2.", ...
QString redniBroj(int number);

// Ids joined with "," for "in (...)"; empty for none, which then matches nothing.
QString listaId(const std::vector<qint64>& ids);

}  // namespace Format
