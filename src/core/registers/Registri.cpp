/*
 * Reads and writes the firme, radnje and banke tables on the caller's Connection and Transaction.
 * An add validates the fields through Tekstovi, inserts the row, commits while keeping the
 * transaction open, and returns the new row id. A correction runs under uzOvlascenje inside a
 * WorkScope. It locks the row, reads it again and compares it with the record its dialog was
 * filled from, and it writes only when nothing differs. A deletion first counts the references in
 * cekovi or specifikacije and refuses while any exist.
 */
#include "core/registers/Registri.h"

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/common/Razlike.h"
#include "core/common/Tekstovi.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Savepoint.h"
#include "core/data/Transaction.h"
#include "core/data/UzOvlascenje.h"
#include "core/registers/ListaRacuna.h"

namespace Registri {

namespace {

// The SQL must alias its count as broj and take a single :id parameter. The query is closed
// afterwards so the same Query can run the next statement, as the deletions do.
int count(Query& q, const QString& sql, qint64 id) {
    q.setSql(sql);
    q.bindInt(QStringLiteral("id"), id);
    q.open();
    const int n = q.asInt(QStringLiteral("broj"));
    q.close();
    return n;
}

bool postoji(Connection& c, const QString& sql, qint64 id) {
    Query q(c);
    return count(q, sql, id) > 0;
}

// Pointers avoid copying the texts. The fields are checked in the listed order, and the first one
// with a reason throws, so the message names one problem.
void proveri(std::initializer_list<std::pair<const QString*, Tekstovi::Polje>> polja) {
    for (const auto& [tekst, polje] : polja) {
        if (const QString zasto = Tekstovi::zasto(*tekst, polje); !zasto.isEmpty()) {
            throw Error(zasto);
        }
    }
}

// Every stored account is validated as an account number, not only the current one.
void proveriFirmu(const Firma& f) {
    using P = Tekstovi::Polje;
    proveri({{&f.naziv, P::Naziv}, {&f.adresa, P::Adresa}, {&f.mesto, P::Mesto}});
    for (const QString& racun : f.racuni) {
        proveri({{&racun, P::BrRn}});
    }
}

// Both marks are checked against the same Oznaka rules.
void proveriJedinicu(const Jedinica& j) {
    using P = Tekstovi::Polje;
    proveri({{&j.naziv, P::Naziv},
             {&j.adresa, P::Adresa},
             {&j.mesto, P::Mesto},
             {&j.oznaka, P::Oznaka},
             {&j.oznWings, P::Oznaka}});
}

void proveriBanku(const Banka& b) {
    using P = Tekstovi::Polje;
    proveri({{&b.naziv, P::Naziv}, {&b.mesto, P::Mesto}, {&b.brRn, P::BrRn}});
}

// The leading space lets this sentence be appended directly after a refusal message.
QString nijeUpisano() {
    return ui(" Izmena nije upisana; osvežite listu.");
}

// br_rn stores the current account's text next to the full list and its position. An out-of-range
// idRn is stored as -1, matching an empty brRn(). For example, accounts {"x","y"} with idRn 5
// store br_rn empty and id_rn -1. Both INSERT and UPDATE use this, so both statements must declare
// all six parameters.
void bindFirma(Query& q, const Firma& f) {
    q.bindText(QStringLiteral("naziv"), f.naziv);
    q.bindText(QStringLiteral("adresa"), f.adresa);
    q.bindText(QStringLiteral("mesto"), f.mesto);
    q.bindText(QStringLiteral("br_rn"), f.brRn());
    q.bindText(QStringLiteral("lista_rn"), ListaRacuna::kodiraj(f.racuni));
    q.bindInt(QStringLiteral("id_rn"), f.idRn >= 0 && f.idRn < f.racuni.size() ? f.idRn : -1);
}

// Only id and naziv are read from each row; any other columns that the select returns are ignored.
std::vector<Naziv> nazivi(Query& q, const QString& sql) {
    std::vector<Naziv> list;
    q.setSql(sql);
    q.setWholeResult();
    for (q.open(); !q.eof(); q.next()) {
        list.push_back({q.asInteger(QStringLiteral("id")), q.asText(QStringLiteral("naziv"))});
    }
    q.close();
    return list;
}

}  // namespace

// -1, or any position past the list's end, gives an empty string.
QString Firma::brRn() const {
    return idRn >= 0 && idRn < racuni.size() ? racuni[idRn] : QString();
}

// Column positions are looked up once before the loop and then read by index on each row. brRn
// here is the stored br_rn column, not derived from lista_rn.
std::vector<RedFirme> ucitajFirme(Connection& c) {
    Query q(c);
    std::vector<RedFirme> list;
    q.setSql(QStringLiteral("select * from firme order by id"));
    q.open();
    const int id = q.column(u"id");
    const int naziv = q.column(u"naziv");
    const int adresa = q.column(u"adresa");
    const int mesto = q.column(u"mesto");
    const int brRn = q.column(u"br_rn");
    for (; !q.eof(); q.next()) {
        list.push_back(
            {q.asInteger(id), q.asText(naziv), q.asText(adresa), q.asText(mesto), q.asText(brRn)});
    }
    q.close();
    return list;
}

std::vector<Jedinica> ucitajJedinice(Connection& c, qint64 idFirme) {
    Query q(c);
    std::vector<Jedinica> list;
    q.setSql(QStringLiteral("select * from radnje where id_firme=:id_firme order by id"));
    q.bindInt(QStringLiteral("id_firme"), idFirme);
    q.setWholeResult();
    for (q.open(); !q.eof(); q.next()) {
        list.push_back({q.asInteger(u"id"), q.asText(u"naziv"), q.asText(u"adresa"),
                        q.asText(u"mesto"), q.asText(u"oznaka"), q.asText(u"ozn_wings"),
                        q.asInteger(u"id_firme")});
    }
    q.close();
    return list;
}

std::vector<Banka> ucitajBanke(Connection& c) {
    Query q(c);
    std::vector<Banka> list;
    q.setSql(QStringLiteral("select * from banke order by id"));
    q.setWholeResult();
    for (q.open(); !q.eof(); q.next()) {
        list.push_back(
            {q.asInteger(u"id"), q.asText(u"naziv"), q.asText(u"mesto"), q.asText(u"br_rn")});
    }
    q.close();
    return list;
}

std::vector<Naziv> naziviFirmi(Connection& c) {
    Query q(c);
    return nazivi(q, QStringLiteral("select * from firme order by id"));
}

std::vector<Naziv> naziviBanaka(Connection& c) {
    Query q(c);
    return nazivi(q, QStringLiteral("select * from banke order by id"));
}

// Loads the full unit rows through ucitajJedinice() and keeps only each id and name, so the order
// stays by id.
std::vector<Naziv> naziviJedinica(Connection& c, qint64 idFirme) {
    std::vector<Naziv> list;
    for (const Jedinica& j : ucitajJedinice(c, idFirme)) {
        list.push_back({j.id, j.naziv});
    }
    return list;
}

// When no row matches, the result carries only the id, with an empty account list and idRn -1.
Firma procitajFirmu(Connection& c, qint64 id) {
    Query q(c);
    Firma f;
    f.id = id;
    q.setSql(QStringLiteral("select * from firme where id=:id_firme"));
    q.bindInt(QStringLiteral("id_firme"), id);
    q.open();
    if (!q.eof()) {
        f.naziv = q.asText(u"naziv");
        f.adresa = q.asText(u"adresa");
        f.mesto = q.asText(u"mesto");
        f.racuni = ListaRacuna::dekodiraj(q.asText(u"lista_rn"));
        const int idRn = q.asInt(u"id_rn");
        // A stored id_rn outside the decoded list is reset to -1, so brRn() and the position
        // always agree.
        f.idRn = idRn >= 0 && idRn < f.racuni.size() ? idRn : -1;
    }
    q.close();
    return f;
}

// Validation throws before any SQL runs, so invalid input writes nothing. commitRetaining makes
// the row permanent at once, and the id returned is the one lastInsertRowId reports for this
// connection afterwards.
qint64 dodajFirmu(Connection& c, Transaction& t, const Firma& f) {
    proveriFirmu(f);
    Query q(c);
    q.add(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn)"));
    q.add(QStringLiteral("VALUES (:naziv,:adresa,:mesto,:br_rn,:lista_rn,:id_rn)"));
    bindFirma(q, f);
    q.exec();
    t.commitRetaining();
    return Query::lastInsertRowId(c);
}

Odbijanje izmeniFirmu(Connection& c, Transaction& t, const Firma& procitana, const Firma& f) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        proveriFirmu(f);
        WorkScope posao(t);
        // The lock is taken before the row is read again, so the comparison and the update see the
        // same row. The record is identified by f.id alone.
        c.lockRow(QStringLiteral("firme"), f.id);
        if (!postoji(c, QStringLiteral("select count(*) as broj from firme where id=:id"), f.id)) {
            return Odbijanje::promenjeno(ui("Firma je u međuvremenu obrisana.") + nijeUpisano());
        }
        // The accounts are compared as one comma-joined text, so a reordered list also counts as a
        // change. The current account's text is compared separately. Razlike gathers every
        // difference into one message.
        const Firma sada = procitajFirmu(c, f.id);
        Razlike r;
        r.uporedi(ui("Naziv je u međuvremenu promenjen: %1 → %2."), procitana.naziv, sada.naziv);
        r.uporedi(ui("Adresa je u međuvremenu promenjena: %1 → %2."), procitana.adresa,
                  sada.adresa);
        r.uporedi(ui("Mesto je u međuvremenu promenjeno: %1 → %2."), procitana.mesto, sada.mesto);
        r.uporedi(ui("Računi firme su u međuvremenu promenjeni: %1 → %2."),
                  procitana.racuni.join(QStringLiteral(", ")),
                  sada.racuni.join(QStringLiteral(", ")));
        r.uporedi(ui("Tekući račun firme je u međuvremenu promenjen: %1 → %2."), procitana.brRn(),
                  sada.brRn());
        if (!r.prazne()) {
            return Odbijanje::promenjeno(r.tekst() + nijeUpisano());
        }
        Query q(c);
        q.add(QStringLiteral("UPDATE firme SET"));
        q.add(
            QStringLiteral("naziv=:naziv,adresa=:adresa,mesto=:mesto,br_rn=:br_rn,id_rn=:id_rn,"
                           "lista_rn=:lista_rn"));
        q.add(QStringLiteral("where id=:id"));
        bindFirma(q, f);
        q.bindInt(QStringLiteral("id"), f.id);
        q.exec();
        // posao.commit() is reached only after the UPDATE; the refusal returns leave before it.
        posao.commit();
        return {};
    });
}

