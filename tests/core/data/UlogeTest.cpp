#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QUuid>

#include "core/common/Error.h"
#include "core/common/ProcessSecrets.h"
#include "core/data/Migracije.h"
#include "core/data/PostgresErrors.h"
#include "core/data/Registar.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "support/Psql.h"
#include "support/TempFolder.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// A login granted the counter's role, dropped with whatever it owns at the
// end of the test (the roles are the whole server's).
class Blagajnik {
public:
    explicit Blagajnik(TestDatabase& db)
        : db_(db),
          ime_(QStringLiteral("t_blagajna_%1")
                   .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))) {
        db_.connection.execDirect(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2")
                                      .arg(ime_, Registar::uloge(db_.connection).blagajna));
    }
    ~Blagajnik() {
        db_.connection.execDirect(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(ime_));
        db_.transaction.commitRetaining();
    }
    Blagajnik(const Blagajnik&) = delete;
    Blagajnik& operator=(const Blagajnik&) = delete;

    // The test database's address as this clerk.
    QString adresa() const { return db_.path() + QStringLiteral(" user=") + ime_; }

private:
    TestDatabase& db_;
    QString ime_;
};

// orvaks-db, as an administrator runs it: exit code and standard output.
struct Alat {
    int kod = -1;
    QString izlaz;
    QString greska;
};
Alat orvaksDb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(ORVAKS_DB_TOOL), args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Who owns each of the schema's tables, "table=owner" in order.
QString vlasnici(TestDatabase& db) {
    return db.scalar(QStringLiteral(
        "select string_agg(c.relname || '=' || pg_get_userbyid(c.relowner), ',' order by "
        "c.relname) from pg_class c where c.relkind = 'r' and c.relnamespace = "
        "current_schema()::regnamespace"));
}

// A register an earlier build left (the series' step not yet run) is not
// stepped by a program that opens it, whoever runs it: the program says what
// the administrator runs, and server-upgrade runs the steps as the
// register's owner, with the roles' rights on what they made, in one
// transaction.
TEST(Uloge, AServerIsUpgradedByItsAdministratorNotByAProgram) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase db;
    Registar::napraviUloge(db.connection, db.transaction);
    const Blagajnik clerk(db);
    const UlogeRegistra::Nazivi uloge = Registar::uloge(db.connection);
    const QString office =
        QStringLiteral("t_kancelarija_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    db.connection.execDirect(
        QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(office, uloge.kancelarija));
    db.connection.execDirect(QStringLiteral(
        "drop table cekovi_serije; drop table serije; alter table cekovi drop column kljuc; "
        "update orvaks_sema set verzija=3"));
    db.transaction.commitRetaining();
    const auto drop = qScopeGuard([&] {
        db.connection.execDirect(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(office));
        db.transaction.commitRetaining();
    });
    {
        Connection c;
        Transaction t(c);
        const Registar::Stanje s = Registar::otvori(c, t, db.path());
        EXPECT_FALSE(s.upotrebljiv());
        for (const QString& says : {QStringLiteral("je verzije 3"),
                                    QStringLiteral("radi sa verzijom %1").arg(Migracije::verzija()),
                                    QStringLiteral("orvaks-db server-upgrade")}) {
            EXPECT_TRUE(s.datoteka.opis.contains(says)) << s.datoteka.opis.toStdString();
        }
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select verzija from orvaks_sema")), QStringLiteral("3"));

    // A step that cannot be made leaves the register as it was: nothing of
    // the steps before it, of the ownership or of the rights.
    db.connection.execDirect(QStringLiteral("create view cekovi_serije as select 1 as x"));
    db.transaction.commitRetaining();
    const QString before = vlasnici(db);
    const Alat failed = orvaksDb({QStringLiteral("server-upgrade"), db.path()});
    EXPECT_EQ(failed.kod, 1) << failed.izlaz.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select verzija from orvaks_sema")), QStringLiteral("3"));
    EXPECT_EQ(vlasnici(db), before);
    db.connection.execDirect(QStringLiteral("drop view cekovi_serije"));
    db.transaction.commitRetaining();

    const Alat upgraded = orvaksDb({QStringLiteral("server-upgrade"), db.path()});
    ASSERT_EQ(upgraded.kod, 0) << upgraded.greska.toStdString();
    EXPECT_TRUE(upgraded.izlaz.contains(
        QStringLiteral("verzija registra: 3 -> %1").arg(Migracije::verzija())))
        << upgraded.izlaz.toStdString();
    db.connection.schemaChanged();
    EXPECT_EQ(db.scalar(QStringLiteral("select verzija from orvaks_sema")),
              QString::number(Migracije::verzija()));
    // Every table the owner's, those the step made too.
    for (const QString& table : vlasnici(db).split(QLatin1Char(','))) {
        EXPECT_TRUE(table.endsWith(QLatin1Char('=') + uloge.vlasnik)) << table.toStdString();
    }
    // Each role does with the new tables what it does with the others.
    for (const QString& who : {clerk.adresa(), db.path() + QStringLiteral(" user=") + office}) {
        SCOPED_TRACE(who.toStdString());
        const PsqlResult entry =
            psql(who, QStringLiteral("insert into serije (broj, d_unosa) values (2, 46000) "
                                     "returning broj"));
        EXPECT_TRUE(entry.ok) << entry.err.toStdString();
        EXPECT_EQ(entry.out, QStringLiteral("2"));
        EXPECT_TRUE(psql(who, QStringLiteral("select count(*) from cekovi_serije")).ok);
    }
    // Now the program opens it.
    Connection c;
    Transaction t(c);
    EXPECT_TRUE(Registar::otvori(c, t, clerk.adresa()).upotrebljiv());
}

