#pragma once

#include <QString>

// A sample database of 100,000 cheques, made once per run of the benchmarks.
inline constexpr int benchCheques = 100000;
const QString& benchDatabase();
// A copy of it with the program's indexes, for work that reads the list.
const QString& benchDatabaseWithIndexes();
// A fresh copy of a database, for work that changes it; each call replaces
// the copy of the call before.
QString freshCopy(const QString& source);
