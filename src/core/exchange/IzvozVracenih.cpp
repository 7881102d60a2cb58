/*
 * Fills Izvoz::Parametri from the old calls' arguments and hands the returned cheque list to the
 * shared CSV or XLSX writer. The CSV leaves vreme unset, and the XLSX leaves the separators at
 * their defaults.
 */
#include "core/exchange/IzvozVracenih.h"

#include "core/exchange/Izvoz.h"

namespace IzvozVracenih {

void ExportCSV(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
               const QString& path, const Format::Separators& s) {
    Izvoz::Parametri p;
    p.idFirme = idFirme;
    p.od = od;
    p.do_ = do_;
    p.separatori = s;
    Izvoz::upisiCsv(c, Izvoz::vraceni(), p, path);
}

void ExportXLSX(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
                const QString& path, const QDateTime& now) {
    Izvoz::Parametri p;
    p.idFirme = idFirme;
    p.od = od;
    p.do_ = do_;
    p.vreme = now;
    Izvoz::upisiXlsx(c, Izvoz::vraceni(), p, path);
}

}  // namespace IzvozVracenih
