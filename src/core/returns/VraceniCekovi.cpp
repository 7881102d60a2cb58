/*
 * Keeps the bank's returns of realised cheques in vraceni_cekovi: one row per cheque with the
 * return's date, reason and note, plus a settlement code and date left null until izmiri fills
 * them. Functions that touch the table ask imaTabelu first; without it the readers find no returns
 * (istorijaRacuna still counts open cheques) and the commands refuse. The three commands run
 * inside uzOvlascenje, check their rules through the same helpers as the zastoNe questions, and
 * write and commitRetaining only when nothing refused.
 */
#include "core/returns/VraceniCekovi.h"

#include "core/cheques/KontrolaRacuna.h"
#include "core/common/Natpis.h"
#include "core/common/Tekstovi.h"
#include "core/data/Connection.h"
#include "core/data/KanonskiRacun.h"
#include "core/data/Migracije.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"
#include "core/data/UzOvlascenje.h"

namespace VraceniCekovi {

namespace {

// Serbian plural forms: 1, 21 ... / 2-4, 22-24 ... / the rest (and 11-14).
int oblik(int n) {
    // Picks a word form from the last one and two digits: 1, 21, 101 give 0; 2, 23, 104 give 1; 0,
    // 5, 11, 12, 114 give 2, since 11-14 take the plural despite their last digit.
    const int d = n % 10;
    const int s = n % 100;
    if (d == 1 && s != 11) {
        return 0;
    }
    if (d >= 2 && d <= 4 && (s < 12 || s > 14)) {
        return 1;
    }
    return 2;
}

// Why the register has no table of returns: the reason itself, asked only
// when a command is refused.
QString bezTabele(Connection& c) {
    return ui("Baza nema tabelu vraćenih čekova: ") + Migracije::zastoNedostaju(c);
}

}  // namespace

// Stored codes are these positions plus one, so reordering or inserting items changes what rows
// already in the database mean; only appending keeps them.
QStringList razlozi() {
    return {QStringLiteral(UI_TEKST("nedovoljno sredstava")),
            QStringLiteral(UI_TEKST("ugašen račun")), QStringLiteral(UI_TEKST("neispravan potpis")),
            QStringLiteral(UI_TEKST("opozvan ček")), QStringLiteral(UI_TEKST("drugo"))};
}

QStringList izmirenja() {
    return {QStringLiteral(UI_TEKST("naplaćen gotovinom")),
            QStringLiteral(UI_TEKST("ponovo realizovan")), QStringLiteral(UI_TEKST("otpisan"))};
}

// 0, negatives and codes past the list give an empty string, which the commands take as no choice
// made.
QString tekstRazloga(int razlog) {
    const QStringList all = razlozi();
    return razlog >= 1 && razlog <= all.size() ? all[razlog - 1] : QString();
}

QString tekstIzmirenja(int izmirenje) {
    const QStringList all = izmirenja();
    return izmirenje >= 1 && izmirenje <= all.size() ? all[izmirenje - 1] : QString();
}

// izmirenje 0 is the unsettled state; otherwise the settlement's date and name are appended.
QString tekstStanja(const Povracaj& p) {
    QString text =
        ui("Vraćen od banke %1 (%2)").arg(Format::datum(p.datum), uiIz(tekstRazloga(p.razlog)));
    if (p.izmirenje == 0) {
        return text + ui(", nije izmiren");
    }
    return text + ui(", izmiren %1 (%2)")
                      .arg(Format::datum(p.datumIzmirenja), uiIz(tekstIzmirenja(p.izmirenje)));
}

bool imaTabelu(Connection& c) {
    return c.hasTable(QStringLiteral("vraceni_cekovi"));
}

namespace {

// The cheque's return, the table being there.
std::optional<Povracaj> procitaj(Connection& c, qint64 idCeka) {
    // The caller must have checked imaTabelu. A null settlement code reads as 0 and a null date
    // leaves datumIzmirenja invalid, as for a row just inserted by oznaciVracen.
    Query q(c);
    q.setSql(QStringLiteral(
        "select d_vracanja,razlog,napomena,izmirenje,d_izmirenja from vraceni_cekovi "
        "where id_ceka=:id"));
    q.bindInt(QStringLiteral("id"), idCeka);
    q.open();
    if (q.eof()) {
        return std::nullopt;
    }
    Povracaj p;
    p.idCeka = idCeka;
    p.datum = q.asDate(0);
    p.razlog = q.asInt(1);
    p.napomena = q.asText(2);
    p.izmirenje = q.isNull(3) ? 0 : q.asInt(3);
    if (!q.isNull(4)) {
        p.datumIzmirenja = q.asDate(4);
    }
    return p;
}

// Why the cheque cannot be returned at all; its realisation date (invalid
// when not stored) when it can.
QString odbijVracanje(Connection& c, qint64 idCeka, QDate& realizovan) {
    // Checks in this order, returning the first reason: no table, no such cheque, not realised,
    // already returned. realizovan is set only once the cheque is known to be realised, and stays
    // invalid when its date is null.
    if (!imaTabelu(c)) {
        return bezTabele(c);
    }
    Query q(c);
    q.setSql(QStringLiteral("select realizovano,d_realizacije from cekovi where id=:id"));
    q.bindInt(QStringLiteral("id"), idCeka);
    q.open();
    if (q.eof()) {
        return ui("Ček ne postoji u evidenciji.");
    }
    if (!q.asFlag(0)) {
        return ui("Ček nije realizovan: banka može vratiti samo realizovan ček.");
    }
    realizovan = q.isNull(1) ? QDate() : q.asDate(1);
    q.close();
    if (const auto bio = procitaj(c, idCeka)) {
        return ui("Ček je već označen kao vraćen (%1).").arg(Format::datum(bio->datum));
    }
    return {};
}

// Why the return read (nothing: none) cannot be settled.
QString odbijIzmirenje(const std::optional<Povracaj>& p) {
    // No return read means nothing to settle; a non-zero code means it is already settled.
    if (!p) {
        return ui("Ček nije označen kao vraćen: prvo zabeležite vraćanje.");
    }
    if (p->izmirenje != 0) {
        return ui("Vraćen ček je već izmiren (%1, %2).")
            .arg(tekstIzmirenja(p->izmirenje), Format::datum(p->datumIzmirenja));
    }
    return {};
}

}  // namespace

std::optional<Povracaj> povracajCeka(Connection& c, qint64 idCeka) {
    return imaTabelu(c) ? procitaj(c, idCeka) : std::nullopt;
}

QString zastoNeVracanje(Connection& c, qint64 idCeka) {
    QDate realizovan;
    return odbijVracanje(c, idCeka, realizovan);
}

QString zastoNeIzmirenje(Connection& c, qint64 idCeka) {
    return imaTabelu(c) ? odbijIzmirenje(procitaj(c, idCeka)) : bezTabele(c);
}

Odbijanje oznaciVracen(Connection& c, Transaction& t, const Povracaj& p) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        QDate realizovan;
        // The cheque is checked before the entered values, so a cheque that cannot be returned at
        // all gets that reason even when the form is also incomplete.
        if (const QString zasto = odbijVracanje(c, p.idCeka, realizovan); !zasto.isEmpty()) {
            return Odbijanje::pravilo(zasto);
        }
        if (tekstRazloga(p.razlog).isEmpty()) {
            return Odbijanje::pravilo(ui("Izaberite razlog vraćanja."));
        }
        if (!p.datum.isValid()) {
            return Odbijanje::pravilo(ui("Unesite datum vraćanja."));
        }
        if (const QString zasto = Tekstovi::zasto(p.napomena.trimmed(), Tekstovi::Polje::Napomena);
            !zasto.isEmpty()) {
            return Odbijanje::pravilo(zasto);
        }
        // Skipped when no realisation date is stored; a return on the realisation day itself is
        // allowed.
        if (realizovan.isValid() && p.datum < realizovan) {
            return Odbijanje::pravilo(ui("Datum vraćanja ne može biti pre datuma realizacije (%1).")
                                          .arg(Format::datum(realizovan)));
        }
        // The insert leaves izmirenje and d_izmirenja null, which procitaj reads as not settled.
        Query q(c);
        q.setSql(
            QStringLiteral("insert into vraceni_cekovi (id_ceka,d_vracanja,razlog,napomena) "
                           "values (:id,:datum,:razlog,:napomena)"));
        q.bindInt(QStringLiteral("id"), p.idCeka);
        q.bindDate(QStringLiteral("datum"), p.datum);
        q.bindInt(QStringLiteral("razlog"), p.razlog);
        q.bindText(QStringLiteral("napomena"), p.napomena.trimmed());
        q.exec();
        t.commitRetaining();
        return {};
    });
}

