#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// A date as a clerk types it, in a field or a workbook's cell.
namespace UnosDatuma {

// Two-digit years fall in the fifty years either side of today.
int punaGodina(int yy);
// The characters that may stand between day, month and year.
bool razdvaja(QChar c);
// "15", "1505", "150527", "15.5.", "15.5.27", "15/05/2027": what is not
// typed is taken from `base`; an invalid date when the text is no date.
QDate procitaj(const QString& text, const QDate& base);

}  // namespace UnosDatuma