qint64 dodajJedinicu(Connection& c, Transaction& t, const Jedinica& j) {
    proveriJedinicu(j);
    Query q(c);
    q.add(QStringLiteral("INSERT INTO radnje (naziv,adresa,mesto,oznaka,id_firme,ozn_wings)"));
    q.add(QStringLiteral("VALUES (:naziv,:adresa,:mesto,:oznaka,:id_firme,:ozn_wings)"));
    q.bindText(QStringLiteral("naziv"), j.naziv);
    q.bindText(QStringLiteral("adresa"), j.adresa);
    q.bindText(QStringLiteral("mesto"), j.mesto);
    q.bindText(QStringLiteral("oznaka"), j.oznaka);
    q.bindInt(QStringLiteral("id_firme"), j.idFirme);
    q.bindText(QStringLiteral("ozn_wings"), j.oznWings);
    q.exec();
    t.commitRetaining();
    return Query::lastInsertRowId(c);
}

// The row is read directly, and the Query is closed and cleared before the same object runs the
// UPDATE. The UPDATE sets five columns and leaves id_firme alone, so a correction never moves a
// unit to another firm.
Odbijanje izmeniJedinicu(Connection& c, Transaction& t, const Jedinica& procitana,
                         const Jedinica& j) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        proveriJedinicu(j);
        WorkScope posao(t);
        c.lockRow(QStringLiteral("radnje"), j.id);
        Query q(c);
        q.setSql(QStringLiteral("select * from radnje where id=:id"));
        q.bindInt(QStringLiteral("id"), j.id);
        q.open();
        if (q.eof()) {
            return Odbijanje::promenjeno(ui("Poslovna jedinica je u međuvremenu obrisana.") +
                                         nijeUpisano());
        }
        Razlike r;
        r.uporedi(ui("Naziv je u međuvremenu promenjen: %1 → %2."), procitana.naziv,
                  q.asText(u"naziv"));
        r.uporedi(ui("Adresa je u međuvremenu promenjena: %1 → %2."), procitana.adresa,
                  q.asText(u"adresa"));
        r.uporedi(ui("Mesto je u međuvremenu promenjeno: %1 → %2."), procitana.mesto,
                  q.asText(u"mesto"));
        r.uporedi(ui("Oznaka je u međuvremenu promenjena: %1 → %2."), procitana.oznaka,
                  q.asText(u"oznaka"));
        r.uporedi(ui("Oznaka za Wings je u međuvremenu promenjena: %1 → %2."), procitana.oznWings,
                  q.asText(u"ozn_wings"));
        q.close();
        if (!r.prazne()) {
            return Odbijanje::promenjeno(r.tekst() + nijeUpisano());
        }
        q.clear();
        q.add(QStringLiteral("UPDATE radnje SET"));
        q.add(QStringLiteral(
            "naziv=:naziv,adresa=:adresa,mesto=:mesto,oznaka=:oznaka,ozn_wings=:ozn_wings"));
        q.add(QStringLiteral("where id=:id"));
        q.bindText(QStringLiteral("naziv"), j.naziv);
        q.bindText(QStringLiteral("adresa"), j.adresa);
        q.bindText(QStringLiteral("mesto"), j.mesto);
        q.bindText(QStringLiteral("oznaka"), j.oznaka);
        q.bindText(QStringLiteral("ozn_wings"), j.oznWings);
        q.bindInt(QStringLiteral("id"), j.id);
        q.exec();
        posao.commit();
        return {};
    });
}