// A build opens a register at its own step and at the one after it (steps
// only add, so counters that have not updated yet go on after the
// administrator upgraded the server); anything else is told at start with
// both versions.
TEST(Uloge, TheBuildBeforeWorksOnARegisterOneStepAhead) {
    if (!testOnServer()) {
        GTEST_SKIP() << "only a server's register is upgraded apart from its programs";
    }
    TestDatabase db;
    const int ova = Migracije::verzija();
    const struct {
        int program;
        bool radi;
        const char* kaze;
    } cases[] = {
        {ova, true, ""},
        {ova - 1, true, ""},
        {ova - 2, false, "Instalirajte noviju verziju programa"},
        {ova + 1, false, "orvaks-db server-upgrade"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.program);
        Connection c;
        Transaction t(c);
        const Registar::Stanje s = Registar::otvori(c, t, db.path(), k.program);
        EXPECT_EQ(s.upotrebljiv(), k.radi) << s.datoteka.opis.toStdString();
        EXPECT_TRUE(s.datoteka.opis.contains(QString::fromUtf8(k.kaze)));
        if (!k.radi) {
            EXPECT_TRUE(s.datoteka.opis.contains(QStringLiteral("verzije %1").arg(ova)));
            EXPECT_TRUE(s.datoteka.opis.contains(QStringLiteral("verzijom %1").arg(k.program)));
        }
    }
    // What the build before writes, on the register one step ahead: the
    // original tables' statements as that build sends them.
    Connection c;
    Transaction t(c);
    ASSERT_TRUE(Registar::otvori(c, t, db.path(), ova - 1).upotrebljiv());
    c.execDirect(QStringLiteral("insert into firme (naziv) values ('Stara')"));
    const qint64 id = TestCek().serBr(QStringLiteral("STARI")).upisi(c);
    c.execDirect(
        QStringLiteral("update cekovi set realizovano=1, d_realizacije=46000 where id=%1").arg(id));
    t.commitRetaining();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cekovi where realizovano=1")),
              QStringLiteral("1"));
}

