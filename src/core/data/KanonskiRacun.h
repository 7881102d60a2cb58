#pragma once

#include <QString>

// An account's one written form (KontrolaRacuna::kanonskiRacun) as an SQL
// expression over a column, written with functions both SQLite and
// PostgreSQL have. An index of the register is made on it (a schema step),
// so the text never changes: a lookup written with it uses the index.
QString kanonskiRacunSql(const QString& column);