Odbijanje izmiri(Connection& c, Transaction& t, qint64 idCeka, int izmirenje, const QDate& datum) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        if (!imaTabelu(c)) {
            return Odbijanje::pravilo(bezTabele(c));
        }
        // p is present past the next check, since odbijIzmirenje refuses an empty one.
        const auto p = procitaj(c, idCeka);
        if (const QString zasto = odbijIzmirenje(p); !zasto.isEmpty()) {
            return Odbijanje::pravilo(zasto);
        }
        if (tekstIzmirenja(izmirenje).isEmpty()) {
            return Odbijanje::pravilo(ui("Izaberite način izmirenja."));
        }
        if (!datum.isValid()) {
            return Odbijanje::pravilo(ui("Unesite datum izmirenja."));
        }
        // Settling on the return day is allowed; only an earlier date is refused.
        if (datum < p->datum) {
            return Odbijanje::pravilo(ui("Datum izmirenja ne može biti pre datuma vraćanja (%1).")
                                          .arg(Format::datum(p->datum)));
        }
        Query q(c);
        q.setSql(QStringLiteral(
            "update vraceni_cekovi set izmirenje=:izmirenje,d_izmirenja=:datum where id_ceka=:id"));
        q.bindInt(QStringLiteral("izmirenje"), izmirenje);
        q.bindDate(QStringLiteral("datum"), datum);
        q.bindInt(QStringLiteral("id"), idCeka);
        q.exec();
        t.commitRetaining();
        return {};
    });
}

