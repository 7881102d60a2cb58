#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QUuid>

#include "core/data/Registar.h"
#include "support/Psql.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

// What a counter clerk's role lets through from any SQL client, psql here:
// entering cheques and correcting the fields it typed while the cheque is
// still its own; nothing of realisation, specifications or other tables.
namespace {

TEST(Uloge, ACounterChangesOnlyWhatACounterDoes) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase db;
    Registar::napraviUloge(db.connection, db.transaction);
    const QString clerk =
        QStringLiteral("t_blagajna_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    db.connection.execDirect(
        QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE orvaks_blagajna").arg(clerk));
    db.connection.execDirect(QStringLiteral("insert into firme (id, naziv) values (1, 'F')"));
    const qint64 svoj = TestCek().serBr(QStringLiteral("SVOJ")).upisi(db.connection);
    const qint64 realizovan =
        TestCek().serBr(QStringLiteral("REAL")).realizovano(true).spec(5).upisi(db.connection);
    const qint64 vracen = TestCek().serBr(QStringLiteral("VRACEN")).upisi(db.connection);
    db.connection.execDirect(QStringLiteral("insert into vraceni_cekovi (id_ceka, d_vracanja, "
                                            "razlog) values (%1, 46000, 1)")
                                 .arg(vracen));
    db.transaction.commitRetaining();
    const auto drop = qScopeGuard([&] {
        db.connection.execDirect(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(clerk));
        db.transaction.commitRetaining();
    });
    const QString asClerk = db.path() + QStringLiteral(" user=") + clerk;
    const auto run = [&](const QString& sql) { return psql(asClerk, sql); };

    // What a counter does.
    EXPECT_TRUE(run(QStringLiteral("update cekovi set iznos=5, ser_br='SVOJ-2', d_dospeca="
                                   "d_dospeca+1 where id=%1")
                        .arg(svoj))
                    .ok);
    EXPECT_TRUE(run(QStringLiteral("insert into cekovi (id_firme, iznos, ser_br) values (1, 9, "
                                   "'NOVI')"))
                    .ok);
    // Columns that are not a counter's to change.
    for (const char* set : {"realizovano=1", "id_spec=5", "d_realizacije=1"}) {
        const PsqlResult r = run(
            QStringLiteral("update cekovi set %1 where id=%2").arg(QLatin1String(set)).arg(svoj));
        EXPECT_FALSE(r.ok) << set;
        EXPECT_TRUE(r.err.contains(QStringLiteral("permission denied"))) << r.err.toStdString();
    }
    // Cheques that are no longer its own: nothing is found to change.
    for (const qint64 id : {realizovan, vracen}) {
        const PsqlResult r =
            run(QStringLiteral("with u as (update cekovi set iznos=1 where id=%1 returning id) "
                               "select count(*) from u")
                    .arg(id));
        EXPECT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("0")) << id;
    }
    // Nor other tables, nor deleting.
    for (const char* sql :
         {"delete from cekovi", "update firme set naziv='X'",
          "insert into specifikacije (br) values (1)", "update specifikacije set vrednost=0"}) {
        EXPECT_FALSE(run(QString::fromLatin1(sql)).ok) << sql;
    }
    EXPECT_EQ(
        db.scalar(
            QStringLiteral("select iznos || '|' || ser_br from cekovi where id=%1").arg(svoj)),
        QStringLiteral("5|SVOJ-2"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi where iznos=1")),
              QStringLiteral("0"));
    EXPECT_EQ(db.scalar(QStringLiteral("select realizovano || '|' || coalesce(id_spec, 0) from "
                                       "cekovi where id=%1")
                            .arg(svoj)),
              QStringLiteral("0|0"));
    EXPECT_EQ(db.scalar(QStringLiteral("select naziv from firme")), QStringLiteral("F"));
}

// A login the administrator granted no role is told so, with what grants
// one, not that the register is missing.
TEST(Uloge, ALoginWithoutRightsIsToldItHasNone) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase db;
    const QString clerk =
        QStringLiteral("t_bez_prava_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    db.connection.execDirect(QStringLiteral("CREATE ROLE %1 LOGIN").arg(clerk));
    db.transaction.commitRetaining();
    const auto drop = qScopeGuard([&] {
        db.connection.execDirect(QStringLiteral("DROP ROLE %1").arg(clerk));
        db.transaction.commitRetaining();
    });
    Connection c;
    Transaction t(c);
    const Registar::Stanje s = Registar::otvori(c, t, db.path() + QStringLiteral(" user=") + clerk);
    EXPECT_FALSE(s.upotrebljiv());
    EXPECT_TRUE(s.datoteka.opis.startsWith(
        QStringLiteral("Korisnik „%1“ nema prava na registar čekova na serveru „").arg(clerk)))
        << s.datoteka.opis.toStdString();
    EXPECT_TRUE(s.datoteka.opis.contains(QStringLiteral("GRANT orvaks_blagajna TO %1;").arg(clerk)));
    c.close();
    // Once granted a role, the same login opens it.
    Registar::napraviUloge(db.connection, db.transaction);
    db.connection.execDirect(QStringLiteral("GRANT orvaks_blagajna TO %1").arg(clerk));
    db.transaction.commitRetaining();
    Connection granted;
    Transaction gt(granted);
    EXPECT_TRUE(
        Registar::otvori(granted, gt, db.path() + QStringLiteral(" user=") + clerk).upotrebljiv());
    granted.close();
    db.connection.execDirect(QStringLiteral("DROP OWNED BY %1").arg(clerk));
    db.transaction.commitRetaining();
}

}  // namespace
