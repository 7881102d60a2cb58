#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/app/Podesavanja.h"
#include "core/print/Izvestaj.h"
#include "core/report/ReportDataset.h"
#include "core/specifications/Specifikacije.h"

class Connection;
class RawPrinter;
class TNalogVirman;

// The payment orders of the selected specifications.
namespace Virmani {

// What the orders take from the Options.
struct PostavkeNaloga {
    VrednostiOpcija::VrstaStampaca vrsta = VrednostiOpcija::VrstaStampaca::Laserski;
    QString stampac;  // the order printer's name; empty: none chosen
    qint32 indeksStampaca = 0;
    QString svrha;  // the purpose of payment
    bool oznakaUPozivu = false;
    bool brSpecUPozivu = true;
    double levaMargina = 0;  // matrix columns
    double desnaMargina = 0;

    static PostavkeNaloga iz(const VrednostiOpcija& o, const QString& stampac);
};

// The order query, line by line; its rows are the dataset frDBDataSetNalog
// of the laser template.
QString sqlNaloga(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f);
ReportData nalozi(Connection& c, const std::vector<qint64>& idSpec, const Specifikacije::Filter& f);

// The copies asked for: a whole number typed and confirmed, else the
// default (cancelled, letters, nothing).
int brojKopija(const std::optional<QString>& odgovor, int podrazumevano);

// Fields 1 to 21 of an order from a row of the order query and the options.
void popuni(TNalogVirman& nalog, const ReportDataset& nalozi, int row, const PostavkeNaloga& p);

// Prints each order `kopija` times on the matrix printer, a job per copy, in
// the query's order; nothing for 0 copies or fewer. A failure stops the
// batch and names the order and the copy. Returns the jobs sent.
int stampajMatricno(RawPrinter& stampac, const ReportDataset& nalozi, int kopija,
                    const PostavkeNaloga& p);

// The laser form ("nalog_prenos.lrf") of the orders read by nalozi().
Izvestaj izvestajNaloga(const ReportData& nalozi, const PostavkeNaloga& p);

// The orders on the kind of printer the Options name: sent to the matrix
// printer here (nothing is returned), or the laser form to preview.
std::optional<Izvestaj> stampaj(RawPrinter& stampac, const ReportData& nalozi, int kopija,
                                const PostavkeNaloga& p);

}  // namespace Virmani