Odbijanje ponisti(Connection& c, Transaction& t, qint64 idCeka) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        // povracajCeka also gives nothing when the table is missing, so that case gets this
        // message rather than bezTabele's.
        if (!povracajCeka(c, idCeka)) {
            return Odbijanje::pravilo(ui("Ček nije označen kao vraćen."));
        }
        Query q(c);
        q.setSql(QStringLiteral("delete from vraceni_cekovi where id_ceka=:id"));
        q.bindInt(QStringLiteral("id"), idCeka);
        q.exec();
        t.commitRetaining();
        return {};
    });
}

std::vector<qint64> saPovracajem(Connection& c, const std::vector<qint64>& ids) {
    std::vector<qint64> result;
    // An empty list returns at once, so no query with an empty in () is built.
    if (ids.empty() || !imaTabelu(c)) {
        return result;
    }
    Query q(c);
    // The ids are written into the SQL text by Format::listaId rather than bound; results come in
    // ascending id order.
    q.setSql(QStringLiteral("select id_ceka from vraceni_cekovi where id_ceka in (") +
             Format::listaId(ids) + QStringLiteral(") order by id_ceka"));
    for (q.open(); !q.eof(); q.next()) {
        result.push_back(q.asInteger(0));
    }
    return result;
}

QString sqlIstorije(bool saPovracajima) {
    // Both variants share this filter, the account column in canonical form equal to :rn with
    // cheque :bez left out, and yield four columns: unsettled return count and sum, then
    // unrealised count and sum, a null realizovano counting as unrealised.
    const QString uslov = QStringLiteral(" where ") + kanonskiRacunSql(QStringLiteral("c.br_rn")) +
                          QStringLiteral("=:rn and c.id<>:bez");
    if (!saPovracajima) {
        // Without the table the first two columns are constant zeros, so the caller reads the same
        // positions either way.
        return QStringLiteral(
                   "select 0,0,count(case when coalesce(c.realizovano,0)=0 then 1 end),"
                   "coalesce(sum(case when coalesce(c.realizovano,0)=0 then c.iznos end),0) "
                   "from cekovi c") +
               uslov;
    }
    // The left join keeps every cheque; a non-null v.id marks one with a return, and a null
    // izmirenje keeps only the unsettled.
    return QStringLiteral(
               "select count(case when v.id is not null and v.izmirenje is null then 1 end),"
               "coalesce(sum(case when v.id is not null and v.izmirenje is null then c.iznos "
               "end),0),"
               "count(case when coalesce(c.realizovano,0)=0 then 1 end),"
               "coalesce(sum(case when coalesce(c.realizovano,0)=0 then c.iznos end),0) "
               "from cekovi c left join vraceni_cekovi v on v.id_ceka=c.id") +
           uslov;
}

