/*
 * Reads a filter's cheque list a page at a time, and counts and sums the same filter. Each object
 * keeps the last row read (its due date and id) and whether the end was reached. Calls to ucitaj
 * must therefore come in order on one object: the first starts at the top, and each later call
 * continues after the remembered row.
 */
#include "core/cheques/StraneCekova.h"

#include "core/cheques/ListaCekova.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"

int StraneCekova::ucitaj(Connection& db, ListaCekova& lista, int n, int broj,
                         const QSet<qint64>& preskoci, Oznake& oznake) {
    // Once the end is reached, no statement runs and 0 rows come back.
    if (kraj_) {
        return 0;
    }
    Cekovi::DeoListe deo;
    // The returned and series columns come from their tables only where the database has them;
    // otherwise they read 0, so the reading below finds the same three columns either way.
    deo.kolone =
        (db.hasTable(QStringLiteral("vraceni_cekovi"))
             ? QStringLiteral("(select case when izmirenje is null then 1 else 2 end from "
                              "vraceni_cekovi where id_ceka=C.id) as vracen,")
             : QStringLiteral("0 as vracen,")) +
        (db.hasTable(QStringLiteral("cekovi_serije"))
             ? QStringLiteral("(select redni_broj from cekovi_serije where id_ceka=C.id) as "
                              "mesto,(select r.broj from cekovi_serije s join serije r on "
                              "r.id=s.id_serije where s.id_ceka=C.id) as od,")
             : QStringLiteral("0 as mesto,0 as od,"));
    // Later pages take only rows after the last one read: an earlier due date, or the same date
    // with a smaller id.
    if (!pocetak_) {
        deo.posle = QStringLiteral("(C.d_dospeca<:kd or (C.d_dospeca=:kd and C.id<:kid))");
    }
    deo.najvise = n;
    Query q(db);
    q.setSql(Cekovi::sqlListe(f_, deo));
    Cekovi::veziFilter(q, f_);
    if (!pocetak_) {
        q.bindDouble(QStringLiteral("kd"), dospece_);
        q.bindInt(QStringLiteral("kid"), id_);
    }
    if (n > 0) {
        q.setWholeResult();
    }
    q.open();
    const ListaCekova::Kolone k = Cekovi::koloneListe(q);
    const int vracen = q.column(u"vracen");
    const int mesto = q.column(u"mesto");
    const int od = q.column(u"od");
    int procitano = 0;
    // Rows left out through preskoci still count and still move the position, so a page whose rows
    // were all skipped still counts as full.
    for (; !q.eof(); q.next(), ++procitano) {
        dospece_ = q.asDouble(k.dDospeca);
        id_ = q.asInteger(k.id);
        if (preskoci.contains(id_)) {
            continue;
        }
        lista.dodajRed(q, k, broj++);
        // 1 marks a returned cheque not yet settled, 2 a settled one, 0 one not returned.
        if (const int v = q.asInt(vracen); v > 0) {
            oznake.vraceni.insert(
                id_, v == 1 ? VraceniCekovi::Stanje::Neizmiren : VraceniCekovi::Stanje::Izmiren);
        }
        if (const int m = q.asInt(mesto); m > 0) {
            oznake.serije.insert(id_, Cekovi::tekstMesta(m, q.asInt(od)));
        }
    }
    q.close();
    pocetak_ = false;
    // A short page ends the list, as does n of 0. For example, n = 50 with 37 rows read sets
    // kraj_.
    kraj_ = n <= 0 || procitano < n;
    return procitano;
}

StraneCekova::Zbir StraneCekova::saberi(Connection& db, const Cekovi::Filter& f) {
    Cekovi::DeoListe deo;
    deo.zbir = true;
    Query q(db);
    q.setSql(Cekovi::sqlListe(f, deo));
    Cekovi::veziFilter(q, f);
    q.setWholeResult();
    q.open();
    Zbir z;
    z.broj = q.asInt(0);
    z.iznos = q.asDouble(1);
    return z;
}