qint64 dodajBanku(Connection& c, Transaction& t, const Banka& b) {
    proveriBanku(b);
    Query q(c);
    q.add(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn)"));
    q.add(QStringLiteral("VALUES (:naziv,:mesto,:br_rn)"));
    q.bindText(QStringLiteral("naziv"), b.naziv);
    q.bindText(QStringLiteral("mesto"), b.mesto);
    q.bindText(QStringLiteral("br_rn"), b.brRn);
    q.exec();
    t.commitRetaining();
    return Query::lastInsertRowId(c);
}

// Banks follow the same lock, compare and update order as units, comparing name, place and account
// number.
Odbijanje izmeniBanku(Connection& c, Transaction& t, const Banka& procitana, const Banka& b) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        proveriBanku(b);
        WorkScope posao(t);
        c.lockRow(QStringLiteral("banke"), b.id);
        Query q(c);
        q.setSql(QStringLiteral("select * from banke where id=:id"));
        q.bindInt(QStringLiteral("id"), b.id);
        q.open();
        if (q.eof()) {
            return Odbijanje::promenjeno(ui("Banka je u međuvremenu obrisana.") + nijeUpisano());
        }
        Razlike r;
        r.uporedi(ui("Naziv je u međuvremenu promenjen: %1 → %2."), procitana.naziv,
                  q.asText(u"naziv"));
        r.uporedi(ui("Mesto je u međuvremenu promenjeno: %1 → %2."), procitana.mesto,
                  q.asText(u"mesto"));
        r.uporedi(ui("Broj računa je u međuvremenu promenjen: %1 → %2."), procitana.brRn,
                  q.asText(u"br_rn"));
        q.close();
        if (!r.prazne()) {
            return Odbijanje::promenjeno(r.tekst() + nijeUpisano());
        }
        q.clear();
        q.add(QStringLiteral("UPDATE banke SET"));
        q.add(QStringLiteral("naziv=:naziv,mesto=:mesto,br_rn=:br_rn"));
        q.add(QStringLiteral("where id=:id"));
        q.bindText(QStringLiteral("naziv"), b.naziv);
        q.bindText(QStringLiteral("mesto"), b.mesto);
        q.bindText(QStringLiteral("br_rn"), b.brRn);
        q.bindInt(QStringLiteral("id"), b.id);
        q.exec();
        posao.commit();
        return {};
    });
}

