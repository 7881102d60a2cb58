// A chain's register on a primary and a standby (pg_auto_failover): the
// primary's postmaster is killed and the program goes on on the promoted
// standby, told once, with every acknowledged cheque there.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>
#include <cstdlib>

#include "core/cheques/Cekovi.h"
#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Transaction.h"
#include "support/Psql.h"

namespace {

QString env(const char* name) {
    const char* value = std::getenv(name);
    return value ? QString::fromUtf8(value) : QString();
}

// scripts/ha-cluster.sh failover: returns once the standby serves writes.
void failover(const QString& dir) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(ORVAKS_SOURCE_DIR "/scripts/ha-cluster.sh"),
                                     QStringLiteral("failover"), dir});
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0);
}

qint64 upisi(Connection& c, Transaction& t, const QString& serBr) {
    TCekovi cek;
    cek.id_firme = 1;
    cek.id_banke = 1;
    cek.iznos = 100;
    cek.ser_br = serBr;
    Cekovi::dodajCek(c, t, cek);
    return cek.id;
}

qint64 broj(Connection& c) {
    Query q(c);
    q.setSql(QStringLiteral("select count(*) from cekovi"));
    q.open();
    return q.asInteger(0);
}

// A register of its own, in a database of its own on the cluster: its
// address, as the cluster's superuser.
QString napraviRegistar(const QString& cluster, QString& baza) {
    baza = QStringLiteral("t_ha_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString admin = cluster + QStringLiteral("&user=postgres");
    // Made once the standby has applied it too: a host that refuses the
    // database ends libpq's search before the next one is asked.
    EXPECT_TRUE(psql(admin + QStringLiteral("&options=-c%20synchronous_commit%3Dremote_apply"),
                     QStringLiteral("create database ") + baza)
                    .ok);
    QString adresa = admin;
    adresa.replace(QRegularExpression(QStringLiteral("/[^/?]*\\?")),
                   QLatin1Char('/') + baza + QLatin1Char('?'));
    Connection c;
    Transaction t(c);
    Registar::pripremiServer(c, t, adresa);
    return adresa;
}

// The cluster scripts/ha-cluster.sh started: its connection string and
// folder.
class Failover : public ::testing::Test {
protected:
    void SetUp() override {
        if (cluster.isEmpty() || dir.isEmpty()) {
            GTEST_SKIP() << "no pg_auto_failover cluster: scripts/ha-cluster.sh start DIR gives "
                            "ORVAKS_HA_SERVER; ORVAKS_HA_DIR names DIR";
        }
    }
    const QString cluster = env("ORVAKS_HA_SERVER");
    const QString dir = env("ORVAKS_HA_DIR");
};

TEST_F(Failover, TheProgramFollowsThePrimaryAndTellsItOnce) {
    QString baza;
    const QString admin = cluster + QStringLiteral("&user=postgres");
    const QString adresa = napraviRegistar(cluster, baza);
    // The address names both hosts and nothing about which takes writes:
    // the program asks for the primary itself.
    QString bezIzbora = adresa;
    bezIzbora.remove(QStringLiteral("target_session_attrs=read-write&"));
    ASSERT_NE(bezIzbora, adresa);

    Connection c;
    Transaction t(c);
    int zamene = 0;
    c.setServerChangedNotice([&zamene] { ++zamene; });
    ASSERT_TRUE(Registar::otvori(c, t, bezIzbora).upotrebljiv());
    EXPECT_GT(upisi(c, t, QStringLiteral("HA-1")), 0);
    for (int krug = 1; krug <= 2; ++krug) {
        SCOPED_TRACE(krug);
        failover(dir);
        // The next command reconnects to the promoted standby, which holds
        // every cheque whose entry was acknowledged.
        EXPECT_GT(upisi(c, t, QStringLiteral("HA-%1").arg(krug + 1)), 0);
        EXPECT_EQ(zamene, krug);
        EXPECT_EQ(broj(c), krug + 1);
        EXPECT_EQ(broj(c), krug + 1);
        EXPECT_EQ(zamene, krug);
    }
    c.close();
    EXPECT_EQ(psql(admin, QStringLiteral("drop database ") + baza).err, QString());
}

// orvaks-db load on the cluster while its primary is lost twice: the clerk
// processes go on on each promoted standby, and the run's check finds every
// cheque a clerk was told is written there once, no specification number
// twice ("Provera: u redu"). The run prints the longest time no clerk could
// write: from the loss to the first entry on the new primary.
TEST_F(Failover, TheLoadRunGoesOnThroughTwoFailovers) {
    QString baza;
    const QString adresa = napraviRegistar(cluster, baza);
    QProcess load;
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(QStringLiteral(ORVAKS_DB_TOOL),
               {QStringLiteral("load"), adresa, QStringLiteral("--clerks"), QStringLiteral("4"),
                QStringLiteral("--seconds"), QStringLiteral("150"), QStringLiteral("--keep")});
    ASSERT_TRUE(load.waitForStarted(-1));
    // Waits until the clerks have written past `od` cheques; false when the
    // run ended first.
    const auto upisuju = [&](qint64 od) {
        Connection c;
        c.setDatabaseName(adresa);
        for (;;) {
            try {
                if (broj(c) > od) {
                    return true;
                }
            } catch (const Error&) {
            }
            if (load.waitForFinished(500)) {
                return false;
            }
        }
    };
    ASSERT_TRUE(upisuju(0));
    qint64 pre = 0;
    for (int krug = 1; krug <= 2; ++krug) {
        SCOPED_TRACE(krug);
        failover(dir);
        Connection c;
        c.setDatabaseName(adresa);
        pre = broj(c);
        EXPECT_TRUE(upisuju(pre)) << "the clerks did not go on on the new primary";
    }
    load.waitForFinished(-1);
    const QString out = QString::fromUtf8(load.readAll());
    std::fputs(out.toUtf8().constData(), stdout);
    EXPECT_EQ(load.exitCode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Provera: u redu")));
    EXPECT_TRUE(out.contains(QStringLiteral("Unosa neizvesnog ishoda: 0")) ||
                out.contains(QStringLiteral("unosa neizvesnog ishoda: 0")));
    const QRegularExpressionMatch prekid =
        QRegularExpression(QStringLiteral("Najduži prekid upisa: ([0-9.]+) s")).match(out);
    EXPECT_TRUE(prekid.hasMatch());
    psql(cluster + QStringLiteral("&user=postgres"), QStringLiteral("drop database ") + baza);
}

}  // namespace
