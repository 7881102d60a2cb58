#include "core/print/Izvestaji.h"

#include <QStringList>

#include "core/common/Format.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/returns/VraceniCekovi.h"

namespace Izvestaji {

namespace {

const QString master = QStringLiteral("frDBDataSet1");
const QString detail = QStringLiteral("frDBDataSet2");

ReportDataset read(Query& q) {
    q.open();
    return ReportDataset::fromQuery(q);
}

ReportDataset firma(Connection& c, qint64 idFirme) {
    Query q(c);
    q.setSql(QStringLiteral("select * from firme where id=:id"));
    q.bindInt(QStringLiteral("id"), idFirme);
    return read(q);
}

QString grupaPoJedinicama() {
    return QStringLiteral(
               "(select naziv from radnje where ID=S.ID_RADNJE) as jedinica,\n"
               "(select oznaka from radnje where ID=S.ID_RADNJE) as oznaka,\n") +
           QStringLiteral("count(*) as kol,\nsum(S.iznos) as vrednost");
}

}  // namespace

QString sqlSpecifikacija(const std::vector<qint64>& idSpec, const Specifikacije::Filter& f,
                         bool brojCekova) {
    QStringList lines{
        QStringLiteral("select *,"),
        QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"),
        QStringLiteral("(select br_rn from firme where ID=S.ID_FIRME) as br_rn,"),
        QStringLiteral("(select mesto from firme where ID=S.ID_FIRME) as mesto,"),
        QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"),
        QStringLiteral("(select mesto from banke where ID=S.ID_TRASATA) as bmesto,"),
        QStringLiteral("(select br_rn from banke where ID=S.ID_TRASATA) as bbr_rn,"),
        QStringLiteral("(select mesto from banke where ID=S.ID_PRIJEMNO) as pm_mesto,"),
        QStringLiteral("(select br_rn from banke where ID=S.ID_PRIJEMNO) as pm_br_rn,")};
    if (brojCekova) {
        lines << QStringLiteral("(select COUNT(*) from cekovi where id_spec=S.ID) as BrojC,");
    }
    lines << QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka")
          << QStringLiteral("from specifikacije S where id in (") + Format::listaId(idSpec) +
                 QLatin1Char(')');
    const QString uslov = Specifikacije::uslovFiltera(f);
    if (!uslov.isEmpty()) {
        lines << uslov;
    }
    lines << QStringLiteral("and (datum >=:dod and datum<=:ddo)") << QStringLiteral("order by ID");
    return lines.join(QLatin1Char('\n'));
}

ReportData specifikacije(Connection& c, const std::vector<qint64>& idSpec,
                         const Specifikacije::Filter& f) {
    ReportData data = zbirnaSpecifikacija(c, idSpec, f);
    // Each specification brings its own cheques.
    data.details = [&c](const ReportDataset& specs, int row) {
        Query q(c);
        q.setSql(
            QStringLiteral("select *,(select oznaka from radnje where id=CEK.id_radnje) as "
                           "OZNAKA from cekovi CEK where cek.id_spec=:id"));
        q.bindInt(QStringLiteral("id"),
                  specs.rows()[row][specs.column(QStringLiteral("id"))].toLongLong());
        return read(q);
    };
    return data;
}

ReportData zbirnaSpecifikacija(Connection& c, const std::vector<qint64>& idSpec,
                               const Specifikacije::Filter& f) {
    Query q(c);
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
    const QString list = Format::listaId(idSpec);
    data.details = [&c, list](const ReportDataset&, int) {
        Query q(c);
        q.setSql(QStringLiteral("select *,\n") + grupaPoJedinicama() +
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
        q.setSql(QStringLiteral("select *,\n(select oznaka from radnje where ID=S.ID_RADNJE) as "
                                "oznaka\nfrom cekovi S where id in (") +
                 list +
                 QStringLiteral(")\nand (d_prijema >=:dod and d_prijema<=:ddo)\norder by "
                                "ID_RADNJE ASC"));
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
    const auto dan = [](const QDate& d) {
        return d.isValid() ? QVariant(SqlDate::serialFromDate(d)) : QVariant();
    };
    for (const VraceniCekovi::Red& r : VraceniCekovi::lista(c, idFirme, od, do_)) {
        const QString opis =
            r.napomena.isEmpty() ? r.razlog : r.razlog + QStringLiteral(" — ") + r.napomena;
        rows.push_back({r.oznaka, r.serBr, r.brRn, r.iznos, dan(r.dospece), dan(r.vracen), r.razlog,
                        r.napomena, opis, r.izmirenje, dan(r.izmiren)});
    }
    ReportDataset povracaji(
        {QStringLiteral("oznaka"), QStringLiteral("ser_br"), QStringLiteral("br_rn"),
         QStringLiteral("iznos"), QStringLiteral("d_dospeca"), QStringLiteral("d_vracanja"),
         QStringLiteral("razlog"), QStringLiteral("napomena"), QStringLiteral("opis"),
         QStringLiteral("izmirenje"), QStringLiteral("d_izmirenja")},
        std::move(rows));
    data.details = [povracaji](const ReportDataset&, int) { return povracaji; };
    return data;
}

ReportData rekapitulacijaCekova(Connection& c, const std::vector<qint64>& idCekova, qint64 idFirme,
                                const QDate& od, const QDate& do_) {
    ReportData data;
    data.datasets[master] = firma(c, idFirme);
    const QString list = Format::listaId(idCekova);
    data.details = [&c, list, idFirme, od, do_](const ReportDataset&, int) {
        Query q(c);
        q.setSql(
            QStringLiteral("select *,\n(select naziv from firme where ID=:id_fir) as naziv,\n") +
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

}  // namespace Izvestaji