// Both reference checks run before any delete, so a refusal leaves the data untouched. An id that
// no longer exists deletes zero rows and still returns success.
Odbijanje obrisiFirmu(Connection& c, Transaction& t, qint64 id) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        Query q(c);
        if (count(q, QStringLiteral("select count(*) as broj from cekovi where id_firme=:id"),
                  id) >= 1) {
            return Odbijanje::pravilo(ui("Firmu nije moguće obrisati jer ima povezane čekove."));
        }
        if (count(q,
                  QStringLiteral("select count(*) as broj from specifikacije where id_firme=:id"),
                  id) >= 1) {
            return Odbijanje::pravilo(
                ui("Firmu nije moguće obrisati jer ima povezane specifikacije."));
        }
        // The firm and its units go together or not at all.
        Savepoint sp(q.connection());
        q.setSql(QStringLiteral("DELETE from firme where id=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.exec();
        q.setSql(QStringLiteral("DELETE from radnje where id_firme=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.exec();
        sp.release();
        t.commitRetaining();
        return {};
    });
}

// Only cheques are checked before deleting a unit; specifikacije are not counted here.
Odbijanje obrisiJedinicu(Connection& c, Transaction& t, qint64 id) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        Query q(c);
        if (count(q, QStringLiteral("select count(*) as broj from cekovi where id_radnje=:id"),
                  id) >= 1) {
            return Odbijanje::pravilo(
                ui("Poslovnu jedinicu nije moguće obrisati jer ima povezane čekove."));
        }
        q.setSql(QStringLiteral("DELETE from radnje where id=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.exec();
        t.commitRetaining();
        return {};
    });
}

Odbijanje obrisiBanku(Connection& c, Transaction& t, qint64 id) {
    return uzOvlascenje(t, [&]() -> Odbijanje {
        Query q(c);
        if (count(q, QStringLiteral("select count(*) as broj from cekovi where id_banke=:id"),
                  id) >= 1) {
            return Odbijanje::pravilo(ui("Banku nije moguće obrisati jer ima povezane čekove."));
        }
        // One :id binding serves both conditions, so a bank used as either trasat or prijemno in
        // any specification blocks the delete.
        if (count(
                q,
                QStringLiteral("select count(*) as broj from specifikacije where id_trasata=:id or "
                               "id_prijemno=:id"),
                id) >= 1) {
            return Odbijanje::pravilo(
                ui("Banku nije moguće obrisati jer ima povezane specifikacije."));
        }
        q.setSql(QStringLiteral("DELETE from banke where id=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.exec();
        t.commitRetaining();
        return {};
    });
}

}  // namespace Registri
