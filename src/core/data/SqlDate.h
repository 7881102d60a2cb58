#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Dates are stored as Julian day reals. In memory a date is a day count since
// 30 December 1899 (a fraction of a day is a time of day), the scale every
// spreadsheet uses, so an imported cell value can be stored unchanged.
namespace SqlDate {

inline constexpr double julianOffset = 2415018.5;
// Stored reals above this are Julian day numbers; at or below it they are
// already day counts (1 January 1 AD as a Julian day).
inline constexpr double julianThreshold = 1721059.5;

double serialFromDate(const QDate& date);
QDate dateFromSerial(double serial);
// A date with its time of day, and back (to the millisecond).
double serialFromDateTime(const QDateTime& when);
QDateTime dateTimeFromSerial(double serial);

double toJulian(double serial);
// A stored number, Julian day or bare day count, as a day count.
double serialFromStoredNumber(double stored);
// "YYYY-MM-DD" optionally followed by " " or "T" and "hh:mm[:ss[.fff]]".
std::optional<double> serialFromIsoText(const QString& text);

}  // namespace SqlDate
