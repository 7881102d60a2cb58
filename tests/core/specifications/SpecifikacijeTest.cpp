#include <gtest/gtest.h>

#include "core/data/DatabaseError.h"
#include "core/data/SqlDate.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/specifications/Specifikacije.h"
#include "support/TestDatabase.h"

namespace {

const QDate today(2026, 12, 16);

// Two firms, three banks and the cheques each test writes.
class SpecifikacijeTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.connection.execDirect(QStringLiteral(
            "insert into firme (id, naziv) values (1, 'F1'), (2, 'F2');"
            "insert into radnje (id, id_firme, oznaka) values (1, 1, 'R1'), (2, 1, 'R2'), (3, 2, "
            "'R3');"
            "insert into banke (id, naziv) values (1, 'B1'), (2, 'B2'), (3, 'Prijemna');"));
    }
    int cheque(int firm, int unit, int bank, const QDate& due, double amount,
               bool realised = false) {
        Query q(db.connection);
        q.setSql(QStringLiteral(
            "insert into cekovi (id_firme, id_radnje, id_banke, iznos, d_prijema, d_dospeca, "
            "realizovano) values (:f, :r, :b, :i, :d, :d, :z)"));
        q.bindInt(QStringLiteral("f"), firm);
        q.bindInt(QStringLiteral("r"), unit);
        q.bindInt(QStringLiteral("b"), bank);
        q.bindDouble(QStringLiteral("i"), amount);
        q.bindDate(QStringLiteral("d"), due);
        q.bindFlag(QStringLiteral("z"), realised);
        q.exec();
        return Query::lastInsertRowId(db.connection);
    }
    KreiranjeSpecifikacija::Ulaz ulaz(int firm) const {
        KreiranjeSpecifikacija::Ulaz u;
        u.idFirme = firm;
        u.idPrijemno = 3;
        u.dod = today.addDays(-7);
        u.ddo = today;
        u.datumKreiranja = today;
        u.valutaNaloga = today.addDays(1);
        return u;
    }
    int run(const KreiranjeSpecifikacija::Ulaz& u) {
        return KreiranjeSpecifikacija::kreiraj(db.connection, db.transaction, u);
    }
    QString specs() {
        return db.scalar(QStringLiteral(
            "select group_concat(s, ' ') from (select id_firme || ':' || br || ':' || "
            "id_trasata || ':' || vrednost as s from specifikacije order by id)"));
    }
    TestDatabase db;
};

TEST_F(SpecifikacijeTest, NumbersPerFirmAcrossRuns) {
    cheque(1, 1, 2, today, 100);
    cheque(1, 1, 1, today, 200);
    cheque(1, 2, 1, today.addDays(-7), 300);  // the first day of the range
    cheque(2, 3, 1, today, 400);
    EXPECT_EQ(run(ulaz(1)), 2);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:500.0 1:2:2:100.0"));  // ascending drawee bank
    EXPECT_EQ(run(ulaz(2)), 1);
    cheque(1, 1, 1, today, 50);
    EXPECT_EQ(run(ulaz(1)), 1);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:500.0 1:2:2:100.0 2:1:1:400.0 1:3:1:50.0"));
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
    u.poBankama = false;
    u.korekcijaDatuma = false;  // the cheques stay in the range for the second run
    EXPECT_EQ(run(u), 2);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:100.0 1:2:1:250.0"));
    db.connection.execDirect(
        QStringLiteral("delete from specifikacije; update cekovi set realizovano=0, id_spec=0"));
    EXPECT_EQ(run(ulaz(1)), 1);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:350.0"));
}

TEST_F(SpecifikacijeTest, RangeBoundsStateAndOtherFirms) {
    const int inside = cheque(1, 1, 1, today, 100);
    cheque(1, 1, 1, today.addDays(1), 1);   // a day after the range
    cheque(1, 1, 1, today.addDays(-8), 2);  // a day before it
    cheque(1, 1, 1, today, 4, true);        // realised already
    cheque(2, 3, 1, today, 8);              // another firm
    EXPECT_EQ(run(ulaz(1)), 1);
    EXPECT_EQ(specs(), QStringLiteral("1:1:1:100.0"));
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(id) from cekovi where id_spec>0")),
              QString::number(inside));

    KreiranjeSpecifikacija::Ulaz empty = ulaz(1);
    empty.dod = today.addDays(5);  // an inverted range
    EXPECT_EQ(run(empty), 0);
    EXPECT_EQ(run(ulaz(-1)), 0);  // "<sve>" as firm matches no cheque
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("1"));
}

