/*
 * Reads the due-date calendar. period turns the chosen view into a date range, OsveziKalendar runs
 * sqlKalendara with that range and a firm filter and packs the rows into Redovi, and OznaciVracene
 * then flags unsettled returns by cheque id. status, zbir and the text helpers turn rows into what
 * the screen shows. OznaciVracene must run after OsveziKalendar, because status checks the vracen
 * flag first.
 */
#include "core/overview/Kalendar.h"

#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/returns/VraceniCekovi.h"

#include <QHash>
#include <QSet>

namespace Kalendar {

Period period(Prikaz prikaz, const QDate& izabraniDan, const QDate& danas) {
    switch (prikaz) {
        case Prikaz::IzabraniDan:
            return {izabraniDan, izabraniDan};
        case Prikaz::Narednih7:
            return {danas, danas.addDays(7)};
        case Prikaz::Narednih30:
            return {danas, danas.addDays(30)};
    }
    // Reached only for a value outside the three enumerators, and it gives today alone.
    return {danas, danas};
}

std::vector<Registri::Naziv> UcitajFirme(Connection& c) {
    Query q(c);
    // Sorting by id after the name keeps firms that share a name in a stable order.
    q.setSql(QStringLiteral("select id,naziv from firme order by naziv,id"));
    std::vector<Registri::Naziv> firme;
    for (q.open(); !q.eof(); q.next()) {
        firme.push_back({q.asInteger(0), q.asText(1)});
    }
    return firme;
}

QString sqlKalendara(bool samoNerealizovani) {
    // The second branch brings in every unrealised cheque due before od, however old. A realised
    // cheque appears only when its due date lies in the range. The left join with coalesce gives
    // '' to a cheque with no firm, so that cheque is still listed.
    QString sql = QStringLiteral(
        "select c.d_dospeca,c.ser_br,c.iznos,c.realizovano,coalesce(f.naziv,'') firma,c.id from "
        "cekovi c left join firme f on f.id=c.id_firme where (:firma=0 or c.id_firme=:firma) and "
        "((c.d_dospeca>=:od and c.d_dospeca<=:dodat) or (coalesce(c.realizovano,0)=0 and "
        "c.d_dospeca<:od))");
    // This condition is joined to the whole where clause, so it also removes realised cheques that
    // fall inside the range.
    if (samoNerealizovani) {
        sql += QStringLiteral(" and coalesce(c.realizovano,0)=0");
    }
    return sql + QStringLiteral(" order by c.d_dospeca,c.ser_br,c.id");
}

Redovi OsveziKalendar(Connection& c, qint64 firma, const Period& p, bool samoNerealizovani) {
    Query q(c);
    q.setSql(sqlKalendara(samoNerealizovani));
    q.bindInt(QStringLiteral("firma"), firma);
    q.bindDate(QStringLiteral("od"), p.od);
    q.bindDate(QStringLiteral("dodat"), p.dodat);
    Redovi redovi;
    // A few firms name thousands of rows: each name is decoded once.
    QHash<QByteArray, quint32> firme;
    for (q.open(); !q.eof(); q.next()) {
        const QByteArrayView naziv = q.asUtf8(4);
        auto f = firme.constFind(QByteArray::fromRawData(naziv.data(), naziv.size()));
        if (f == firme.cend()) {
            f = firme.insert(QByteArray(naziv.data(), naziv.size()),
                             static_cast<quint32>(redovi.firme.size()));
            redovi.firme.push_back(QString::fromUtf8(naziv));
        }
        const QByteArrayView serBr = q.asUtf8(1);
        Red r;
        r.id = q.asInteger(5);
        r.dDospeca = q.asDateTime(0);
        r.iznos = q.asDouble(2);
        r.firma = *f;
        // The offset is taken before the append. For serials "A1" and then "B22", the first is at
        // 0 with length 2 and the second is at 2 with length 3.
        r.serBr = static_cast<quint32>(redovi.tekst.size());
        r.serBrDuzina = static_cast<quint32>(serBr.size());
        r.realizovano = q.asFlag(3);
        redovi.tekst.append(serBr);
        redovi.redovi.push_back(r);
    }
    return redovi;
}

void OznaciVracene(Connection& c, Redovi& redovi) {
    // When there are no rows, or the database has no returns table, every vracen flag stays false.
    if (redovi.empty() || !VraceniCekovi::imaTabelu(c)) {
        return;
    }
    Query q(c);
    // Only returns with no settlement (izmirenje is null) are counted.
    q.setSql(QStringLiteral("select id_ceka from vraceni_cekovi where izmirenje is null"));
    QSet<qint64> vraceni;
    for (q.open(); !q.eof(); q.next()) {
        vraceni.insert(q.value(0).toLongLong());
    }
    for (Red& r : redovi.redovi) {
        // The flag is assigned on every row, so a cheque whose return has been settled gets false.
        r.vracen = vraceni.contains(r.id);
    }
}

// The order of checks sets priority: a return outranks realisation, and realisation outranks
// dates. An unrealised cheque due yesterday is Kasni, one due today is Danas, and one due tomorrow
// is Predstoji.
Status status(const Red& r, const QDate& danas) {
    if (r.vracen) {
        return Status::Vracen;
    }
    if (r.realizovano) {
        return Status::Realizovan;
    }
    const QDate due = SqlDate::dateFromSerial(r.dDospeca);
    if (due < danas) {
        return Status::Kasni;
    }
    return due == danas ? Status::Danas : Status::Predstoji;
}

QString tekstStatusa(Status s) {
    switch (s) {
        case Status::Kasni:
            return ui("Kasni");
        case Status::Danas:
            return ui("Danas");
        case Status::Predstoji:
            return ui("Predstoji");
        case Status::Realizovan:
            return ui("Realizovan");
        case Status::Vracen:
            return ui("Vraćen");
    }
    return {};
}

Zbir zbir(const Redovi& redovi) {
    Zbir z;
    // Every row is counted whatever its status, so the sum includes realised and returned cheques.
    for (const Red& r : redovi) {
        ++z.broj;
        z.vrednost += r.iznos;
    }
    return z;
}

QString tekstRezimea(const Zbir& z, const Format::Separators& s) {
    return ui("Prikazano čekova: %1\r\nUkupna vrednost: %2 RSD")
        .arg(z.broj)
        .arg(Format::iznos(z.vrednost, s));
}

QString tekstBroja(const Zbir& z) {
    return ui("Ukupno čekova: %1").arg(z.broj);
}

QString tekstVrednosti(const Zbir& z, const Format::Separators& s) {
    return ui("Ukupna vrednost: ") + Format::iznos(z.vrednost, s) + QStringLiteral(" RSD");
}

}  // namespace Kalendar
