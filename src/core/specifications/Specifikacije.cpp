/*
 * Reads the filtered list of specifications and the cheques of one specification, deletes
 * specifications, and takes cheques out of one. The list query is built from uslovFiltera and
 * sqlListe, with the date range bound separately. Both changing operations run their body through
 * uzOvlascenje with the caller's transaction. Inside it they open a WorkScope and a Savepoint, and
 * commit only after every statement has gone through.
 */
#include "core/specifications/Specifikacije.h"

#include <QStringList>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Savepoint.h"
#include "core/data/Transaction.h"
#include "core/data/UzOvlascenje.h"

namespace Specifikacije {

// Each condition starts with " and ", so the result can follow "where 1=1" whether it is empty or
// not; for example, idFirme 5 with the other two ids at -1 gives " and ID_FIRME=5".
QString uslovFiltera(const Filter& f) {
    QString uslov;
    if (f.idFirme != -1) {
        uslov += QStringLiteral(" and ID_FIRME=") + QString::number(f.idFirme);
    }
    if (f.idTrasata != -1) {
        uslov += QStringLiteral(" and ID_TRASATA=") + QString::number(f.idTrasata);
    }
    if (f.idPrijemno != -1) {
        uslov += QStringLiteral(" and ID_PRIJEMNO=") + QString::number(f.idPrijemno);
    }
    return uslov;
}

QString sqlListe(const Filter& f) {
    const QString uslov = uslovFiltera(f);
    // The three sub-selects fetch the firm's, the drawee bank's and the receiving bank's names by
    // their ids, and these come back as firma, trasat and pm_banka.
    QStringList lines{
        QStringLiteral("select *,"),
        QStringLiteral("(select naziv from firme where ID=S.ID_FIRME) as firma,"),
        QStringLiteral("(select naziv from banke where ID=S.ID_TRASATA) as trasat,"),
        QStringLiteral("(select naziv from banke where ID=S.ID_PRIJEMNO) as pm_banka"),
        QStringLiteral("from specifikacije S where 1=1")};
    // With no filter chosen nothing is added, and the date range alone limits the list.
    if (!uslov.isEmpty()) {
        lines << uslov;
    }
    // The date bounds stay as :dod and :ddo placeholders and are bound by the caller, so only the
    // ids are written into the text; equal dates sort by id.
    lines << QStringLiteral("and (datum >=:dod and datum<=:ddo)")
          << QStringLiteral("order by DATUM DESC,ID");
    return lines.join(QLatin1Char('\n'));
}

std::vector<Red> UcitajSpecifikacije(Connection& c, const Filter& f) {
    Query q(c);
    q.setSql(sqlListe(f));
    q.bindDate(QStringLiteral("dod"), f.od);
    q.bindDate(QStringLiteral("ddo"), f.doDatuma);
    std::vector<Red> rows;
    for (q.open(); !q.eof(); q.next()) {
        Red r;
        // The value shown in the list is the stored column vrednost, not a sum over the cheques.
        r.spec = {q.asInteger(u"id"), q.asDouble(u"vrednost")};
        r.datum = q.asDate(u"datum");
        r.br = q.asInt(u"br");
        r.firma = q.asText(u"firma");
        r.trasat = q.asText(u"trasat");
        r.pmBanka = q.asText(u"pm_banka");
        rows.push_back(std::move(r));
    }
    q.close();
    return rows;
}

std::vector<Cek> UcitajCekoveSpecifikacije(Connection& c, qint64 idSpec) {
    Query q(c);
    // ozn is the business unit's label, looked up through the cheque's id_radnje.
    q.setSql(
        QStringLiteral("select *,(select oznaka from radnje where id=C.id_radnje) as ozn from "
                       "cekovi C where id_spec=:id_spec order by C.id"));
    q.bindInt(QStringLiteral("id_spec"), idSpec);
    std::vector<Cek> rows;
    for (q.open(); !q.eof(); q.next()) {
        rows.push_back({q.asInteger(u"id"), q.asDouble(u"iznos"), q.asInteger(u"id_spec"),
                        q.asText(u"ozn"), q.asText(u"ser_br"), q.asText(u"br_rn"),
                        q.asDate(u"d_prijema")});
    }
    q.close();
    return rows;
}

Odbijanje obrisiSpecifikacije(Connection& c, Transaction& t, const std::vector<qint64>& ids) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        Query q(c);
        // An empty list runs no statement and counts as success, not as a refusal.
        if (ids.empty()) {
            return {};
        }
        const QString list = Format::listaId(ids);
        WorkScope posao(t);
        // Both statements below run under this savepoint, and the release and commit come only
        // after both have executed.
        Savepoint sp(q.connection());
        q.clear();
        // Every cheque of any listed specification is detached, selected by id_spec before the
        // rows it points to are deleted.
        q.add(QStringLiteral("update cekovi set id_spec=0,realizovano=false"));
        q.add(QStringLiteral("where id_spec in (") + list + QLatin1Char(')'));
        q.exec();
        q.clear();
        q.add(QStringLiteral("DELETE FROM specifikacije"));
        q.add(QStringLiteral("where id in (") + list + QLatin1Char(')'));
        q.exec();
        sp.release();
        posao.commit();
        return {};
    });
}

