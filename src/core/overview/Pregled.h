#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "core/common/Format.h"
#include "core/registers/Registri.h"

class Connection;

// The dashboard: a firm's cheque figures for a due-date period and the
// coming seven days, and the unrealised amounts falling due week by week.
// A firm id of 0 or less means all cheques.
namespace Pregled {

struct Pokazatelji {
    int period_cekovi = 0;
    double period_vrednost = 0;
    int period_nerealizovani = 0;
    double period_suma_nerealizovani = 0;
    int period_realizovani = 0;
    double period_suma_realizovani = 0;
    int nerealizovani7 = 0;
    double suma_nerealizovanih7 = 0;
};

// The dashboard's firms, ordered by name (A to Z without case).
std::vector<Registri::Naziv> UcitajFirmePregleda(Connection& c);

// The one statement of eight sub-selects; the firm id is written into it as
// the integer it is, the dates are parameters.
QString sqlPregleda(qint64 idFirme);
Pokazatelji OsveziPregled(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
                          const QDate& danas);

// The nine rows of the list: caption and value.
std::vector<std::pair<QString, QString>> redovi(const Pokazatelji& p, const QDate& od,
                                                const QDate& do_, const Format::Separators& s);

// The firm's unrealised amounts: overdue (due before today), then due in
// each of the next eight weeks, the first starting today.
struct Nedelje {
    double kasni = 0;
    std::array<double, 8> iznosi{};
};
// Its statement (:d0 to :d8, the weeks' first days).
QString sqlNedelja(qint64 idFirme);
Nedelje dospecePoNedeljama(Connection& c, qint64 idFirme, const QDate& danas);

}  // namespace Pregled
