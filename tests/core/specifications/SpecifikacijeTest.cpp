/*
 * Tests how specifikacije are created from due cheques and what later edits do to them.
 * KreiranjeSpecifikacija::kreiraj groups a firm's unrealised cheques due in a date range by drawee
 * bank, or by bank and unit. It writes one specifikacija per group, with the firm's next number
 * and the group's sum, and marks the cheques realised on it. The tests check numbering, grouping,
 * range bounds, date correction and complete undo on failure, as well as Specifikacije's removal,
 * deletion, list and filter. A per-group reference run written here is compared table by table
 * with kreiraj, and server-only tests run parallel clerks and the load tool on a shared register.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <atomic>
#include <thread>

#include "core/common/Error.h"
#include "core/data/DatabaseError.h"
#include "core/data/Registar.h"
#include "core/data/SqlDate.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/specifications/Specifikacije.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

namespace {

// Every date in the tests is an offset from this fixed day.
const QDate today(2026, 12, 16);

// A week's due cheques of the firm up to today, to the third bank.
KreiranjeSpecifikacija::Ulaz ulazFirme(int firm) {
    // The range runs from today − 7 to today, both days included as RangeBoundsStateAndOtherFirms
    // shows. The specifikacije go to bank 3 and are dated today. Their order date, today + 1, is
    // also the realisation date the cheques receive.
    KreiranjeSpecifikacija::Ulaz u;
    u.idFirme = firm;
    u.idPrijemno = 3;
    u.dod = today.addDays(-7);
    u.ddo = today;
    u.datumKreiranja = today;
    u.valutaNaloga = today.addDays(1);
    return u;
}

// Two firms, three banks and the cheques each test writes.
class SpecifikacijeTest : public ::testing::Test {
protected:
    // Firm 1 has units 1 and 2, firm 2 has unit 3, and bank 3 is the receiving bank.
    void SetUp() override {
        db.connection.execDirect(QStringLiteral(
            "insert into firme (id, naziv) values (1, 'F1'), (2, 'F2');"
            "insert into radnje (id, id_firme, oznaka) values (1, 1, 'R1'), (2, 1, 'R2'), (3, 2, "
            "'R3');"
            "insert into banke (id, naziv) values (1, 'B1'), (2, 'B2'), (3, 'Prijemna');"));
    }
    // Both the receipt and the due date are `due`; there is no serial or account; the cheque is
    // unrealised unless asked.
    qint64 cheque(int firm, int unit, int bank, const QDate& due, double amount,
                  bool realised = false) {
        return TestCek()
            .firma(firm)
            .radnja(unit)
            .banka(bank)
            .iznos(amount)
            .prijem(due)
            .dospece(due)
            .serBr(std::nullopt)
            .racun(std::nullopt)
            .realizovano(realised)
            .upisi(db.connection);
    }
    KreiranjeSpecifikacija::Ulaz ulaz(int firm) const { return ulazFirme(firm); }
    // Returns how many specifikacije the run created.
    int run(const KreiranjeSpecifikacija::Ulaz& u) {
        return KreiranjeSpecifikacija::kreiraj(db.connection, db.transaction, u);
    }
    // One "firm:number:drawee:value" entry per specifikacija, in id order, with the value cut to
    // an integer, e.g. 1:1:1:500.
    QString specs() {
        return db.scalar(QStringLiteral(
            "select group_concat(s, ' ') from (select id_firme || ':' || br || ':' || "
            "id_trasata || ':' || cast(vrednost as integer) as s from specifikacije order by id) "
            "t"));
    }
    TestDatabase db;
};

TEST_F(SpecifikacijeTest, NumbersPerFirmAcrossRuns) {
    cheque(1, 1, 2, today, 100);
    cheque(1, 1, 1, today, 200);
    cheque(1, 2, 1, today.addDays(-7), 300);  // the first day of the range
    cheque(2, 3, 1, today, 400);
    EXPECT_EQ(run(ulaz(1)), 2);
    // Bank 1 sums 200 + 300 = 500 across both units and bank 2 has 100. The numbers follow
    // ascending drawee bank.
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:500 1:2:2:100"));  // ascending drawee bank
    // Firm 2 numbers from 1 on its own, and firm 1's next run continues at 3.
    EXPECT_EQ(run(ulaz(2)), 1);
    cheque(1, 1, 1, today, 50);
    EXPECT_EQ(run(ulaz(1)), 1);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:500 1:2:2:100 2:1:1:400 1:3:1:50"));
    // The second identical run finds nothing.
    EXPECT_EQ(run(ulaz(1)), 0);
    // Each cheque is in one specification, whose value is the sum of its cheques.
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from specifikacije s where abs(vrednost - "
                                 "(select sum(iznos) from cekovi where id_spec=s.id)) > 0.001")),
        QStringLiteral("0"));
}

TEST_F(SpecifikacijeTest, PerBankOrPerBankAndUnit) {
    cheque(1, 1, 1, today, 100);
    cheque(1, 2, 1, today, 250);
    KreiranjeSpecifikacija::Ulaz u = ulaz(1);
    // Grouped by bank and unit, unit 1 (100) and unit 2 (250) become separate specifikacije.
    u.poBankama = false;
    u.korekcijaDatuma = false;  // the cheques stay in the range for the second run
    EXPECT_EQ(run(u), 2);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:100 1:2:1:250"));
    db.connection.execDirect(
        QStringLiteral("delete from specifikacije; update cekovi set realizovano=0, id_spec=0"));
    EXPECT_EQ(run(ulaz(1)), 1);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:350"));
}

TEST_F(SpecifikacijeTest, RangeBoundsStateAndOtherFirms) {
    // This is the only cheque that is in range, unrealised and of firm 1.
    const qint64 inside = cheque(1, 1, 1, today, 100);
    cheque(1, 1, 1, today.addDays(1), 1);   // a day after the range
    cheque(1, 1, 1, today.addDays(-8), 2);  // a day before it
    cheque(1, 1, 1, today, 4, true);        // realised already
    cheque(2, 3, 1, today, 8);              // another firm
    EXPECT_EQ(run(ulaz(1)), 1);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:100"));
    // The ids of the cheques now on a specifikacija must be exactly `inside`.
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(id) from cekovi where id_spec>0")),
              QString::number(inside));

    KreiranjeSpecifikacija::Ulaz empty = ulaz(1);
    empty.dod = today.addDays(5);  // an inverted range
    EXPECT_EQ(run(empty), 0);
    EXPECT_EQ(run(ulaz(-1)), 0);  // "<sve>" as firm matches no cheque
    // Neither empty run wrote a row.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("1"));
}

TEST_F(SpecifikacijeTest, DateCorrectionOnAndOff) {
    const qint64 a = cheque(1, 1, 1, today.addDays(-3), 100);
    KreiranjeSpecifikacija::Ulaz off = ulaz(1);
    off.korekcijaDatuma = false;
    // Without correction the due date stays today − 3; the realisation date is the order date
    // either way.
    run(off);
    // Reads a cheque's due date, realisation date and realised flag.
    auto dates = [this](qint64 id) {
        Query q(db.connection);
        q.setSql(QStringLiteral(
            "select d_dospeca, d_realizacije, realizovano from cekovi where id=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.open();
        return std::tuple{q.asDate(0), q.asDate(1), q.asFlag(2)};
    };
    EXPECT_EQ(dates(a), std::tuple(today.addDays(-3), today.addDays(1), true));
    const qint64 b = cheque(1, 1, 1, today.addDays(-2), 100);
    run(ulaz(1));
    // With correction, b's due date becomes the order date, today + 1. a is already realised, so
    // it is left untouched.
    EXPECT_EQ(dates(b), std::tuple(today.addDays(1), today.addDays(1), true));
    EXPECT_EQ(std::get<0>(dates(a)), today.addDays(-3));
}

TEST_F(SpecifikacijeTest, FailureMidwayLeavesNothingOfTheRun) {
    // The fault below is written in SQLite trigger syntax.
    SKIP_ON_SERVER("a fault made by an SQLite trigger");
    cheque(1, 1, 1, today, 100);
    cheque(1, 1, 2, today, 200);
    // There are three groups, on banks 1, 2 and 3, so the failing bank 2 group lies between groups
    // that would succeed.
    cheque(1, 1, 3, today, 300);
    // The cheques are committed first, so the counts below measure only what the run left.
    db.transaction.commitRetaining();
    // The second group's cheque update fails.
    db.connection.execDirect(
        QStringLiteral("create trigger kvar before update of id_spec on cekovi when new.id_banke=2 "
                       "begin select raise(abort, 'kvar diska'); end"));
    db.transaction.commitRetaining();
    // The trigger aborts the update of the bank 2 cheque, and kreiraj throws DatabaseError.
    EXPECT_THROW(run(ulaz(1)), DatabaseError);
    // The transaction stays open after the failure, so later work goes on in it.
    EXPECT_TRUE(db.transaction.active());
    // A later commit of other work stores nothing of the failed run.
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('posle')"));
    db.transaction.commitRetaining();
    // Other work has been committed since, so zero rows here means the run's writes were undone,
    // not merely left uncommitted.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from cekovi where realizovano<>0 or id_spec>0")),
        QStringLiteral("0"));
}

TEST_F(SpecifikacijeTest, DeletionAndRemovalKeepValuesAndStatesRight) {
    // Three cheques of bank 1 on units 1, 2 and 1. Grouped by bank alone, they form one
    // specifikacija of 600.
    const qint64 a = cheque(1, 1, 1, today, 100);
    const qint64 b = cheque(1, 2, 1, today, 200);
    const qint64 c = cheque(1, 1, 1, today, 300);
    run(ulaz(1));
    const qint64 spec = db.scalar(QStringLiteral("select id from specifikacije")).toInt();

    // Removing one of three lowers the value; a second removal of the same
    // cheque (a stale list: another clerk took it) changes nothing and says so.
    double uklonjeno = 0;
    EXPECT_EQ(
        Specifikacije::ukloniCekove(db.connection, db.transaction, spec, {b}, uklonjeno).tekst(),
        QString());
    // Removing b lowers the value to 400 and reports the 200 that was removed.
    EXPECT_DOUBLE_EQ(uklonjeno, 200);
    {
        const Odbijanje odbijanje =
            Specifikacije::ukloniCekove(db.connection, db.transaction, spec, {a, b}, uklonjeno);
        // b is no longer on the specifikacija, so the whole request is refused: a stays on it and
        // uklonjeno is reset to 0.
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
        EXPECT_DOUBLE_EQ(uklonjeno, 0);
        EXPECT_EQ(odbijanje.tekst(),
                  QStringLiteral("Neki od izabranih čekova više nisu na ovoj "
                                 "specifikaciji (izmenio ih je drugi korisnik); ništa "
                                 "nije promenjeno. Osvežite listu."));
    }
    // The value stays 400 after the refused removal.
    EXPECT_EQ(db.scalar(QStringLiteral("select vrednost from specifikacije")),
              QStringLiteral("400.0"));
    // b has no specifikacija and is not realised: "0" and "0" joined together.
    EXPECT_EQ(
        db.scalar(
            QStringLiteral("select id_spec || '' || realizovano from cekovi where id=%1").arg(b)),
        QStringLiteral("00"));
    std::vector<Specifikacije::Cek> rows =
        Specifikacije::UcitajCekoveSpecifikacije(db.connection, spec);
    // a and c remain, both on unit 1, which is marked R1.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ozn, QStringLiteral("R1"));

    // Deleting the specifikacija releases its cheques and keeps their realisation date.
    EXPECT_EQ(Specifikacije::obrisiSpecifikacije(db.connection, db.transaction, {spec}).tekst(),
              QString());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    Query q(db.connection);
    q.setSql(
        QStringLiteral("select id_spec, realizovano, d_realizacije from cekovi where id in (%1,%2)")
            .arg(a)
            .arg(c));
    int n = 0;
    // n counts the rows as the loop advances.
    for (q.open(); !q.eof(); q.next(), ++n) {
        EXPECT_EQ(q.asInteger(0), 0);
        EXPECT_FALSE(q.asFlag(1));
        // After release the realisation date stays today + 1.
        EXPECT_EQ(q.asDate(2), today.addDays(1));
    }
    EXPECT_EQ(n, 2);
    // Deleting it again (a stale row) touches nothing; taking cheques out of
    // it, neither.
    run(ulaz(1));
    // A snapshot of the specifikacije before the stale deletion.
    const QString before = specs();
    // Deleting an id that is already gone returns no refusal text and leaves the specifikacije as
    // they were.
    EXPECT_EQ(Specifikacije::obrisiSpecifikacije(db.connection, db.transaction, {spec}).tekst(),
              QString());
    EXPECT_EQ(specs(), before);
    {
        const Odbijanje odbijanje =
            Specifikacije::ukloniCekove(db.connection, db.transaction, spec, {a}, uklonjeno);
        // Removing cheques from a deleted specifikacija is refused as Promenjeno, with a message
        // of its own.
        EXPECT_EQ(odbijanje.vrsta(), Odbijanje::Vrsta::Promenjeno);
        EXPECT_EQ(odbijanje.tekst(),
                  QStringLiteral("Specifikacija je u međuvremenu obrisana; ništa nije "
                                 "promenjeno. Osvežite listu."));
    }
    EXPECT_EQ(specs(), before);
}

TEST_F(SpecifikacijeTest, ListFilterAndStatus) {
    // Three specifikacije dated, as Julian values, on consecutive days. The filter result shows
    // that ids 1 and 2 lie in today − 1..today and id 3 lies after it.
    db.connection.execDirect(QStringLiteral(
        "insert into specifikacije (id, br, id_firme, id_trasata, id_prijemno, datum, vrednost) "
        "values "
        "(1, 1, 1, 1, 3, 2415018.5 + 46372, 10), (2, 2, 1, 2, 3, 2415018.5 + 46371, 20), "
        "(3, 1, 2, 1, 3, 2415018.5 + 46373, 40)"));
    Specifikacije::Filter f;
    f.od = today.addDays(-1);
    f.doDatuma = today;
    std::vector<qint64> ids;
    for (const auto& r : Specifikacije::UcitajSpecifikacije(db.connection, f)) {
        ids.push_back(r.spec.id);
    }
    // The results come back in id order.
    EXPECT_EQ(ids, (std::vector<qint64>{1, 2}));  // the day after the range drops out
    // Filtering on drawee bank 2 leaves only specifikacija 2, of firm 1.
    f.idTrasata = 2;
    EXPECT_EQ(Specifikacije::UcitajSpecifikacije(db.connection, f).size(), 1u);
    const auto rows = Specifikacije::UcitajSpecifikacije(db.connection, f);
    EXPECT_EQ(rows[0].firma, QStringLiteral("F1"));
    EXPECT_EQ(rows[0].trasat, QStringLiteral("B2"));
    // The firm, the drawee and the receiving bank are given by name.
    EXPECT_EQ(rows[0].pmBanka, QStringLiteral("Prijemna"));
    // Selected count over total count, then selected value over total value with two decimals.
    EXPECT_EQ(Specifikacije::tekstStatusa(0, 2, 0, 30),
              QStringLiteral(
                  "Broj selektovanih specifikacija = [0/2]       vrednost = [ 0.00 / 30.00 rsd ]"));
}

// The run as it was written before the group's cheques were read with its
// sum: after the group statement, one UPDATE per group over the whole due
// range. The faster run must leave the very same tables.
void kreirajKaoPre(Connection& c, const KreiranjeSpecifikacija::Ulaz& u) {
    Query g(c);
    // One row per bank, or per bank and unit when poBankama is false, summing the firm's
    // unrealised cheques in range.
    g.setSql(QStringLiteral("select id_banke,%1sum(iznos) as vrednost from Cekovi C where "
                            "realizovano=false and (d_dospeca>=:dod and d_dospeca<=:ddo) and "
                            "id_firme=:id_firme GROUP BY ID_BANKE%2")
                 .arg(u.poBankama ? QString() : QStringLiteral("id_radnje,"),
                      u.poBankama ? QString() : QStringLiteral(",ID_RADNJE")));
    g.bindInt(QStringLiteral("id_firme"), u.idFirme);
    g.bindDate(QStringLiteral("dod"), u.dod);
    g.bindDate(QStringLiteral("ddo"), u.ddo);
    struct Grupa {
        qint64 banka, radnja;
        double vrednost;
    };
    std::vector<Grupa> grupe;
    // Every group is read before the cursor closes, so the inserts and updates run after the
    // grouping is complete.
    for (g.open(); !g.eof(); g.next()) {
        grupe.push_back({g.asInteger(u"id_banke"), u.poBankama ? 0 : g.asInteger(u"id_radnje"),
                         g.asDouble(u"vrednost")});
    }
    g.close();
    Query q(c);
    for (const Grupa& gr : grupe) {
        // The number is read again for each group, so each insert sees the previous one. After an
        // existing br 41, firm 1's groups get 42, 43, ….
        q.setSql(QStringLiteral("select MAX(br) as broj from specifikacije where id_firme=:f"));
        q.bindInt(QStringLiteral("f"), u.idFirme);
        q.open();
        const int br = q.asInt(0) + 1;
        q.setSql(QStringLiteral(
            "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,dospece) "
            "VALUES (:br,:t,:f,:p,:datum,:v,:dospece)"));
        q.bindInt(QStringLiteral("br"), br);
        q.bindInt(QStringLiteral("t"), gr.banka);
        q.bindInt(QStringLiteral("f"), u.idFirme);
        q.bindInt(QStringLiteral("p"), u.idPrijemno);
        q.bindDate(QStringLiteral("datum"), u.datumKreiranja);
        q.bindDate(QStringLiteral("dospece"), u.valutaNaloga);
        q.bindDouble(QStringLiteral("v"), gr.vrednost);
        q.exec();
        const qint64 spec = Query::lastInsertRowId(c);
        // The group's cheques are marked under the same conditions as the grouping. With
        // correction, the due date also becomes the order date.
        q.setSql(QStringLiteral("UPDATE cekovi SET id_spec=:s,realizovano=true,d_realizacije=:dr%1 "
                                "where realizovano=false and (d_dospeca >=:dod and d_dospeca "
                                "<=:ddo) and id_firme=:f and id_banke=:b%2")
                     .arg(u.korekcijaDatuma ? QStringLiteral(",d_dospeca=:dr") : QString(),
                          u.poBankama ? QString() : QStringLiteral(" and id_radnje=:r")));
        q.bindInt(QStringLiteral("s"), spec);
        q.bindDate(QStringLiteral("dr"), u.valutaNaloga);
        q.bindDate(QStringLiteral("dod"), u.dod);
        q.bindDate(QStringLiteral("ddo"), u.ddo);
        q.bindInt(QStringLiteral("f"), u.idFirme);
        q.bindInt(QStringLiteral("b"), gr.banka);
        if (!u.poBankama) {
            // The unit is bound only when grouping by unit, where the statement names it.
            q.bindInt(QStringLiteral("r"), gr.radnja);
        }
        q.exec();
    }
}

QString dump(TestDatabase& db, const char* table) {
    // Every value as the program reads it (a sum to 15 digits on either
    // engine, whatever order the server added it in), NULL as NULL.
    const QString columns = QLatin1String(table) == QLatin1String("cekovi")
                                ? QStringLiteral("id,id_spec,realizovano,d_realizacije,d_dospeca")
                                : QStringLiteral(
                                      "id,br,id_trasata,id_firme,id_prijemno,datum,"
                                      "vrednost,dospece");
    Query q(db.connection);
    // Both databases are read in id order so that their dumps line up.
    q.setSql(QStringLiteral("select %1 from %2 order by id").arg(columns, QLatin1String(table)));
    QStringList rows;
    for (q.open(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.columnCount(); ++i) {
            // NULL is written as "NULL" so that it differs from an empty or zero value.
            values << (q.isNull(i) ? QStringLiteral("NULL") : q.asText(i));
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QStringLiteral(" / "));
}

TEST(KreiranjeSpecifikacija, OnePassLeavesWhatOnePassPerBankLeft) {
    // Four combinations of grouping and date correction, each on two fresh databases.
    for (const bool poBankama : {true, false}) {
        for (const bool korekcija : {true, false}) {
            SCOPED_TRACE(poBankama ? "po bankama" : "po bankama i jedinicama");
            SCOPED_TRACE(korekcija ? "s korekcijom" : "bez korekcije");
            TestDatabase pre;
            TestDatabase sada;
            // Both databases receive identical rows.
            for (TestDatabase* db : {&pre, &sada}) {
                // Fifteen banks, three units, realised as 0, NULL, 1 and 2,
                // many cheques on one day, some outside the range or of
                // another firm, amounts with cents.
                Query q(db->connection);
                q.setSql(QStringLiteral(
                    "insert into cekovi (id_firme, id_radnje, id_banke, iznos, d_prijema, "
                    "d_dospeca, realizovano) values (:f, :r, :b, :i, :d, :d, :z)"));
                // For example, i = 0 is firm 2 (0 % 11 is 0), unit 1, bank 1, amount 100.00, due
                // today − 2, realised NULL (0 % 17 is 0). i = 1 is firm 1, unit 1, bank 8, amount
                // 137.01, due today − 2, realised 0.
                for (int i = 0; i < 900; ++i) {
                    q.bindInt(QStringLiteral("f"), i % 11 == 0 ? 2 : 1);
                    q.bindInt(QStringLiteral("r"), 1 + (i / 15) % 3);
                    // 7 and 15 share no factor, so (i * 7) % 15 goes through all 15 banks.
                    q.bindInt(QStringLiteral("b"), 1 + (i * 7) % 15);
                    q.bindDouble(QStringLiteral("i"), 100 + (i * 37) % 1000 + (i % 100) / 100.0);
                    // When i % 10 is below 6 the cheque is due today − 2; otherwise it is due 6 to
                    // 9 days back, so 8 and 9 fall before the range start at today − 7.
                    q.bindDate(QStringLiteral("d"), today.addDays(-(i % 10 < 6 ? 2 : i % 10)));
                    if (i % 17 == 0) {
                        q.bindNull(QStringLiteral("z"));
                    } else {
                        // Among rows whose flag is not NULL, every 13th is already realised as 1
                        // or 2.
                        q.bindInt(QStringLiteral("z"), i % 13 == 0 ? 1 + i % 2 : 0);
                    }
                    q.exec();
                }
                // Existing numbers 41 for firm 1 and 3 for firm 2, so both runs must continue
                // after them.
                db->connection.execDirect(QStringLiteral(
                    "insert into specifikacije (br, id_firme) values (41, 1), (3, 2)"));
            }
            KreiranjeSpecifikacija::Ulaz u = ulazFirme(1);
            u.idPrijemno = 16;
            u.poBankama = poBankama;
            u.korekcijaDatuma = korekcija;
            kreirajKaoPre(pre.connection, u);
            // 15 banks, or 15 × 3 bank-unit pairs = 45.
            EXPECT_EQ(KreiranjeSpecifikacija::kreiraj(sada.connection, sada.transaction, u),
                      poBankama ? 15 : 45);
            EXPECT_EQ(dump(sada, "specifikacije"), dump(pre, "specifikacije"));
            EXPECT_EQ(dump(sada, "cekovi"), dump(pre, "cekovi"));
            // Rules out passing only because both dumps are empty.
            EXPECT_NE(dump(sada, "cekovi"), QString());
        }
    }
}

TEST_F(SpecifikacijeTest, ACheckWithoutAUnitGoesWithTheSumItIsCountedIn) {
    // Its unit is NULL: the group of NULL units sums it, and it is the
    // group's cheque (it used to be counted in the sum and left out).
    const qint64 bez = cheque(1, 1, 1, today, 100);
    // Clears the unit of `bez` only.
    db.connection.execDirect(
        QStringLiteral("update cekovi set id_radnje=null where id=%1").arg(bez));
    const qint64 sa = cheque(1, 1, 1, today, 50);
    KreiranjeSpecifikacija::Ulaz u = ulaz(1);
    u.poBankama = false;
    // Grouped by bank and unit, the cheque with a NULL unit forms a group of its own.
    EXPECT_EQ(run(u), 2);
    // Each entry is a value followed by its cheques' ids: `bez` alone at 100 and `sa` alone at 50.
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select group_concat(x, ' ') from (select cast(vrednost as integer) "
                  "|| ':' || (select group_concat(c.id) from cekovi c where "
                  "c.id_spec=s.id) as x from specifikacije s order by s.id) t")),
              QStringLiteral("100:%1 50:%2").arg(bez).arg(sa));
}

// A register of its own on the test server, with the rows `sql` writes.
void napraviRegistar(const ServerSchema& schema, const QString& sql) {
    Connection c;
    Transaction t(c);
    // Prepares the register at the schema's server address, then writes the given rows and commits
    // them.
    Registar::pripremiServer(c, t, schema.address());
    c.execDirect(sql);
    t.commitRetaining();
}

// Clerks at several counters run the automatic creation at once on the
// shared register, each after entering cheques of its own: every firm's
// numbers stay distinct and every specification holds exactly the cheques
// its value was summed from.
TEST(KreiranjeSpecifikacija, ClerksAtOnceGetDistinctNumbersAndNoChequeTwice) {
    if (!testOnServer()) {
        // Skipped when there is no server.
        GTEST_SKIP() << "clerks share a register on a server";
    }
    ServerSchema schema;
    napraviRegistar(
        schema, QStringLiteral("insert into firme (naziv) values ('F1'), ('F2');"
                               "insert into banke (naziv) values ('B1'), ('B2'), ('Prijemna')"));
    // 4 clerks × 50 runs × 2 cheques = 400 cheques are expected.
    constexpr int clerks = 4;
    constexpr int runs = 50;
    // Amounts are added in paras so that the total compares exactly with the rounded sum of
    // values.
    std::atomic<long long> entered{0};  // in paras, exact
    std::vector<std::thread> threads;
    for (int k = 0; k < clerks; ++k) {
        // Each thread opens its own connection. Exceptions are caught inside because one escaping
        // a std::thread function terminates the process.
        threads.emplace_back([&, k] {
            try {
                Connection c;
                c.setDatabaseName(schema.address());
                Transaction t(c);
                for (int r = 0; r < runs; ++r) {
                    // The firm alternates with r + k, so the clerks work on both firms at once.
                    const int firm = 1 + (r + k) % 2;
                    for (int bank = 1; bank <= 2; ++bank) {
                        // Each clerk, run and bank gets a distinct amount: k = 1, r = 2, bank 1
                        // gives 100 × 1021 + 25 = 102125 paras, that is 1021.25.
                        const int paras = 100 * (1000 * k + 10 * r + bank) + 25;
                        TestCek()
                            .firma(firm)
                            .radnja(std::nullopt)
                            .banka(bank)
                            .iznos(paras / 100.0)
                            .prijem(today)
                            .dospece(today)
                            .serBr(QStringLiteral("K%1-%2-%3").arg(k).arg(r).arg(bank))
                            .realizovano(false)
                            .upisi(c);
                        entered += paras;
                    }
                    // The cheques are committed before the run, so other clerks' runs may take
                    // them too.
                    t.commitRetaining();
                    KreiranjeSpecifikacija::kreiraj(c, t, ulazFirme(firm));
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << "clerk " << k << ": " << e.what();
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // A fresh connection reads the register after every thread has joined.
    Connection c;
    c.setDatabaseName(schema.address());
    const auto scalar = [&c](const char* sql) {
        Query q(c);
        q.setSql(QString::fromUtf8(sql));
        q.open();
        return q.asText(0);
    };
    EXPECT_EQ(scalar("select count(*) from cekovi"), QString::number(clerks * runs * 2));
    // Every cheque was taken by some run, and by one only: each
    // specification's value is the sum of the cheques that name it.
    EXPECT_EQ(scalar("select count(*) from cekovi where coalesce(realizovano,0)=0 or "
                     "coalesce(id_spec,0)=0"),
              QStringLiteral("0"));
    EXPECT_EQ(scalar("select count(*) from specifikacije s where abs(s.vrednost-(select "
                     "coalesce(sum(iznos),0) from cekovi where id_spec=s.id))>0.001"),
              QStringLiteral("0"));
    // No firm may hold the same number twice.
    EXPECT_EQ(scalar("select count(*) from (select id_firme,br from specifikacije group by "
                     "id_firme,br having count(*)>1) d"),
              QStringLiteral("0"));
    // The sum of values times 100, rounded, must equal the paras entered.
    EXPECT_EQ(
        scalar("select cast(round(sum(vrednost)*100) as bigint) from specifikacije").toLongLong(),
        entered.load());
    // Numbers run 1..n in each firm, none skipped.
    EXPECT_EQ(scalar("select count(*) from (select id_firme from specifikacije group by id_firme "
                     "having max(br)<>count(*)) d"),
              QStringLiteral("0"));
}

// The administrators' load tool: clerk processes and an office process on a
// firm of its own, the register checked against the clerks' logs, and the
// firm gone afterwards. Refused on a file.
TEST(KreiranjeSpecifikacija, TheLoadToolFindsTheRegisterWhole) {
    QProcess tool;
    tool.start(QStringLiteral(ORVAKS_DB_TOOL),
               {QStringLiteral("load"), QStringLiteral("/tmp/nema.db"), QStringLiteral("--clerks"),
                QStringLiteral("2"), QStringLiteral("--seconds"), QStringLiteral("1")});
    // This check comes before the server skip, so the refusal on a file path is tested everywhere:
    // exit code 1 plus its message.
    ASSERT_TRUE(tool.waitForFinished(-1));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("samo na registru na serveru"));
    if (!testOnServer()) {
        GTEST_SKIP() << "the rest needs a server";
    }
    ServerSchema schema;
    napraviRegistar(schema, QStringLiteral("insert into firme (naziv) values ('Stalna')"));
    // 3 clerk processes for 3 seconds on the fresh register.
    tool.start(QStringLiteral(ORVAKS_DB_TOOL),
               {QStringLiteral("load"), schema.address(), QStringLiteral("--clerks"),
                QStringLiteral("3"), QStringLiteral("--seconds"), QStringLiteral("3")});
    ASSERT_TRUE(tool.waitForFinished(-1));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(tool.exitCode(), 0) << out.toStdString() << tool.readAllStandardError().data();
    EXPECT_TRUE(out.endsWith(QStringLiteral("Provera: u redu\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Jedan unos: medijana "))) << out.toStdString();
    Connection c;
    c.setDatabaseName(schema.address());
    Query q(c);
    q.setSql(
        QStringLiteral("select (select count(*) from firme)||'/'||(select count(*) from "
                       "cekovi)||'/'||(select count(*) from specifikacije)"));
    q.open();
    // Afterwards only the permanent firm remains, with no cheques and no specifikacije.
    EXPECT_EQ(q.asText(0), QStringLiteral("1/0/0"));
}

}  // namespace
