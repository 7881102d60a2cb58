// A shop in another town: one entry of a cheque through a link of a set
// round trip (LinkRelay), counted. The count is today's: a change that adds
// a round trip to an entry fails here, one that saves one lowers it.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "LinkRelay.h"
#include "core/cheques/Cekovi.h"
#include "core/common/Odbijanje.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/returns/VraceniCekovi.h"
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
    // The first entry of a connection prepares its statements; the next
    // ones reuse them.
    const qint64 first = enter(QStringLiteral("DALEKO-1"));
    const qint64 next = enter(QStringLiteral("DALEKO-2"));
    EXPECT_EQ(next, enter(QStringLiteral("DALEKO-3")));
    EXPECT_LE(next, first);
    // The account's history; then, from the clerk's OK, BEGIN with the
    // serials' lock, the insert that gives back its id and names (unless its
    // key is there), and COMMIT.
    EXPECT_EQ(next, 4) << "first " << first;
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi")), QStringLiteral("3"));

    // A correction, after one that prepared its statements: the cheque's
    // firm, the locks of its firm, of the serials and of its row, whether it
    // is still as read and as the dialog showed it, the update, COMMIT, and
    // the names read back.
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
    (void)correct(2);
    EXPECT_EQ(correct(3), 9);
}

}  // namespace