// The roles are the register's own: a clerk of one register has nothing of
// another in the same cluster, the office has no more than it does (no
// TRUNCATE, TRIGGER or REFERENCES), the tables belong to the register's
// owner role, a table the owner makes later is readable by both, and the
// columns say what their values mean.
TEST(Uloge, EachRegisterHasRolesOfItsOwn) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase prvi;
    TestDatabase drugi;
    Registar::napraviUloge(prvi.connection, prvi.transaction);
    Registar::napraviUloge(drugi.connection, drugi.transaction);
    const UlogeRegistra::Nazivi a = Registar::uloge(prvi.connection);
    const UlogeRegistra::Nazivi b = Registar::uloge(drugi.connection);
    EXPECT_NE(a.blagajna, b.blagajna);
    EXPECT_NE(a.kancelarija, b.kancelarija);
    const Blagajnik clerk(prvi);
    const QString office =
        QStringLiteral("t_kancelarija_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    prvi.connection.execDirect(
        QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(office, a.kancelarija));
    prvi.transaction.commitRetaining();
    const auto drop = qScopeGuard([&] {
        prvi.connection.execDirect(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(office));
        prvi.transaction.commitRetaining();
    });
    const QString drugaSema = drugi.scalar(QStringLiteral("select current_schema()"));
    const QString asOffice = prvi.path() + QStringLiteral(" user=") + office;
    for (const QString& who : {clerk.adresa(), asOffice}) {
        SCOPED_TRACE(who.toStdString());
        EXPECT_TRUE(psql(who, QStringLiteral("select count(*) from cekovi")).ok);
        const PsqlResult other =
            psql(who, QStringLiteral("select count(*) from %1.cekovi").arg(drugaSema));
        EXPECT_FALSE(other.ok);
        EXPECT_TRUE(other.err.contains(QStringLiteral("permission denied")))
            << other.err.toStdString();
    }
    for (const char* sql :
         {"truncate cekovi",
          "create trigger t before insert on cekovi execute function "
          "pg_catalog.suppress_redundant_updates_trigger()",
          "create table ref (id bigint references cekovi (id))",
          "update orvaks_sema set verzija=99", "alter table cekovi add column x int"}) {
        EXPECT_FALSE(psql(asOffice, QString::fromLatin1(sql)).ok) << sql;
    }
    EXPECT_TRUE(psql(asOffice, QStringLiteral("delete from specifikacije")).ok);
    for (const QString& table : vlasnici(prvi).split(QLatin1Char(','))) {
        EXPECT_TRUE(table.endsWith(QLatin1Char('=') + a.vlasnik)) << table.toStdString();
    }
    // A table the owner makes later is both roles' to read before any grant.
    prvi.connection.execDirect(QStringLiteral("SET ROLE %1; create table kasnije (a int); "
                                              "RESET ROLE")
                                   .arg(a.vlasnik));
    prvi.transaction.commitRetaining();
    EXPECT_TRUE(psql(clerk.adresa(), QStringLiteral("select count(*) from kasnije")).ok);
    EXPECT_TRUE(psql(asOffice, QStringLiteral("insert into kasnije values (1)")).ok);
    const PsqlResult komentar =
        psql(clerk.adresa(),
             QStringLiteral("select col_description('cekovi'::regclass, attnum) from "
                            "pg_attribute where attrelid='cekovi'::regclass and attname in "
                            "('d_dospeca', 'realizovano') order by attname"));
    EXPECT_TRUE(komentar.out.contains(QStringLiteral("julijanski dan")))
        << komentar.out.toStdString();
    EXPECT_TRUE(komentar.out.contains(QStringLiteral("realizovan"))) << komentar.out.toStdString();
}

