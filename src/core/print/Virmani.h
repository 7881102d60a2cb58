#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/app/Podesavanja.h"
#include "core/report/ReportDataset.h"
#include "core/specifications/Specifikacije.h"

class Connection;
class RawPrinter;
class TNalogVirman;

// The payment orders of the selected specifications.
namespace Virmani {

// The order query, line by line; its rows are the dataset frDBDataSetNalog
// of the laser template.
QString sqlNaloga(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f);
ReportData nalozi(Connection& c, const std::vector<qint64>& idSpec, const Specifikacije::Filter& f);

// The copies asked for: a whole number typed and confirmed, else the
// default (cancelled, letters, nothing).
int brojKopija(const std::optional<QString>& odgovor, int podrazumevano);

// Fields 1 to 21 of an order from a row of the order query and the options.
void popuni(TNalogVirman& nalog, const ReportDataset& nalozi, int row, const VrednostiOpcija& o);

// Prints each order `kopija` times on the matrix printer, a job per copy, in
// the query's order; nothing for 0 copies or fewer. A failure stops the
// batch and names the order and the copy. Returns the jobs sent.
int stampajMatricno(RawPrinter& stampac, const QString& imeStampaca, const ReportDataset& nalozi,
                    int kopija, const VrednostiOpcija& o);

}  // namespace Virmani
