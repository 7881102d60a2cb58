#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/common/Format.h"

class Connection;

// The database checks: the full report of the Options tab, and the two
// checks that run once at every start.
namespace ProveraBaze {

// "Integritet baze: ok", the table counts and the cheques without firm or
// bank, lines joined with CR LF. Throws when a query fails.
QString izvestaj(Connection& connection);

struct Poruka {
    enum class Vrsta { Greska, Upozorenje } vrsta;
    QString tekst;
};

// What the start-up check has to say, in order: a damaged file, cheques
// without firm or bank, or its own failure. Empty when all is well.
[[nodiscard]] std::vector<Poruka> automatska(Connection& connection);

// The due-date warning's statement (parameters :danas and :do).
QString sqlUpozorenja();
// The due-date warning: overdue unrealised cheques, and those due from today
// to `dani` days ahead. Empty when there are none. Throws when the query fails.
[[nodiscard]] QString upozorenjeODospecu(Connection& connection, const QDate& danas, int dani,
                                         const Format::Separators& separators);

}  // namespace ProveraBaze