// A register made by an earlier build gave its rights to two roles of the
// whole cluster. server-upgrade moves their members to the register's own
// roles, so every clerk goes on, and takes the shared roles' rights on this
// register away.
TEST(Uloge, AnUpgradeMovesTheClerksOfTheSharedRolesToTheRegistersOwn) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase db;
    const QString schema = db.scalar(QStringLiteral("select current_schema()"));
    for (const char* role : {"orvaks_blagajna", "orvaks_kancelarija"}) {
        db.connection.execDirect(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 NOLOGIN; EXCEPTION "
                                                "WHEN duplicate_object OR unique_violation THEN "
                                                "NULL; END $$")
                                     .arg(QLatin1String(role)));
    }
    // The rights as the earlier build gave them.
    db.connection.execDirect(
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO orvaks_blagajna, orvaks_kancelarija; "
                       "GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO orvaks_blagajna; "
                       "GRANT INSERT (id_firme, iznos, ser_br) ON cekovi TO orvaks_blagajna; "
                       "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO orvaks_blagajna; "
                       "GRANT ALL ON ALL TABLES IN SCHEMA %1 TO orvaks_kancelarija")
            .arg(schema));
    const QString clerk =
        QStringLiteral("t_stari_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    db.connection.execDirect(
        QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE orvaks_blagajna").arg(clerk));
    db.connection.execDirect(QStringLiteral("insert into firme (id, naziv) values (1, 'F')"));
    db.transaction.commitRetaining();
    const auto drop = qScopeGuard([&] {
        db.connection.execDirect(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(clerk));
        db.transaction.commitRetaining();
    });
    const Alat upgraded = orvaksDb({QStringLiteral("server-upgrade"), db.path()});
    ASSERT_EQ(upgraded.kod, 0) << upgraded.greska.toStdString();
    const UlogeRegistra::Nazivi uloge = Registar::uloge(db.connection);
    EXPECT_TRUE(upgraded.izlaz.contains(
        QStringLiteral("preneto: orvaks_blagajna → %1: %2").arg(uloge.blagajna, clerk)))
        << upgraded.izlaz.toStdString();
    const QString asClerk = db.path() + QStringLiteral(" user=") + clerk;
    EXPECT_TRUE(psql(asClerk, QStringLiteral("insert into cekovi (id_firme, iznos, ser_br) "
                                             "values (1, 9, 'POSLE')"))
                    .ok);
    EXPECT_FALSE(psql(asClerk, QStringLiteral("update cekovi set realizovano=1")).ok);
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select has_table_privilege('orvaks_blagajna', 'cekovi', 'SELECT')::int + "
                  "has_table_privilege('orvaks_kancelarija', 'cekovi', 'DELETE')::int")),
              QStringLiteral("0"));
}

// A register's dump restores into a new cluster without an error once
// server-roles made its roles there: the owner and the grants it names
// exist. (A database of the test server stands for the new cluster.)
TEST(Uloge, ARegistersDumpRestoresAfterServerRoles) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    const QString baza =
        QStringLiteral("t_obnova_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString admin = testServer();
    const QString adresa = admin + QStringLiteral(" dbname=") + baza;
    const UlogeRegistra::Nazivi uloge = UlogeRegistra::zaRegistar(baza, QStringLiteral("public"));
    const auto bezBaze = [&] {
        psql(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(baza));
        for (const QString& r : {uloge.blagajna, uloge.kancelarija, uloge.vlasnik}) {
            psql(admin, QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
        }
    };
    const auto cleanup = qScopeGuard(bezBaze);
    ASSERT_TRUE(psql(admin, QStringLiteral("CREATE DATABASE %1").arg(baza)).ok);
    const Alat init = orvaksDb({QStringLiteral("server-init"), adresa});
    ASSERT_EQ(init.kod, 0) << init.greska.toStdString();
    ASSERT_TRUE(psql(adresa, QStringLiteral("insert into firme (naziv) values ('Pre kopije')")).ok);
    TempFolder folder;
    const QString dump = folder.file(QStringLiteral("registar.dump"));
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        p.waitForFinished(-1);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAll()));
    };
    const auto dumped = run(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-f"),
                                                        dump, QStringLiteral("-d"), adresa});
    ASSERT_EQ(dumped.first, 0) << dumped.second.toStdString();

    // The new cluster: no database, no roles of the register.
    bezBaze();
    ASSERT_TRUE(psql(admin, QStringLiteral("CREATE DATABASE %1").arg(baza)).ok);
    const Alat roles = orvaksDb({QStringLiteral("server-roles"), adresa});
    ASSERT_EQ(roles.kod, 0) << roles.greska.toStdString();
    EXPECT_TRUE(roles.izlaz.contains(uloge.vlasnik)) << roles.izlaz.toStdString();
    const auto restored = run(QStringLiteral("pg_restore"), {QStringLiteral("--exit-on-error"),
                                                             QStringLiteral("-d"), adresa, dump});
    EXPECT_EQ(restored.first, 0) << restored.second.toStdString();
    EXPECT_TRUE(restored.second.isEmpty()) << restored.second.toStdString();
    EXPECT_EQ(psql(adresa, QStringLiteral("select string_agg(naziv, ',') from firme")).out,
              QStringLiteral("Pre kopije"));
    const QString clerk =
        QStringLiteral("t_obnova_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    ASSERT_TRUE(
        psql(adresa, QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(clerk, uloge.blagajna))
            .ok);
    const auto dropClerk = qScopeGuard(
        [&] { psql(adresa, QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(clerk)); });
    EXPECT_TRUE(psql(adresa + QStringLiteral(" user=") + clerk,
                     QStringLiteral("insert into cekovi (id_firme, iznos, ser_br) select id, 5, "
                                    "'OBNOVA' from firme"))
                    .ok);
}

