#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/print/Izvestaj.h"
#include "core/report/ReportDataset.h"
#include "core/specifications/Specifikacije.h"

class Connection;

// The reports of the Specifikacije and cheque lists and of the dashboard's
// returned cheques: each as a description (Izvestaj) and as the query read
// into the datasets its template uses, frDBDataSet1 (the master) and
// frDBDataSet2 (the detail, run again for each master row). Id lists hold
// only the integers of the lists' own records; filter ids are written as
// integers; dates are bound.
namespace Izvestaji {

// The descriptions the tabs print from.
Izvestaj izvestajSpecifikacija(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f);
Izvestaj izvestajZbirneSpecifikacije(const std::vector<qint64>& idSpec,
                                     const Specifikacije::Filter& f);
// The recapitulation of realised cheques: the period is the filter's.
Izvestaj izvestajRekapitulacijeSpecifikacija(const std::vector<qint64>& idSpec, qint64 idFirme,
                                             const QDate& od, const QDate& do_);
Izvestaj izvestajListeCekova(const std::vector<qint64>& idCekova, qint64 idFirme, const QDate& od,
                             const QDate& do_);
Izvestaj izvestajRekapitulacijeCekova(const std::vector<qint64>& idCekova, qint64 idFirme,
                                      const QDate& od, const QDate& do_);
Izvestaj izvestajVracenihCekova(qint64 idFirme, const QDate& od, const QDate& do_);

// "spec.lrf": the selected specifications still matching the filter, each
// with its cheques.
ReportData specifikacije(Connection& c, const std::vector<qint64>& idSpec,
                         const Specifikacije::Filter& f);
// "zbirna-spec.lrf": the same specifications with their cheque counts.
ReportData zbirnaSpecifikacija(Connection& c, const std::vector<qint64>& idSpec,
                               const Specifikacije::Filter& f);
// "zbirna-spec-po-jedinicama.lrf": the firm, and per business unit the
// number and sum of the cheques of the selected specifications.
ReportData rekapitulacijaSpecifikacija(Connection& c, const std::vector<qint64>& idSpec,
                                       qint64 idFirme);
// "spec-cekova-lista.lrf": the firm, and the selected cheques received in
// the range.
ReportData listaCekova(Connection& c, const std::vector<qint64>& idCekova, qint64 idFirme,
                       const QDate& od, const QDate& do_);
// "zbirna-spec-po-jedinicama.lrf" for the cheque list: per business unit the
// number and sum of the selected cheques received in the range.
ReportData rekapitulacijaCekova(Connection& c, const std::vector<qint64>& idCekova, qint64 idFirme,
                                const QDate& od, const QDate& do_);

// "vraceni-cekovi.lrf": the firm, and its cheques returned by the bank with
// a return date in the range (see VraceniCekovi::lista); "opis" is the
// reason with the note.
ReportData vraceniCekovi(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_);

// The statement lines of the Specifikacije list reports (UpitSpecifikacija),
// with BrojC for the summary.
QString sqlSpecifikacija(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f,
                         bool brojCekova);

}  // namespace Izvestaji