Istorija istorijaRacuna(Connection& c, const QString& brRn, qint64 bez) {
    Istorija i;
    // An empty account number gives all zeros without querying.
    if (brRn.isEmpty()) {
        return i;
    }
    // One pass over the account's cheques on the index of the account's
    // written form; the return of each is found by its unique cheque id.
    Query q(c);
    q.setSql(sqlIstorije(imaTabelu(c)));
    q.setFewRows();
    q.bindText(QStringLiteral("rn"), KontrolaRacuna::kanonskiRacun(brRn));
    q.bindInt(QStringLiteral("bez"), bez);
    // An aggregate always yields one row, so the columns are read without an eof check.
    q.open();
    i.vraceni = q.asInt(0);
    i.iznosVracenih = q.asDouble(1);
    i.otvoreni = q.asInt(2);
    i.iznosOtvorenih = q.asDouble(3);
    q.close();
    // The shop query runs only when there is an unsettled return to name.
    if (i.vraceni == 0) {
        return i;
    }
    // Returns are few: naming their shops is a second look at the same
    // account's cheques, only when there are any.
    Query shops(c);
    // Driven by the account's index like the first look; each of its
    // cheques' return found by the cheque's id.
    shops.setSql(QStringLiteral("select coalesce(f.naziv,'') as firma,coalesce(r.oznaka,'') as "
                                "oznaka from cekovi c left join firme f on f.id=c.id_firme "
                                "left join radnje r on r.id=c.id_radnje where ") +
                 kanonskiRacunSql(QStringLiteral("c.br_rn")) +
                 QStringLiteral("=:rn and c.id<>:bez and exists (select 1 from vraceni_cekovi v "
                                "where v.id_ceka=c.id and v.izmirenje is null)"));
    shops.setFewRows();
    shops.bindText(QStringLiteral("rn"), KontrolaRacuna::kanonskiRacun(brRn));
    shops.bindInt(QStringLiteral("bez"), bez);
    for (shops.open(); !shops.eof(); shops.next()) {
        const QString firma = shops.asText(0);
        const QString oznaka = shops.asText(1);
        // Several cheques of one shop give the same label; the contains check keeps one of each
        // and the list is sorted afterwards, as in "Druga", "Prva (P1)".
        const QString radnja =
            oznaka.isEmpty() ? firma : firma + QStringLiteral(" (") + oznaka + u')';
        if (!i.radnje.contains(radnja)) {
            i.radnje << radnja;
        }
    }
    i.radnje.sort();
    return i;
}