// What a counter clerk's role lets through from any SQL client, psql here:
// entering cheques and correcting the fields it typed while the cheque is
// still its own; nothing of realisation, specifications or other tables.
TEST(Uloge, ACounterChangesOnlyWhatACounterDoes) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase db;
    Registar::napraviUloge(db.connection, db.transaction);
    const Blagajnik clerk(db);
    db.connection.execDirect(QStringLiteral("insert into firme (id, naziv) values (1, 'F')"));
    const qint64 svoj = TestCek().serBr(QStringLiteral("SVOJ")).upisi(db.connection);
    const qint64 realizovan =
        TestCek().serBr(QStringLiteral("REAL")).realizovano(true).spec(5).upisi(db.connection);
    const qint64 vracen = TestCek().serBr(QStringLiteral("VRACEN")).upisi(db.connection);
    db.connection.execDirect(QStringLiteral("insert into vraceni_cekovi (id_ceka, d_vracanja, "
                                            "razlog) values (%1, 46000, 1)")
                                 .arg(vracen));
    db.transaction.commitRetaining();
    const QString asClerk = clerk.adresa();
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
    // Nor other tables, nor deleting, nor an id of its own choosing, nor a
    // lock that stops the others, nor tables of its own.
    for (const char* sql :
         {"delete from cekovi", "update firme set naziv='X'",
          "insert into specifikacije (br) values (1)", "update specifikacije set vrednost=0",
          "insert into cekovi (id, id_firme, iznos, ser_br) values (100000, 1, 9, 'ID')",
          "delete from vraceni_cekovi", "lock table cekovi in access exclusive mode",
          "lock table vraceni_cekovi in exclusive mode", "lock table serije in share mode",
          "create temporary table t (a int)", "select setval('cekovi_id_seq', 1000000)"}) {
        EXPECT_FALSE(run(QString::fromLatin1(sql)).ok) << sql;
    }
    // A return it settles once; a settled one is the office's.
    EXPECT_TRUE(run(QStringLiteral("update vraceni_cekovi set izmirenje=1, d_izmirenja=46001 "
                                   "where id_ceka=%1")
                        .arg(vracen))
                    .ok);
    EXPECT_EQ(run(QStringLiteral("with u as (update vraceni_cekovi set izmirenje=2 returning 1) "
                                 "select count(*) from u"))
                  .out,
              QStringLiteral("0"));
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
    EXPECT_TRUE(s.datoteka.opis.contains(
        QStringLiteral("GRANT %1 TO %2;").arg(Registar::uloge(db.connection).blagajna, clerk)))
        << s.datoteka.opis.toStdString();
    c.close();
    // Once granted a role, the same login opens it.
    Registar::napraviUloge(db.connection, db.transaction);
    db.connection.execDirect(
        QStringLiteral("GRANT %1 TO %2").arg(Registar::uloge(db.connection).blagajna, clerk));
    db.transaction.commitRetaining();
    Connection granted;
    Transaction gt(granted);
    EXPECT_TRUE(
        Registar::otvori(granted, gt, db.path() + QStringLiteral(" user=") + clerk).upotrebljiv());
    granted.close();
    db.connection.execDirect(QStringLiteral("DROP OWNED BY %1").arg(clerk));
    db.transaction.commitRetaining();
}

