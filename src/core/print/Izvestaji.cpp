/*
 * Builds the data and descriptions of the cheque and specification reports. Each ReportData holds
 * a master dataset under "frDBDataSet1", usually the firm's row, and a `details` function that
 * returns the detail rows for a master row. The details functions keep the Connection by
 * reference, so they must run while that connection lives. Each Izvestaj copies its ids, filter
 * and dates into `podaci`, so it can read its data later on whatever connection it is given.
 */
#include "core/print/Izvestaji.h"

#include <QStringList>

#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/print/UpitSpecifikacija.h"
#include "core/returns/VraceniCekovi.h"

namespace Izvestaji {

namespace {

// The key the templates read the master dataset from.
const QString master = QStringLiteral("frDBDataSet1");
const QString detail = QStringLiteral("frDBDataSet2");

// Opens the query and copies its result rows into a dataset.
ReportDataset read(Query& q) {
    q.open();
    return ReportDataset::fromQuery(q);
}

// The firm's one row, or no rows when the id matches no firm.
ReportDataset firma(Connection& c, qint64 idFirme) {
    Query q(c);
    q.setSql(QStringLiteral("select * from firme where id=:id"));
    q.bindInt(QStringLiteral("id"), idFirme);
    return read(q);
}

// A group's own columns only: a cheque's columns beside a group's sums
// would be any one cheque's (and a server refuses them).
QString grupaPoJedinicama() {
    // Ends without a trailing comma because callers append "from" next. The sub-selects on
    // S.ID_RADNJE are allowed only because every caller groups by ID_RADNJE.
    return QStringLiteral(
               "(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,\n"
               "(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,\n") +
           QStringLiteral("count(*) as kol,\nsum(S.iznos) as vrednost");
}

}  // namespace

QString sqlSpecifikacija(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f,
                         bool brojCekova) {
    // pm_banka always comes last. With brojCekova the list has ten columns and BrojC is ninth;
    // without it there are nine.
    QStringList kolone{QStringLiteral("firma"),    QStringLiteral("br_rn"),
                       QStringLiteral("mesto"),    QStringLiteral("trasat"),
                       QStringLiteral("bmesto"),   QStringLiteral("bbr_rn"),
                       QStringLiteral("pm_mesto"), QStringLiteral("pm_br_rn")};
    if (brojCekova) {
        kolone << QStringLiteral("BrojC");
    }
    kolone << QStringLiteral("pm_banka");
    return UpitSpecifikacija::sql(idSpec, f, kolone);
}

ReportData specifikacije(Connection& c, const std::vector<qint64>& idSpec,
                         const Specifikacije::Filter& f) {
    // The master is the summary query, BrojC included, with one row per specification.
    ReportData data = zbirnaSpecifikacija(c, idSpec, f);
    // Each specification brings its own cheques.
    data.details = [&c](const ReportDataset& specs, int row) {
        Query q(c);
        q.setSql(
            QStringLiteral("select *,(select oznaka from radnje where id=CEK.id_radnje) as "
                           "OZNAKA from cekovi CEK where cek.id_spec=:id order by CEK.id"));
        q.bindInt(QStringLiteral("id"),
                  specs.rows()[row][specs.column(QStringLiteral("id"))].toLongLong());
        return read(q);
    };
    return data;
}

ReportData zbirnaSpecifikacija(Connection& c, const std::vector<qint64>& idSpec,
                               const Specifikacije::Filter& f) {
    Query q(c);
    // The filter's dates fill :dod and :ddo, which UpitSpecifikacija::sql places as the last
    // condition.
    q.setSql(sqlSpecifikacija(idSpec, f, true));
    q.bindDate(QStringLiteral("dod"), f.od);
    q.bindDate(QStringLiteral("ddo"), f.doDatuma);
    ReportData data;
    data.datasets[master] = read(q);
    return data;
}

ReportData rekapitulacijaSpecifikacija(Connection& c, const std::vector<qint64>& idSpec,
                                       qint64 idFirme) {
    ReportData data;
    data.datasets[master] = firma(c, idFirme);
    // Built once and captured by value, so every detail call runs the same statement.
    const QString list = Format::listaId(idSpec);
    // Ignores the master row: the firm has one row, and the grouping covers all selected
    // specifications at once.
    data.details = [&c, list](const ReportDataset&, int) {
        Query q(c);
        // Restricted only by specification ids, not by date. The od and do_ of the matching
        // description reach only the Memo7 text.
        q.setSql(QStringLiteral("select S.ID_RADNJE as id_radnje,\n") + grupaPoJedinicama() +
                 QStringLiteral("\nfrom cekovi S where id_spec in (") + list +
                 QStringLiteral(")\ngroup by ID_RADNJE order by ID_RADNJE"));
        return read(q);
    };
    return data;
}

ReportData listaCekova(Connection& c, const std::vector<qint64>& idCekova, qint64 idFirme,
                       const QDate& od, const QDate& do_) {
    ReportData data;
    data.datasets[master] = firma(c, idFirme);
    const QString list = Format::listaId(idCekova);
    data.details = [&c, list, od, do_](const ReportDataset&, int) {
        Query q(c);
        // Keeps selected cheques whose receipt date lies in the range, both ends inclusive,
        // ordered by unit and then id.
        q.setSql(QStringLiteral("select *,\n(select oznaka from radnje where ID=S.ID_RADNJE) as "
                                "oznaka\nfrom cekovi S where id in (") +
                 list +
                 QStringLiteral(")\nand (d_prijema >=:dod and d_prijema<=:ddo)\norder by "
                                "ID_RADNJE ASC,ID"));
        q.bindDate(QStringLiteral("dod"), od);
        q.bindDate(QStringLiteral("ddo"), do_);
        return read(q);
    };
    return data;
}

ReportData vraceniCekovi(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_) {
    ReportData data;
    data.datasets[master] = firma(c, idFirme);
    std::vector<ReportDataset::Row> rows;
    // An invalid date becomes a null value, so its field stays empty. A valid date becomes
    // SqlDate's serial number.
    const auto dan = [](const QDate& d) {
        return d.isValid() ? QVariant(SqlDate::serialFromDate(d)) : QVariant();
    };
    for (const VraceniCekovi::Red& r : VraceniCekovi::lista(c, idFirme, od, do_)) {
        // With reason "X" and note "Y" this gives "X — Y"; an empty note leaves just "X".
        const QString opis =
            r.napomena.isEmpty() ? r.razlog : r.razlog + QStringLiteral(" — ") + r.napomena;
        // The values must stay in the same order as the eleven column names given to povracaji
        // below.
        rows.push_back({r.oznaka, r.serBr, r.brRn, r.iznos, dan(r.dospece), dan(r.vracen), r.razlog,
                        r.napomena, opis, r.izmirenje, dan(r.izmiren)});
    }
    ReportDataset povracaji(
        {QStringLiteral("oznaka"), QStringLiteral("ser_br"), QStringLiteral("br_rn"),
         QStringLiteral("iznos"), QStringLiteral("d_dospeca"), QStringLiteral("d_vracanja"),
         QStringLiteral("razlog"), QStringLiteral("napomena"), QStringLiteral("opis"),
         QStringLiteral("izmirenje"), QStringLiteral("d_izmirenja")},
        std::move(rows));
    // The rows are read once, when vraceniCekovi runs, and each detail call returns a copy of
    // them.
    data.details = [povracaji](const ReportDataset&, int) { return povracaji; };
    return data;
}

ReportData rekapitulacijaCekova(Connection& c, const std::vector<qint64>& idCekova, qint64 idFirme,
                                const QDate& od, const QDate& do_) {
    ReportData data;
    data.datasets[master] = firma(c, idFirme);
    const QString list = Format::listaId(idCekova);
    // :id_fir puts the firm's name into every group row. The date range is the same as the one
    // listaCekova uses.
    data.details = [&c, list, idFirme, od, do_](const ReportDataset&, int) {
        Query q(c);
        q.setSql(QStringLiteral("select S.ID_RADNJE as id_radnje,\n(select naziv from firme where "
                                "ID=:id_fir) as naziv,\n") +
                 grupaPoJedinicama() + QStringLiteral("\nfrom cekovi S where id in (") + list +
                 QStringLiteral(")\nand (d_prijema >=:dod and d_prijema<=:ddo)\ngroup by "
                                "ID_RADNJE order by ID_RADNJE"));
        q.bindInt(QStringLiteral("id_fir"), idFirme);
        q.bindDate(QStringLiteral("dod"), od);
        q.bindDate(QStringLiteral("ddo"), do_);
        return read(q);
    };
    return data;
}

namespace {

// Gives the caption followed by the two dates with " do " between them.
QString period(const QString& uvod, const QDate& od, const QDate& do_) {
    return uvod + Format::datumIzvestaja(od) + QStringLiteral(" do ") + Format::datumIzvestaja(do_);
}

}  // namespace

Izvestaj izvestajSpecifikacija(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f) {
    Izvestaj i;
    i.sablon = QStringLiteral("spec.lrf");
    i.naslov = QStringLiteral(PODATAK("Specifikacija cekova"));
    // The lambda copies the ids and the filter, so the report still reads the selection as it was
    // when the description was built.
    i.podaci = [idSpec, f](Connection& c) { return specifikacije(c, idSpec, f); };
    return i;
}

Izvestaj izvestajZbirneSpecifikacije(const std::vector<qint64>& idSpec,
                                     const Specifikacije::Filter& f) {
    Izvestaj i;
    i.sablon = QStringLiteral("zbirna-spec.lrf");
    i.naslov = QStringLiteral(PODATAK("Zbirna specifikacija čekova"));
    i.podaci = [idSpec, f](Connection& c) { return zbirnaSpecifikacija(c, idSpec, f); };
    return i;
}

Izvestaj izvestajRekapitulacijeSpecifikacija(const std::vector<qint64>& idSpec, qint64 idFirme,
                                             const QDate& od, const QDate& do_) {
    Izvestaj i;
    // The same template as izvestajRekapitulacijeCekova; only the Memo16 heading and the Memo7
    // text tell them apart.
    i.sablon = QStringLiteral("zbirna-spec-po-jedinicama.lrf");
    i.naslov = QStringLiteral(PODATAK("Rekapitulacija realizovanih čekova po prodavnicama"));
    i.podaci = [idSpec, idFirme](Connection& c) {
        return rekapitulacijaSpecifikacija(c, idSpec, idFirme);
    };
    // Memo16 and Memo7 are objects in the template whose text the program replaces.
    i.tekstovi = {
        {QStringLiteral("Memo16"),
         QStringLiteral(PODATAK("REKAPITULACIJA REALIZOVANIH ČEKOVA PO POSLOVNIM JEDINICAMA"))},
        {QStringLiteral("Memo7"),
         period(QStringLiteral(PODATAK("za realizovane čekove - sa datumom prometa od ")), od,
                do_)}};
    return i;
}

Izvestaj izvestajListeCekova(const std::vector<qint64>& idCekova, qint64 idFirme, const QDate& od,
                             const QDate& do_) {
    Izvestaj i;
    i.sablon = QStringLiteral("spec-cekova-lista.lrf");
    i.naslov = QStringLiteral(PODATAK("Lista unetih čekova"));
    i.podaci = [idCekova, idFirme, od, do_](Connection& c) {
        return listaCekova(c, idCekova, idFirme, od, do_);
    };
    i.tekstovi = {
        {QStringLiteral("Memo7"),
         period(QStringLiteral(PODATAK("za primljene čekove (datum prijema) od ")), od, do_)}};
    return i;
}

Izvestaj izvestajRekapitulacijeCekova(const std::vector<qint64>& idCekova, qint64 idFirme,
                                      const QDate& od, const QDate& do_) {
    Izvestaj i;
    i.sablon = QStringLiteral("zbirna-spec-po-jedinicama.lrf");
    i.naslov = QStringLiteral(PODATAK("Rekapitulacija čekova po prodavnicama"));
    i.podaci = [idCekova, idFirme, od, do_](Connection& c) {
        return rekapitulacijaCekova(c, idCekova, idFirme, od, do_);
    };
    i.tekstovi = {
        {QStringLiteral("Memo16"),
         QStringLiteral(PODATAK("REKAPITULACIJA PRIMLJENIH ČEKOVA PO POSLOVNIM JEDINICAMA"))},
        {QStringLiteral("Memo7"),
         period(QStringLiteral(PODATAK("za primljene čekove (datum prijema) od ")), od, do_)}};
    return i;
}

Izvestaj izvestajVracenihCekova(qint64 idFirme, const QDate& od, const QDate& do_) {
    Izvestaj i;
    i.sablon = QStringLiteral("vraceni-cekovi.lrf");
    i.naslov = QStringLiteral(PODATAK("Vraćeni čekovi"));
    i.podaci = [idFirme, od, do_](Connection& c) { return vraceniCekovi(c, idFirme, od, do_); };
    // "Period" is the template object that shows the return-date range.
    i.tekstovi = {{QStringLiteral("Period"),
                   period(QStringLiteral(PODATAK("vraćeni od banke u periodu od ")), od, do_)}};
    return i;
}

}  // namespace Izvestaji