QString tekstIstorije(const Istorija& i, const Format::Separators& s) {
    static const char* const vraceni[] = {UI_TEKST("vraćen ček"), UI_TEKST("vraćena čeka"),
                                          UI_TEKST("vraćenih čekova")};
    static const char* const otvoreni[] = {UI_TEKST("otvoren"), UI_TEKST("otvorena"),
                                           UI_TEKST("otvorenih")};
    // Example: vraceni 2 gives form 1, "vraćena čeka"; otvoreni 5 gives form 2, "otvorenih"; zero
    // still prints, as "0 vraćenih čekova".
    QString text = ui("Za ovaj račun: %1 %2 (%3 RSD), %4 %5 (%6 RSD)")
                       .arg(QString::number(i.vraceni), uiIz(vraceni[oblik(i.vraceni)]),
                            Format::iznos(i.iznosVracenih, s), QString::number(i.otvoreni),
                            uiIz(otvoreni[oblik(i.otvoreni)]), Format::iznos(i.iznosOtvorenih, s));
    if (!i.radnje.isEmpty()) {
        text += ui("; vraćeni u: ") + i.radnje.join(ui(", "));
    }
    return text;
}

Zbir neizmireni(Connection& c, qint64 idFirme) {
    Zbir z;
    if (!imaTabelu(c)) {
        return z;
    }
    Query q(c);
    QString sql = QStringLiteral(
        "select count(*),coalesce(sum(c.iznos),0) from vraceni_cekovi v join cekovi c on "
        "c.id=v.id_ceka "
        "where v.izmirenje is null");
    // A firm id above 0 is written into the SQL as a number; 0 or less counts every firm.
    if (idFirme > 0) {
        sql += QStringLiteral(" and c.id_firme=") + QString::number(idFirme);
    }
    q.setSql(sql);
    q.setWholeResult();
    q.open();
    z.broj = q.asInt(0);
    z.iznos = q.asDouble(1);
    return z;
}

// Return dates run from :od inclusive to :dodat exclusive, which lista binds as the day after the
// last wanted day, e.g. 1.8. to 31.8. becomes 1.8. up to 1.9.
QString sqlListe(qint64 idFirme) {
    QString sql = QStringLiteral(
        "select coalesce(f.naziv,'') as firma,coalesce(r.oznaka,'') as oznaka,c.ser_br,c.br_rn,"
        "c.iznos,c.d_dospeca,v.d_vracanja,v.razlog,coalesce(v.napomena,'') as napomena,"
        "v.izmirenje,v.d_izmirenja from vraceni_cekovi v join cekovi c on c.id=v.id_ceka "
        "left join firme f on f.id=c.id_firme left join radnje r on r.id=c.id_radnje "
        "where v.d_vracanja>=:od and v.d_vracanja<:dodat");
    if (idFirme > 0) {
        sql += QStringLiteral(" and c.id_firme=") + QString::number(idFirme);
    }
    return sql + QStringLiteral(" order by v.d_vracanja,c.id");
}

std::vector<Red> lista(Connection& c, qint64 idFirme, const QDate& od, const QDate& do_) {
    std::vector<Red> redovi;
    if (!imaTabelu(c)) {
        return redovi;
    }
    Query q(c);
    q.setSql(sqlListe(idFirme));
    q.bindDate(QStringLiteral("od"), od);
    // The last day counts whole.
    q.bindDate(QStringLiteral("dodat"), do_.addDays(1));
    for (q.open(); !q.eof(); q.next()) {
        Red r;
        r.firma = q.asText(0);
        r.oznaka = q.asText(1);
        r.serBr = q.asText(2);
        r.brRn = q.asText(3);
        r.iznos = q.asDouble(4);
        // A null due date leaves dospece invalid; a null settlement leaves izmirenje empty and
        // izmiren invalid, the unsettled state.
        if (!q.isNull(5)) {
            r.dospece = q.asDate(5);
        }
        r.vracen = q.asDate(6);
        r.razlog = tekstRazloga(q.asInt(7));
        r.napomena = q.asText(8);
        if (!q.isNull(9)) {
            r.izmirenje = tekstIzmirenja(q.asInt(9));
            r.izmiren = q.asDate(10);
        }
        redovi.push_back(std::move(r));
    }
    return redovi;
}

}  // namespace VraceniCekovi