// Each failure to connect or to write says what happened where, whatever the
// libpq text under it; table of the server's own words.
TEST(Uloge, EachRefusalSaysWhatHappenedWhere) {
    const QString server = QStringLiteral("host=srv dbname=cekovi user=marko");
    const struct {
        const char* address;
        const char* detail;
        bool needsPassword;
        const char* says;
    } connects[] = {
        {"host=srv options='-c session_replication_role=replica'",
         "connection to server at \"srv\", port 5432 failed: FATAL:  permission denied to set "
         "parameter \"session_replication_role\"",
         false, "ne prihvata podešavanje zadato u adresi"},
        {"host=srv options='-c role=postgres'",
         "connection to server at \"srv\", port 5432 failed: FATAL:  permission denied to set "
         "role \"postgres\"",
         true, "ne prihvata podešavanje zadato u adresi"},
        {"host=srv sslmode=disable",
         "connection to server at \"srv\", port 5432 failed: FATAL:  no pg_hba.conf entry for "
         "host \"10.0.0.2\", user \"marko\", database \"cekovi\", no encryption",
         false, "prima samo šifrovane veze, a adresa ih isključuje (sslmode=disable)"},
        {"host=srv",
         "connection to server at \"srv\", port 5432 failed: FATAL:  password authentication "
         "failed for user \"marko\"",
         true, "ne prihvata prijavu (korisnik ili lozinka)"},
        {"host=srv", "connection to server at \"srv\", port 5432 failed: Connection refused", false,
         "nije dostupan. Proverite da li server radi"},
    };
    for (const auto& c : connects) {
        const QString text =
            PostgresErrors::connectionRefused(server, QString::fromUtf8(c.address),
                                              QString::fromUtf8(c.detail), c.needsPassword)
                .text();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.address << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("„host=srv dbname=cekovi user=marko“")));
        // libpq's English stays out of the sentence; it is the detail.
        EXPECT_FALSE(text.contains(QStringLiteral("failed"))) << text.toStdString();
        EXPECT_EQ(PostgresErrors::connectionRefused(server, QString::fromUtf8(c.address),
                                                    QString::fromUtf8(c.detail), c.needsPassword)
                      .detail(),
                  QString::fromUtf8(c.detail));
    }
    for (const char* state : {"42501", "57014", "55P03", "53100", "57P01", "23514", "XX000"}) {
        const DatabaseError e = PostgresErrors::serverError(
            server, state, QStringLiteral("ERROR:  something in English"), false);
        EXPECT_FALSE(e.text().contains(QStringLiteral("English"))) << state;
        EXPECT_TRUE(e.text().contains(QStringLiteral("Server baze")) ||
                    !DatabaseError::sentence(e.kind()).isEmpty())
            << state << e.text().toStdString();
        EXPECT_EQ(e.detail(), QStringLiteral("ERROR:  something in English")) << state;
    }
    const QString full = PostgresErrors::serverError(
                             server, "53100",
                             QStringLiteral("ERROR:  could not extend file: No space left on "
                                            "device"),
                             false)
                             .text();
    EXPECT_TRUE(
        full.startsWith(QStringLiteral("Na disku servera baze „host=srv dbname=cekovi "
                                       "user=marko“ nema dovoljno mesta")))
        << full.toStdString();
    EXPECT_TRUE(PostgresErrors::serverError(server, "55P03", {}, false)
                    .text()
                    .contains(QStringLiteral("odustao od čekanja")));
}

