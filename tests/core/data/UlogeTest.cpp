#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QUuid>

#include "core/common/Error.h"
#include "core/common/ProcessSecrets.h"
#include "core/data/PostgresErrors.h"
#include "core/data/Registar.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "support/Psql.h"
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
        db_.connection.execDirect(
            QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE orvaks_blagajna").arg(ime_));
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

// A table a later build's schema step adds on a server whose roles were
// made before is the roles' as the others are: the counter reads it and
// enters into it, without another server-init.
TEST(Uloge, ATableALaterStepAddsIsTheRolesToo) {
    if (!testOnServer()) {
        GTEST_SKIP() << "roles are the server's";
    }
    TestDatabase db;
    Registar::napraviUloge(db.connection, db.transaction);
    const Blagajnik clerk(db);
    // The register as an older build left it: the series' step not yet run.
    db.connection.execDirect(QStringLiteral(
        "drop table cekovi_serije; drop table serije; update orvaks_sema set verzija=3"));
    db.transaction.commitRetaining();
    {
        Connection owner;
        Transaction t(owner);
        ASSERT_TRUE(Registar::otvori(owner, t, db.path()).upotrebljiv());
    }
    const QString asClerk = clerk.adresa();
    const PsqlResult read = psql(asClerk, QStringLiteral("select count(*) from serije"));
    EXPECT_TRUE(read.ok) << read.err.toStdString();
    const PsqlResult entry =
        psql(asClerk, QStringLiteral("insert into serije (broj, d_unosa) values (2, 46000)"));
    EXPECT_TRUE(entry.ok) << entry.err.toStdString();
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
    EXPECT_TRUE(
        s.datoteka.opis.contains(QStringLiteral("GRANT orvaks_blagajna TO %1;").arg(clerk)));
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
    holder.hold(QStringLiteral("firme"), 1);  // and stays inside its transaction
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