Odbijanje ukloniCekove(Connection& c, Transaction& t, qint64 idSpec,
                       const std::vector<qint64>& cekIds, double& uklonjeno) {
    // Zeroed first, so any refusal or early return reports that nothing was taken out.
    uklonjeno = 0;
    return uzOvlascenje(t, [&]() -> Odbijanje {
        Query q(c);
        if (cekIds.empty()) {
            return {};
        }
        const QString list = Format::listaId(cekIds);
        // Another clerk may have deleted the specification, or taken some of
        // its cheques, since the list was read: then nothing changes. The
        // specification is held meanwhile and let go with the refusal.
        WorkScope posao(t);
        // The row lock comes before the existence check, so the specification cannot be deleted
        // between the check and the updates below.
        c.lockRow(QStringLiteral("specifikacije"), idSpec);
        q.setSql(QStringLiteral("select count(*) from specifikacije where id=:id"));
        q.bindInt(QStringLiteral("id"), idSpec);
        q.open();
        const bool postoji = q.asInteger(0) > 0;
        q.close();
        if (!postoji) {
            return Odbijanje::promenjeno(
                ui("Specifikacija je u međuvremenu obrisana; ništa nije promenjeno. "
                   "Osvežite listu."));
        }
        double izn = 0;
        bool sve = false;
        {
            Savepoint sp(q.connection());
            q.clear();
            // The sum must be read before the update, because afterwards these cheques no longer
            // carry id_spec=:id and would add up to 0.
            q.add(QStringLiteral("select coalesce(sum(iznos),0) as izn from cekovi"));
            q.add(QStringLiteral("where id in (") + list + QStringLiteral(") and id_spec=:id"));
            q.bindInt(QStringLiteral("id"), idSpec);
            q.open();
            izn = q.asDouble(u"izn");
            q.close();
            q.clear();
            q.add(QStringLiteral("update cekovi set id_spec=0,realizovano=false"));
            q.add(QStringLiteral("where id in (") + list + QStringLiteral(") and id_spec=:id"));
            q.bindInt(QStringLiteral("id"), idSpec);
            // exec returns the number of rows changed. For example, with ids 4,7,9 and cheque 7
            // already on another specification, 2 rows change, 2 is not 3, and the value is left
            // as it is.
            sve = q.exec() == static_cast<int>(cekIds.size());
            if (sve) {
                q.clear();
                // The value is lowered by the amount summed above, only once every requested
                // cheque has been detached.
                q.add(QStringLiteral("update specifikacije set vrednost=(vrednost-:izn)"));
                q.add(QStringLiteral("where id=:id"));
                q.bindDouble(QStringLiteral("izn"), izn);
                q.bindInt(QStringLiteral("id"), idSpec);
                q.exec();
                // The release happens only on full success; when sve is false the scope closes
                // without it and the refusal below is returned.
                sp.release();
            }
        }
        if (!sve) {
            return Odbijanje::promenjeno(
                ui("Neki od izabranih čekova više nisu na ovoj specifikaciji (izmenio ih je "
                   "drugi korisnik); ništa nije promenjeno. Osvežite listu."));
        }
        posao.commit();
        // Set only after the commit, so the caller sees the amount only for a committed change.
        uklonjeno = izn;
        return {};
    });
}

// %1 and %2 take the counts, and %3 and %4 take the two values formatted by Format::iznos; for
// example, 2 of 10 gives "[2/10]".
QString tekstStatusa(int izabrano, int ukupno, double izabranaVrednost, double ukupnaVrednost) {
    return ui("Broj selektovanih specifikacija = [%1/%2]       vrednost = [ %3 / %4 rsd ]")
        .arg(izabrano)
        .arg(ukupno)
        .arg(Format::iznos(izabranaVrednost), Format::iznos(ukupnaVrednost));
}

}  // namespace Specifikacije
