// A shop in another town: one entry of a cheque through a link of a set
// round trip (LinkRelay), counted. The count is today's: a change that adds
// a round trip to an entry fails here, one that saves one lowers it.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "LinkRelay.h"
#include "core/cheques/Cekovi.h"
#include "core/cheques/ListaCekova.h"
#include "core/cheques/StraneCekova.h"
#include "core/common/Odbijanje.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/returns/VraceniCekovi.h"
#include "support/SviCekovi.h"
#include "support/TestDatabase.h"

namespace {

TEST(UdaljenaRadnja, AnEntryTakesAKnownNumberOfRoundTrips) {
    if (!testOnServer()) {
        GTEST_SKIP() << "a link to a server";
    }
    const QRegularExpressionMatch host =
        QRegularExpression(QStringLiteral("host=(\\S+)")).match(testServer());
    ASSERT_TRUE(host.hasMatch());
    TestDatabase db;
    db.connection.execDirect(QStringLiteral(
        "insert into firme (naziv) values ('F'); insert into banke (naziv) values ('B')"));
    db.transaction.commitRetaining();
    LinkRelay link(host.captured(1) + QStringLiteral("/.s.PGSQL.5432"), 10);
    ASSERT_TRUE(link.ok());
    Connection c;
    c.setDatabaseName(db.path() + link.options());
    Transaction t(c);
    c.open();
    const auto enter = [&](const QString& serial) {
        const qint64 before = link.roundTrips();
        TCekovi cek;
        cek.id_firme = 1;
        cek.id_banke = 1;
        cek.iznos = 100;
        cek.d_dospeca = SqlDate::serialFromDate(QDate(2027, 1, 15));
        cek.ser_br = serial;
        cek.br_rn = QStringLiteral("160-0000000012345-95");
        (void)VraceniCekovi::istorijaRacuna(c, cek.br_rn);
        Cekovi::dodajCek(c, t, cek);
        EXPECT_GT(cek.id, 0);
        return link.roundTrips() - before;
    };
    // The first command of a connection asks once which tables the register
    // has; its statements are prepared in the round trips that run them.
    (void)enter(QStringLiteral("DALEKO-1"));
    // The account's history; then, from the clerk's OK, BEGIN, the serials'
    // lock and the insert that gives back its id and names (unless its key
    // is there) in one, and COMMIT.
    EXPECT_EQ(enter(QStringLiteral("DALEKO-2")), 3);
    EXPECT_EQ(enter(QStringLiteral("DALEKO-3")), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("3"));

    // A correction: the locks of its firms, of the serials and of its row
    // with whether it is still as read and as the dialog showed it; the
    // update that gives back the names; COMMIT. The first of a connection
    // takes as many.
    const auto correct = [&](double amount) {
        Query q(c);
        q.setSql(QStringLiteral("select id, ser_br from cekovi where ser_br='DALEKO-1'"));
        q.open();
        TCekovi procitan;
        procitan.id = q.asInteger(0);
        procitan.id_firme = 1;
        procitan.id_banke = 1;
        procitan.iznos = amount - 1;
        procitan.d_dospeca = SqlDate::serialFromDate(QDate(2027, 1, 15));
        procitan.ser_br = q.asText(1);
        procitan.br_rn = QStringLiteral("160-0000000012345-95");
        q.close();
        TCekovi novi = procitan;
        novi.iznos = amount;
        const qint64 before = link.roundTrips();
        EXPECT_EQ(Cekovi::izmeniCek(c, t, procitan, novi).vrsta(), Odbijanje::Vrsta::Nema);
        return link.roundTrips() - before;
    };
    c.execDirect(QStringLiteral("update cekovi set iznos=1 where ser_br='DALEKO-1'"));
    t.commitRetaining();
    EXPECT_EQ(correct(2), 3);
    EXPECT_EQ(correct(3), 3);

    // A deletion, kept in the register itself: the cheque's firm; its lock
    // with the copy into the deleted cheques; the delete; COMMIT.
    const auto remove = [&](const QString& serial) {
        const qint64 id =
            db.scalar(QStringLiteral("select id from cekovi where ser_br='%1'").arg(serial))
                .toLongLong();
        const qint64 before = link.roundTrips();
        EXPECT_EQ(Cekovi::obrisiCekove(c, t, {id}).vrsta(), Odbijanje::Vrsta::Nema);
        return link.roundTrips() - before;
    };
    (void)remove(QStringLiteral("DALEKO-2"));
    EXPECT_EQ(remove(QStringLiteral("DALEKO-3")), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from obrisani_cekovi")),
              QStringLiteral("2"));
    // The list's first screens and its count and total: two round trips
    // however many cheques the filter holds.
    db.connection.execDirect(QStringLiteral(
        "insert into cekovi (id_firme,id_banke,iznos,d_prijema,d_dospeca,ser_br) select 1,1,1,"
        "2461000.5,2461000.5+g%300,'MNOGO-'||g from generate_series(1,20000) g"));
    db.transaction.commitRetaining();
    const Cekovi::Filter sve = sviCekovi();
    (void)StraneCekova::saberi(c, sve);
    const qint64 before = link.roundTrips();
    StraneCekova strane(sve);
    ListaCekova lista;
    StraneCekova::Oznake oznake;
    strane.ucitaj(c, lista, 250, 1, {}, oznake);
    EXPECT_EQ(StraneCekova::saberi(c, sve).broj, 20000);
    EXPECT_EQ(link.roundTrips() - before, 2);
    EXPECT_EQ(lista.size(), 250);
}

}  // namespace
