/*
 * Computes the overview figures. sqlPregleda builds one select of eight scalar subqueries over
 * cekovi, OsveziPregled binds the period and the seven-day cutoff and reads the results into
 * Pokazatelji, and redovi turns them into label and value pairs. sqlNedelja and dospecePoNedeljama
 * sum unrealised amounts by week. The firm id is written into the SQL text, while dates are bound
 * as parameters; an idFirme of 0 or below means all firms.
 */
#include "core/overview/Pregled.h"

#include <QStringList>

#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"

namespace Pregled {

namespace {
// The spaced dash that joins the parts of a label.
const QString crtica = QStringLiteral(" \u2014 ");
}

std::vector<Registri::Naziv> UcitajFirmePregleda(Connection& c) {
    Query q(c);
    // collate nocase sorts names that differ only in case next to each other, and id breaks ties
    // between them.
    q.setSql(QStringLiteral("select id,naziv from firme order by naziv collate nocase,id"));
    q.setWholeResult();
    std::vector<Registri::Naziv> firme;
    for (q.open(); !q.eof(); q.next()) {
        firme.push_back({q.asInteger(0), q.asText(1)});
    }
    return firme;
}

QString sqlPregleda(qint64 idFirme) {
    const bool firma = idFirme > 0;
    // The id goes into the SQL only as the digits that QString::number produces.
    const QString id = QString::number(idFirme);
    const QString uslovFirme = firma ? QStringLiteral(" where id_firme=") + id : QString();
    // otvoren ends with " and " or " where ", so sedam can append its condition directly.
    const QString otvoren =
        firma ? uslovFirme + QStringLiteral(" and ") : QStringLiteral(" where ");
    const QString period =
        firma ? QStringLiteral(" where id_firme=") + id +
                    QStringLiteral(" and d_dospeca>=:periodod and d_dospeca<=:perioddo")
              : QStringLiteral(" where d_dospeca>=:periodod and d_dospeca<=:perioddo");
    const QString nereal = QStringLiteral(" and coalesce(realizovano,0)=0");
    const QString real = QStringLiteral(" and coalesce(realizovano,0)<>0");
    // sedam has no lower bound and ignores the period. It takes every unrealised cheque due up to
    // today plus 7, overdue ones included.
    const QString sedam =
        otvoren + QStringLiteral(" coalesce(realizovano,0)=0 and d_dospeca<=:do7");
    // Each count and its sum share one condition. coalesce turns the sum of an empty set into 0
    // instead of NULL. Any nonzero realizovano counts as realised, and NULL counts as unrealised.
    const QStringList sub{
        QStringLiteral("(select count(*) from cekovi") + period +
            QStringLiteral(") as period_cekovi"),
        QStringLiteral("(select coalesce(sum(iznos),0) from cekovi") + period +
            QStringLiteral(") as period_vrednost"),
        QStringLiteral("(select count(*) from cekovi") + period + nereal +
            QStringLiteral(") as period_nerealizovani"),
        QStringLiteral("(select coalesce(sum(iznos),0) from cekovi") + period + nereal +
            QStringLiteral(") as period_suma_nerealizovani"),
        QStringLiteral("(select count(*) from cekovi") + period + real +
            QStringLiteral(") as period_realizovani"),
        QStringLiteral("(select coalesce(sum(iznos),0) from cekovi") + period + real +
            QStringLiteral(") as period_suma_realizovani"),
        QStringLiteral("(select count(*) from cekovi") + sedam +
            QStringLiteral(") as nerealizovani7"),
        QStringLiteral("(select coalesce(sum(iznos),0) from cekovi") + sedam +
            QStringLiteral(") as suma_nerealizovanih7"),
    };
    // The outer select has no from clause, so it yields a single row of eight columns, which
    // OsveziPregled reads by name.
    return QStringLiteral("select ") + sub.join(QStringLiteral(", "));
}

Pokazatelji OsveziPregled(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_,
                          const QDate& danas) {
    Query q(c);
    q.setSql(sqlPregleda(idFirme));
    // The bound is inclusive (<=). For today, 10 March, it is 17 March.
    q.bindDate(QStringLiteral("do7"), danas.addDays(7));
    q.bindDate(QStringLiteral("periodod"), od);
    q.bindDate(QStringLiteral("perioddo"), do_);
    q.setWholeResult();
    // eof is not checked, because the select always returns exactly one row.
    q.open();
    Pokazatelji p;
    p.period_cekovi = q.asInt(u"period_cekovi");
    p.period_vrednost = q.asDouble(u"period_vrednost");
    p.period_nerealizovani = q.asInt(u"period_nerealizovani");
    p.period_suma_nerealizovani = q.asDouble(u"period_suma_nerealizovani");
    p.period_realizovani = q.asInt(u"period_realizovani");
    p.period_suma_realizovani = q.asDouble(u"period_suma_realizovani");
    p.nerealizovani7 = q.asInt(u"nerealizovani7");
    p.suma_nerealizovanih7 = q.asDouble(u"suma_nerealizovanih7");
    return p;
}

std::vector<std::pair<QString, QString>> redovi(const Pokazatelji& p, const QDate& od,
                                                const QDate& do_, const Format::Separators& s) {
    // Every amount row uses the same separators and ends with RSD.
    const auto rsd = [&s](double v) { return Format::iznos(v, s) + QStringLiteral(" RSD"); };
    return {
        {ui("Statistika za period ") + Format::datum(od) + crtica + Format::datum(do_), QString()},
        {ui("Čekovi u periodu"), QString::number(p.period_cekovi)},
        {ui("Vrednost čekova u periodu"), rsd(p.period_vrednost)},
        {ui("Nerealizovani u periodu"), QString::number(p.period_nerealizovani)},
        {ui("Realizovani u periodu"), QString::number(p.period_realizovani)},
        {ui("Suma nerealizovanih u periodu"), rsd(p.period_suma_nerealizovani)},
        {ui("Suma realizovanih u periodu"), rsd(p.period_suma_realizovani)},
        {ui("Nerealizovani čekovi") + crtica + ui("do narednih 7 dana"),
         QString::number(p.nerealizovani7)},
        {ui("Suma nerealizovanih čekova") + crtica + ui("do narednih 7 dana"),
         rsd(p.suma_nerealizovanih7)},
    };
}

QString sqlNedelja(qint64 idFirme) {
    // One pass over the firm's unrealised cheques due before the ninth week.
    QString sql = QStringLiteral("select coalesce(sum(case when d_dospeca<:d0 then iznos end),0)");
    // Week w covers d_w up to but not including d_{w+1}, so a cheque due on a boundary falls in
    // one week only. With today on the 1st, week 0 runs from the 1st to the 7th and a cheque due
    // on the 8th goes to week 1.
    for (int w = 0; w < 8; ++w) {
        sql += QStringLiteral(
                   ", coalesce(sum(case when d_dospeca>=:d%1 and d_dospeca<:d%2 then "
                   "iznos end),0)")
                   .arg(w)
                   .arg(w + 1);
    }
    // :d8 is today plus 56 days. Cheques due after it are left out of all nine sums.
    sql += QStringLiteral(" from cekovi where coalesce(realizovano,0)=0 and d_dospeca<:d8");
    if (idFirme > 0) {
        sql += QStringLiteral(" and id_firme=") + QString::number(idFirme);
    }
    return sql;
}

Nedelje dospecePoNedeljama(Connection& c, qint64 idFirme, const QDate& danas) {
    Query q(c);
    q.setSql(sqlNedelja(idFirme));
    // There are nine parameters, d0 to d8, one more than the number of weeks, hence <= 8.
    for (int w = 0; w <= 8; ++w) {
        q.bindDate(QStringLiteral("d%1").arg(w), danas.addDays(7 * w));
    }
    q.setWholeResult();
    q.open();
    Nedelje n;
    // Column 0 holds the overdue sum, and columns 1 to 8 hold the weeks in order.
    n.kasni = q.asDouble(0);
    for (int w = 0; w < 8; ++w) {
        n.iznosi[w] = q.asDouble(w + 1);
    }
    return n;
}

}  // namespace Pregled
