#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "core/data/Migracije.h"
#include "core/data/Registar.h"
#include "core/exchange/UvozCekova.h"
#include "core/returns/VraceniCekovi.h"
#include "support/RegisterDigest.h"
#include "support/SviCekovi.h"
#include "support/TestCek.h"
#include "support/TestDatabase.h"

namespace {

// A file as an older build leaves it: the five tables, user_version 0.
class MigracijeTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.connection.execDirect(
            QStringLiteral("insert into firme (id, naziv) values (1, 'Prva');"
                           "insert into radnje (id, id_firme, oznaka) values (1, 1, 'P1');"));
        TestCek().racun(QStringLiteral("160-1")).realizovano(true).upisi(db.connection);
        TestCek().racun(QStringLiteral("160-2")).upisi(db.connection);
        db.transaction.commitRetaining();
        db.connection.close();
    }
    TestDatabase db;
};

TEST_F(MigracijeTest, AnOlderFileGetsTheStepsAndKeepsItsData) {
    SKIP_ON_SERVER("older files");
    const QByteArray before = registerDigest(db.path());
    {
        Connection c;
        c.setDatabaseName(db.path());
        EXPECT_EQ(Migracije::verzijaBaze(c), 0);
        EXPECT_FALSE(VraceniCekovi::imaTabelu(c));
        // Without the table there are no returns, and nothing fails: the
        // list reads its pages without marks.
        const StraneCekova::Oznake oznake = oznakeListe(c);
        EXPECT_TRUE(oznake.vraceni.isEmpty());
        EXPECT_EQ(VraceniCekovi::istorijaRacuna(c, QStringLiteral("160-2")).otvoreni, 1);
    }
    Connection c;
    Transaction t(c);
    const Registar::Stanje s = Registar::otvori(c, t, db.path());
    EXPECT_TRUE(s.upotrebljiv());
    EXPECT_TRUE(s.vraceni);
    EXPECT_EQ(Migracije::verzijaBaze(c), Migracije::verzija());
    EXPECT_TRUE(VraceniCekovi::imaTabelu(c));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "select count(*) from sqlite_master where name='idx_cekovi_kanon'")),
              QStringLiteral("1"));
    EXPECT_EQ(db.scalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    c.close();
    // The data as it was; the new table empty.
    {
        Connection other;
        other.setDatabaseName(db.path());
        EXPECT_EQ(Migracije::verzijaBaze(other), Migracije::verzija());
        EXPECT_EQ(other.hasTable(QStringLiteral("vraceni_cekovi")), true);
    }
    EXPECT_NE(registerDigest(db.path()), before);  // the empty table counts
    // A second opening changes nothing.
    const QByteArray after = registerDigest(db.path());
    Transaction t2(c);
    EXPECT_TRUE(Registar::otvori(c, t2, db.path()).vraceni);
    EXPECT_EQ(registerDigest(db.path()), after);
}

TEST_F(MigracijeTest, ANewerBuildsFileOrAReadOnlyFileIsLeftAloneAndSaysWhy) {
    SKIP_ON_SERVER("a file's version");
    {
        Connection c;
        c.setDatabaseName(db.path());
        c.execDirect(
            QStringLiteral("COMMIT; PRAGMA user_version = %1").arg(Migracije::verzija() + 1));
    }
    Connection c;
    Transaction t(c);
    Registar::Stanje s = Registar::otvori(c, t, db.path());
    EXPECT_FALSE(s.vraceni);
    EXPECT_TRUE(s.bezVracenih.contains(QStringLiteral("novije verzije programa")));
    EXPECT_EQ(Migracije::verzijaBaze(c), Migracije::verzija() + 1);
    EXPECT_EQ(VraceniCekovi::oznaciVracen(c, t, {}).tekst(),
              QStringLiteral("Baza nema tabelu vraćenih čekova: ") + s.bezVracenih);
    c.close();

    TestDatabase older;
    older.connection.close();
    QFile::setPermissions(older.path(), QFile::ReadOwner | QFile::ReadUser);
    Connection readOnly;
    readOnly.setDatabaseName(older.path());
    readOnly.setReadOnly(true);
    Transaction rt(readOnly);
    EXPECT_FALSE(Migracije::PrimeniMigracije(readOnly, rt));
    EXPECT_FALSE(VraceniCekovi::imaTabelu(readOnly));
    EXPECT_TRUE(Migracije::zastoNedostaju(readOnly).contains(QStringLiteral("samo za čitanje")));
}

// A step that fails leaves nothing of itself: its tables and its number
// come together or not at all.
TEST_F(MigracijeTest, AFailingStepLeavesNothingOfItself) {
    SKIP_ON_SERVER("SQLite's catalogue");
    {
        Connection c;
        c.setDatabaseName(db.path());
        // Step 2's index name taken by a table: the step cannot be made.
        c.execDirect(QStringLiteral("create table idx_cekovi_kanon (x); COMMIT"));
    }
    Connection c;
    c.setDatabaseName(db.path());
    Transaction t(c);
    EXPECT_FALSE(Migracije::PrimeniMigracije(c, t));
    EXPECT_EQ(Migracije::verzijaBaze(c), 1);
    EXPECT_TRUE(c.hasTable(QStringLiteral("vraceni_cekovi")));
}

// orvaks-db's commands that only read leave an older file as it was: they
// read it as it is, or refuse and say what would upgrade it; a command that
// writes brings it up to this build, as the program does.
TEST_F(MigracijeTest, TheCommandLineChangesAnOlderFileOnlyWhenItWrites) {
    SKIP_ON_SERVER("older files");
    const auto bytes = [this] {
        QFile f(db.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto tool = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ORVAKS_DB_TOOL), args);
        p.waitForFinished(-1);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    const QString sablon = db.folder.file(QStringLiteral("sablon.xlsx"));
    UvozCekova::SacuvajSablon(sablon);
    const QByteArray before = bytes();
    const struct {
        QStringList args;
        int code;
    } reads[] = {
        {{"export", "csv", db.path(), db.folder.file(QStringLiteral("izvoz.csv"))}, 0},
        {{"export", "pdf", db.path(), db.folder.file(QStringLiteral("izvoz.pdf"))}, 0},
        {{"wings", db.path(), "--spec", "1"}, 0},
        {{"series", db.path()}, 0},
        {{"import", db.path(), sablon, "--check"}, 1},
        {{"returns", "csv", db.path(), db.folder.file(QStringLiteral("vraceni.csv"))}, 1},
    };
    for (const auto& r : reads) {
        const auto [code, err] = tool(r.args);
        EXPECT_EQ(code, r.code) << r.args.join(' ').toStdString() << err.toStdString();
        EXPECT_EQ(bytes(), before) << r.args.join(' ').toStdString();
    }
    EXPECT_TRUE(tool(reads[5].args)
                    .second.contains(QStringLiteral(
                        "nema tabelu vraćenih čekova; dopunjuje ga prvo otvaranje u programu")));
    // An import writes: the file gets this build's steps first.
    tool({QStringLiteral("import"), db.path(), sablon});
    Connection c;
    c.setDatabaseName(db.path());
    EXPECT_EQ(Migracije::verzijaBaze(c), Migracije::verzija());
    EXPECT_TRUE(VraceniCekovi::imaTabelu(c));
}

}  // namespace