TEST_F(SpecifikacijeTest, DateCorrectionOnAndOff) {
    const int a = cheque(1, 1, 1, today.addDays(-3), 100);
    KreiranjeSpecifikacija::Ulaz off = ulaz(1);
    off.korekcijaDatuma = false;
    run(off);
    auto dates = [this](int id) {
        Query q(db.connection);
        q.setSql(QStringLiteral(
            "select d_dospeca, d_realizacije, realizovano from cekovi where id=:id"));
        q.bindInt(QStringLiteral("id"), id);
        q.open();
        return std::tuple{q.asDate(0), q.asDate(1), q.asFlag(2)};
    };
    EXPECT_EQ(dates(a), std::tuple(today.addDays(-3), today.addDays(1), true));
    const int b = cheque(1, 1, 1, today.addDays(-2), 100);
    run(ulaz(1));
    EXPECT_EQ(dates(b), std::tuple(today.addDays(1), today.addDays(1), true));
    EXPECT_EQ(std::get<0>(dates(a)), today.addDays(-3));
}

TEST_F(SpecifikacijeTest, FailureMidwayLeavesNothingOfTheRun) {
    cheque(1, 1, 1, today, 100);
    cheque(1, 1, 2, today, 200);
    cheque(1, 1, 3, today, 300);
    db.transaction.commitRetaining();
    // The second group's cheque update fails.
    db.connection.execDirect(
        QStringLiteral("create trigger kvar before update of id_spec on cekovi when new.id_banke=2 "
                       "begin select raise(abort, 'kvar diska'); end"));
    db.transaction.commitRetaining();
    EXPECT_THROW(run(ulaz(1)), DatabaseError);
    EXPECT_TRUE(db.transaction.active());
    // A later commit of other work stores nothing of the failed run.
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('posle')"));
    db.transaction.commitRetaining();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select count(*) from cekovi where realizovano or id_spec>0")),
        QStringLiteral("0"));
}

TEST_F(SpecifikacijeTest, DeletionAndRemovalKeepValuesAndStatesRight) {
    const int a = cheque(1, 1, 1, today, 100);
    const int b = cheque(1, 2, 1, today, 200);
    const int c = cheque(1, 1, 1, today, 300);
    run(ulaz(1));
    const int spec = db.scalar(QStringLiteral("select id from specifikacije")).toInt();

    // Removing one of three lowers the value; a second removal of the same
    // (stale) cheque changes nothing.
    EXPECT_DOUBLE_EQ(Specifikacije::ukloniCekove(db.connection, db.transaction, spec, {b}), 200);
    EXPECT_DOUBLE_EQ(Specifikacije::ukloniCekove(db.connection, db.transaction, spec, {b}), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select vrednost from specifikacije")),
              QStringLiteral("400.0"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("select id_spec || realizovano from cekovi where id=%1").arg(b)),
        QStringLiteral("00"));
    std::vector<Specifikacije::Cek> rows =
        Specifikacije::UcitajCekoveSpecifikacije(db.connection, spec);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ozn, QStringLiteral("R1"));

    // Deleting the specifikacija releases its cheques and keeps their realisation date.
    Specifikacije::obrisiSpecifikacije(db.connection, db.transaction, {spec});
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    Query q(db.connection);
    q.setSql(
        QStringLiteral("select id_spec, realizovano, d_realizacije from cekovi where id in (%1,%2)")
            .arg(a)
            .arg(c));
    int n = 0;
    for (q.open(); !q.eof(); q.next(), ++n) {
        EXPECT_EQ(q.asInteger(0), 0);
        EXPECT_FALSE(q.asFlag(1));
        EXPECT_EQ(q.asDate(2), today.addDays(1));
    }
    EXPECT_EQ(n, 2);
    // Deleting it again (a stale row) touches nothing.
    run(ulaz(1));
    const QString before = specs();
    Specifikacije::obrisiSpecifikacije(db.connection, db.transaction, {spec});
    EXPECT_EQ(specs(), before);
}

TEST_F(SpecifikacijeTest, ListFilterAndStatus) {
    db.connection.execDirect(QStringLiteral(
        "insert into specifikacije (id, br, id_firme, id_trasata, id_prijemno, datum, vrednost) "
        "values "
        "(1, 1, 1, 1, 3, 2415018.5 + 46372, 10), (2, 2, 1, 2, 3, 2415018.5 + 46371, 20), "
        "(3, 1, 2, 1, 3, 2415018.5 + 46373, 40)"));
    Specifikacije::Filter f;
    f.od = today.addDays(-1);
    f.doDatuma = today;
    std::vector<int> ids;
    for (const auto& r : Specifikacije::UcitajSpecifikacije(db.connection, f)) {
        ids.push_back(r.spec.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));  // the day after the range drops out
    f.idTrasata = 2;
    EXPECT_EQ(Specifikacije::UcitajSpecifikacije(db.connection, f).size(), 1u);
    const auto rows = Specifikacije::UcitajSpecifikacije(db.connection, f);
    EXPECT_EQ(rows[0].firma, QStringLiteral("F1"));
    EXPECT_EQ(rows[0].trasat, QStringLiteral("B2"));
    EXPECT_EQ(rows[0].pmBanka, QStringLiteral("Prijemna"));
    EXPECT_EQ(Specifikacije::tekstStatusa(0, 2, 0, 30),
              QStringLiteral(
                  "Broj selektovanih specifikacija = [0/2]       vrednost = [ 0.00 / 30.00 rsd ]"));
}

}  // namespace