// A clerk that waits for what another holds too long is told so, and
// nothing of its command stays.
TEST(Uloge, NobodyWaitsForever) {
    if (!testOnServer()) {
        GTEST_SKIP() << "the server's locks";
    }
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into firme (id, naziv) values (1, 'F')"));
    TestCek().dospece(QDate::currentDate()).upisi(db.connection);
    db.transaction.commitRetaining();
    Connection holder;
    holder.setDatabaseName(db.path());
    Transaction ht(holder);
    holder.hold(QStringLiteral("firme"), 1);
    // A hold goes to the server with the session's next statement; then the
    // session stays inside its transaction.
    holder.execDirect(QStringLiteral("select 1"));
    // Shorter than the program's own wait, for the test.
    db.connection.execDirect(QStringLiteral("set lock_timeout = 300"));
    db.transaction.commitRetaining();
    KreiranjeSpecifikacija::Ulaz u;
    u.idFirme = 1;
    u.idPrijemno = 1;
    u.dod = u.ddo = u.datumKreiranja = u.valutaNaloga = QDate::currentDate();
    try {
        KreiranjeSpecifikacija::kreiraj(db.connection, db.transaction, u);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("je odustao od čekanja"))) << e.what();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from specifikacije")), QStringLiteral("0"));
    // A session left inside its transaction is ended by the server, and
    // what it held is let go.
    holder.execDirect(QStringLiteral("set idle_in_transaction_session_timeout = 200"));
    waitSessionGone(db.connection, sessionPid(holder));
    EXPECT_EQ(KreiranjeSpecifikacija::kreiraj(db.connection, db.transaction, u), 1);
}

// A password written in the server's address reaches no other process's
// command line (the load run's clerks read it on their standard input), and a
// process holding one is not dumped.
TEST(Uloge, APasswordIsNeverOnACommandLineNorInADump) {
    if (!testOnServer()) {
        GTEST_SKIP() << "a server's password";
    }
    TestDatabase db;
    db.transaction.commitRetaining();
    const QString secret =
        QStringLiteral("tajna-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QStringList args{
        QStringLiteral("load"),      db.path() + QStringLiteral(" password=") + secret,
        QStringLiteral("--clerks"),  QStringLiteral("2"),
        QStringLiteral("--seconds"), QStringLiteral("2")};
    // The test's own command line carries the password; a child between its
    // fork and its exec still shows that line, so it is no leak.
    QByteArray own = QByteArrayLiteral(ORVAKS_DB_TOOL) + '\0';
    for (const QString& a : args) {
        own += a.toUtf8() + '\0';
    }
    QProcess load;
    load.start(QStringLiteral(ORVAKS_DB_TOOL), args);
    ASSERT_TRUE(load.waitForStarted());
    QStringList seen;
    int workers = 0;
    while (load.state() != QProcess::NotRunning) {
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (pid.toLongLong() <= 0) {
                continue;
            }
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!f.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray cmd = f.readAll();
            workers += cmd.contains("load-clerk") ? 1 : 0;
            if (cmd != own && cmd.contains(secret.toUtf8())) {
                seen << QString::fromUtf8(cmd).replace(QChar(0), QChar(' '));
            }
        }
        load.waitForFinished(20);
    }
    EXPECT_EQ(load.exitCode(), 0) << load.readAllStandardOutput().toStdString();
    EXPECT_GT(workers, 0);
    EXPECT_EQ(seen, QStringList());
    // In this process: after a connection with a password, no dumps.
    Connection c;
    c.setDatabaseName(db.path() + QStringLiteral(" password=") + secret);
    c.open();
    EXPECT_FALSE(ProcessSecrets::dumpable());
}

}  // namespace
