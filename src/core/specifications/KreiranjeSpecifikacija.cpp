#include "core/specifications/KreiranjeSpecifikacija.h"

#include <vector>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"

namespace KreiranjeSpecifikacija {

namespace {

struct Grupa {
    qint64 idBanke;
    qint64 idRadnje;
    double vrednost;
    // The group's cheques, read in the same pass as its sum.
    std::vector<qint64> cekovi;
};

std::vector<qint64> idIzListe(QStringView lista) {
    std::vector<qint64> ids;
    for (const QStringView id : lista.tokenize(QLatin1Char(','))) {
        bool ok = false;
        ids.push_back(id.toLongLong(&ok));
        if (!ok) {
            throw Error(ui("Neispravan id čeka: ") + id.toString());
        }
    }
    return ids;
}

std::vector<Grupa> grupe(Query& q, const Ulaz& u) {
    q.close();
    q.clear();
    // The one pass over the due range: each group's sum and its cheques.
    if (u.poBankama) {
        q.add(QStringLiteral(
            "select id_banke,sum(iznos) as vrednost,group_concat(id) as cekovi from Cekovi C"));
    } else {
        q.add(
            QStringLiteral("select id_banke,id_radnje,sum(iznos) as vrednost,group_concat(id) "
                           "as cekovi from Cekovi C"));
    }
    q.add(
        QStringLiteral("where realizovano=false and (d_dospeca>=:dod and d_dospeca<=:ddo) and "
                       "id_firme=:id_firme"));
    // Numbers are given in the groups' order; the order is said, not left
    // to the engine (a server's grouping may come in any order).
    q.add(u.poBankama ? QStringLiteral("GROUP BY ID_BANKE ORDER BY ID_BANKE")
                      : QStringLiteral("GROUP BY ID_BANKE,ID_RADNJE ORDER BY ID_BANKE,ID_RADNJE"));
    q.bindInt(QStringLiteral("id_firme"), u.idFirme);
    q.bindDate(QStringLiteral("dod"), u.dod);
    q.bindDate(QStringLiteral("ddo"), u.ddo);
    // The groups are read whole before any cheque is changed; a row per bank
    // (and unit), in one answer.
    q.setWholeResult();
    std::vector<Grupa> result;
    for (q.open(); !q.eof(); q.next()) {
        result.push_back({q.asInteger(u"id_banke"), u.poBankama ? 0 : q.asInteger(u"id_radnje"),
                          q.asDouble(u"vrednost"), idIzListe(q.asText(u"cekovi"))});
    }
    q.close();
    return result;
}

// The firm's last specification number; 0 when it has none.
int poslednjiBroj(Query& q, const Ulaz& u) {
    q.close();
    q.clear();
    q.add(QStringLiteral("select MAX(br) as broj from specifikacije where id_firme=:id_firme"));
    q.bindInt(QStringLiteral("id_firme"), u.idFirme);
    q.setWholeResult();
    q.open();
    const int br = q.asInt(u"broj");  // NULL (no specification yet) reads as 0
    q.close();
    return br;
}

// Writes the group's specification, numbered br, and marks its cheques. The
// marking goes with the next group's specification (or the COMMIT): one
// round trip a group on a server.
void zapisiGrupu(Query& q, const Ulaz& u, const Grupa& g, int br) {
    q.close();
    q.clear();
    q.add(QStringLiteral(
        "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece)"));
    q.add(QStringLiteral(
        "VALUES (:br,:id_trasata,:id_firme,:id_prijemno,:datum,:vrednost,:dospece) RETURNING id"));
    q.setFewRows();
    q.bindInt(QStringLiteral("br"), br);
    q.bindInt(QStringLiteral("id_trasata"), g.idBanke);
    q.bindInt(QStringLiteral("id_firme"), u.idFirme);
    q.bindInt(QStringLiteral("id_prijemno"), u.idPrijemno);
    q.bindDate(QStringLiteral("datum"), u.datumKreiranja);
    q.bindDate(QStringLiteral("dospece"), u.valutaNaloga);
    q.bindDouble(QStringLiteral("vrednost"), g.vrednost);
    q.open();
    const qint64 idSpec = q.asInteger(0);
    q.close();

    // The group's cheques by their ids: the rows the group was summed from,
    // found by key instead of another scan of the due range per bank.
    q.clear();
    q.add(QStringLiteral("UPDATE cekovi SET id_spec=:id_spec,realizovano=true,d_realizacije=:dr"));
    if (u.korekcijaDatuma) {
        q.add(QStringLiteral(",d_dospeca=:d_dospeca"));
    }
    q.add(QStringLiteral("where id in (") + Format::listaId(g.cekovi) + QLatin1Char(')'));
    if (u.korekcijaDatuma) {
        q.bindDate(QStringLiteral("d_dospeca"), u.valutaNaloga);
    }
    q.bindInt(QStringLiteral("id_spec"), idSpec);
    q.bindDate(QStringLiteral("dr"), u.valutaNaloga);
    q.execLater();
}

}  // namespace

int kreiraj(Connection& c, Transaction& t, const Ulaz& ulaz) {
    Query upit(c);
    Query upit1(c);
    // One run at a time per firm, on a register other clerks share: the
    // next number and the unrealised cheques are read only once a run of
    // another clerk for the same firm has committed, so no number is given
    // twice and no cheque lands in two specifications.
    // A failure leaves nothing of the run, and lets go of the firm for the
    // other clerks before it is told.
    WorkScope posao(t);
    c.hold(QStringLiteral("firme"), ulaz.idFirme);
    const std::vector<Grupa> list = grupe(upit, ulaz);
    int br = list.empty() ? 0 : poslednjiBroj(upit1, ulaz);
    for (const Grupa& g : list) {
        zapisiGrupu(upit1, ulaz, g, ++br);
    }
    posao.commit();
    return static_cast<int>(list.size());
}

qint64 poslednjaSpecifikacija(Connection& c) {
    Query q(c);
    q.setSql(QStringLiteral("select coalesce(max(id), 0) from specifikacije"));
    q.open();
    return q.asInteger(0);
}

int napravljenePosle(Connection& c, qint64 idFirme, qint64 posle) {
    Query q(c);
    q.setSql(QStringLiteral("select count(*) from specifikacije where id_firme=:f and id>:posle"));
    q.bindInt(QStringLiteral("f"), idFirme);
    q.bindInt(QStringLiteral("posle"), posle);
    q.open();
    return static_cast<int>(q.asInteger(0));
}

}  // namespace KreiranjeSpecifikacija
