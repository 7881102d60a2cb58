#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "core/report/ReportDataset.h"
#include "core/specifications/Specifikacije.h"

class Connection;

// The queries of the five reports of the Specifikacije and cheque lists,
// read into the datasets their templates use: frDBDataSet1 (the master) and
// frDBDataSet2 (the detail, run again for each master row). Id lists hold
// only the integers of the lists' own records; filter ids are written as
// integers; dates are bound.
namespace Izvestaji {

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

// The statement lines of the Specifikacije list reports (for the payment
// orders too), with BrojC for the summary.
QString sqlSpecifikacija(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f,
                         bool brojCekova);

}  // namespace Izvestaji
