/*
 * Exercises RezervnaKopija's two entry points against real database files in temporary folders.
 * napravi copies a register into a backups folder under a name built from the given time, then
 * prunes older copies. obnovi puts a chosen file back in place of a register. Each test builds its
 * files with the small helpers below, calls one of the two, and then checks the folder's file list
 * and the register's bytes or digest, so a failure shows both what was made and what was left
 * behind. Refusals are checked by fragments of the Error text, and the fixed time makes every
 * generated name predictable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "core/common/Error.h"
#include "core/data/Query.h"
#include "core/data/RezervnaKopija.h"
#include "core/data/Schema.h"
#include "support/RegisterDigest.h"
#include "support/TestDatabase.h"

namespace {

// Returns an empty array when the file cannot be opened, so comparing a missing register against
// saved bytes fails instead of passing silently.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper, not from the calling test, so a failed open marks the
// test failed while the caller keeps running.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lists plain files only, sorted by name; subfolders such as backups inside the database folder
// never appear, which is why the restore tests can expect just the register's own files.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Fixed clock for every copy: it gives the name stem baza-20240315-143005, and addSecs(1) and
// addSecs(2) give 143006 and 143007.
const QDateTime now(QDate(2024, 3, 15), QTime(14, 30, 5));

TEST(RezervnaKopija, CopyIsNamedByTimeAndPrunedToTheNewest) {
    TestDatabase db;
    const QString backups = db.folder.file(QStringLiteral("backups"));
    QDir().mkpath(backups);
    // Five dated copies, one with an upper-case prefix, plus two files that only resemble copies;
    // the upper-case one is pruned with the other old ones, so the name match ignores case, while
    // the two look-alikes survive.
    for (const char* old :
         {"baza-20240101-000000.db", "BAZA-20240102-000000.db", "baza-20240103-000000.db",
          "baza-20240104-000000.db", "baza-20240105-000000.db", "beleske.txt", "baza-kopija.txt"}) {
        writeFile(QDir(backups).absoluteFilePath(QLatin1String(old)), "x");
    }
    // Keep-count 3 counts the new copy too: of 0101 to 0105 plus 143005, only 0104, 0105 and the
    // new one remain.
    const QString copy = RezervnaKopija::napravi(db.path(), backups, 3, now);
    EXPECT_EQ(copy, QDir(backups).absoluteFilePath(QStringLiteral("baza-20240315-143005.db")));
    // The copy must hold the same register as its source, compared through registerDigest rather
    // than raw bytes.
    EXPECT_EQ(registerDigest(copy), registerDigest(db.path()));
    EXPECT_EQ(filesIn(backups),
              (QStringList{"baza-20240104-000000.db", "baza-20240105-000000.db",
                           "baza-20240315-143005.db", "baza-kopija.txt", "beleske.txt"}));

    // A second copy within the same second replaces none; it sorts after.
    EXPECT_EQ(RezervnaKopija::napravi(db.path(), backups, 3, now),
              QDir(backups).absoluteFilePath(QStringLiteral("baza-20240315-143005_2.db")));
    // Keep 3 again: the _2 copy joins 143005 and pushes out 0104, leaving 0105 as the oldest kept.
    EXPECT_EQ(filesIn(backups),
              (QStringList{"baza-20240105-000000.db", "baza-20240315-143005.db",
                           "baza-20240315-143005_2.db", "baza-kopija.txt", "beleske.txt"}));

    // Keep-count 0 still keeps the newest copy.
    EXPECT_FALSE(RezervnaKopija::napravi(db.path(), backups, 0, now.addSecs(1)).isEmpty());
    // Keep 0 acts like keep 1 here: 0105, 143005 and 143005_2 all go, and only the new 143006 is
    // left.
    EXPECT_EQ(filesIn(backups),
              (QStringList{"baza-20240315-143006.db", "baza-kopija.txt", "beleske.txt"}));

    // The copy a restore is about to put back is never pruned, however old;
    // only the program's own leftovers are cleaned, never a user's file.
    writeFile(QDir(backups).absoluteFilePath(QStringLiteral("baza-20240315-143004.db.orvaks-tmp")),
              "x");
    // A name that merely contains orvaks-tmp without ending in it belongs to the user and must
    // survive the cleanup.
    writeFile(QDir(backups).absoluteFilePath(QStringLiteral("moj.orvaks-tmp.txt")), "x");
    // The oldest dated copy, which pruning would remove first unless it is passed as the protected
    // copy.
    writeFile(QDir(backups).absoluteFilePath(QStringLiteral("baza-20230101-000000.db")), "x");
    const QString oldest =
        QDir(backups).absoluteFilePath(QStringLiteral("baza-20230101-000000.db"));
    // Keep 2 with 20230101 protected: the protected copy still takes one of the two places, so
    // 143006 is pruned and only 20230101 and the new 143007 remain, while the .db.orvaks-tmp
    // leftover is deleted.
    RezervnaKopija::napravi(db.path(), backups, 2, now.addSecs(2), {}, oldest);
    EXPECT_EQ(filesIn(backups),
              (QStringList{"baza-20230101-000000.db", "baza-20240315-143007.db", "baza-kopija.txt",
                           "beleske.txt", "moj.orvaks-tmp.txt"}));
}

TEST(RezervnaKopija, NoCopyWithoutDatabaseOrFolder) {
    TempFolder folder;
    // With no database file, napravi returns an empty path instead of throwing, and it must not
    // create the backups folder as a side effect.
    EXPECT_EQ(RezervnaKopija::napravi(folder.file(QStringLiteral("baza.db")),
                                      folder.file(QStringLiteral("backups")), 20, now),
              QString());
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("backups"))).exists());

    TestDatabase db;
    // A file where the folder should be: told why.
    writeFile(db.folder.file(QStringLiteral("backups")), "x");
    // A plain file named backups blocks the folder; napravi must throw an Error naming the cause,
    // and ADD_FAILURE catches the case where it returns normally.
    try {
        RezervnaKopija::napravi(db.path(), db.folder.file(QStringLiteral("backups")), 20, now);
        ADD_FAILURE() << "a copy was made";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("je datoteka, a ne folder"))) << e.what();
    }
}

TEST(RezervnaKopija, FailedCopyThrowsAndLeavesNoPartialFile) {
    SKIP_ON_SERVER("a file's lock");
    TestDatabase db;
    const QString backups = db.folder.file(QStringLiteral("backups"));
    QDir().mkpath(backups);
    // With keep 1, this old copy would be pruned if a new copy were made; it survives only because
    // pruning waits for a successful copy.
    writeFile(QDir(backups).absoluteFilePath(QStringLiteral("baza-20200101-000000.db")), "x");
    // A copy a killed program left unfinished is cleared away.
    writeFile(QDir(backups).absoluteFilePath(QStringLiteral("baza-20200102-000000.db.orvaks-tmp")),
              "x");
    // Another program holds the file: the copy cannot be read.
    db.connection.execDirect(QStringLiteral("COMMIT; BEGIN EXCLUSIVE"));
    // The exclusive transaction on the test's own connection keeps the register from being read,
    // so napravi throws and also deletes the unfinished .orvaks-tmp leftover.
    EXPECT_THROW(RezervnaKopija::napravi(db.path(), backups, 1, now), Error);
    // Nothing pruned, nothing half-written.
    EXPECT_EQ(filesIn(backups), QStringList{"baza-20200101-000000.db"});
}

// A broken baza.db is never copied, so it never pushes a good copy out.
TEST(RezervnaKopija, ABrokenDatabaseIsNotCopiedAndNothingIsPruned) {
    TempFolder folder;
    const QString baza = folder.file(QStringLiteral("baza.db"));
    const QString backups = folder.file(QStringLiteral("backups"));
    QDir().mkpath(backups);
    for (const char* good : {"baza-20240101-000000.db", "baza-20240102-000000.db"}) {
        writeFile(QDir(backups).absoluteFilePath(QLatin1String(good)), "x");
    }
    // Both a zero-length file and 4096 bytes of filler are rejected; with keep 1, a successful
    // copy would have deleted both good copies, so the unchanged list shows the check runs before
    // pruning.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(4096, 'x')}) {
        writeFile(baza, bytes);
        EXPECT_THROW(RezervnaKopija::napravi(baza, backups, 1, now), Error);
        EXPECT_EQ(filesIn(backups),
                  (QStringList{"baza-20240101-000000.db", "baza-20240102-000000.db"}));
    }
}

// A register in WAL mode: the copy holds what was committed to the -wal,
// and it is one file of its own.
TEST(RezervnaKopija, AWalRegisterIsCopiedAndRestoredWhole) {
    SKIP_ON_SERVER("a file's journal");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("COMMIT; PRAGMA journal_mode=WAL; BEGIN"));
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('b')"));
    db.transaction.commitRetaining();
    // With automatic checkpoints off, the 200 inserts stay in the -wal file instead of the main
    // file, so the copy holds them only if it reads through the WAL.
    db.connection.execDirect(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    for (int i = 0; i < 200; ++i) {
        db.connection.execDirect(
            QStringLiteral("insert into cekovi (iznos, ser_br) values (%1, 'S%1')").arg(i));
    }
    db.transaction.commitRetaining();
    // Guards the premise: with an empty -wal the test would pass without exercising WAL at all.
    ASSERT_GT(QFileInfo(db.path() + QStringLiteral("-wal")).size(), 0);
    const QString backups = db.folder.file(QStringLiteral("backups"));
    // The backups folder has not been made here, yet the copy is opened and queried below, so
    // napravi creates the folder itself.
    const QString copy = RezervnaKopija::napravi(db.path(), backups, 5, now);
    {
        Connection c;
        c.setDatabaseName(copy);
        c.setReadOnly(true);
        Query q(c);
        q.setSql(QStringLiteral("select count(*) from cekovi"));
        q.open();
        EXPECT_EQ(q.asInteger(0), 200);
        q.setSql(QStringLiteral("PRAGMA journal_mode"));
        q.open();
        // The copy is back in rollback journalling, so it stands alone with no -wal beside it.
        EXPECT_EQ(q.asText(0), QStringLiteral("delete"));
    }
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("-wal")));

    // Restoring a WAL register takes its -wal with it.
    const QByteArray digest = registerDigest(db.path());
    TempFolder other;
    const QString target = other.file(QStringLiteral("baza.db"));
    Schema::createDatabase(target, false);
    // Ends the test connection's open transaction before restoring from the live register.
    db.connection.execDirect(QStringLiteral("COMMIT"));
    // The source is the WAL register itself; the digest taken before must match in the target, so
    // rows still held in the -wal reach it.
    RezervnaKopija::obnovi(db.path(), target);
    EXPECT_EQ(registerDigest(target), digest);
}

// The chosen file is only read, whatever its name.
TEST(RezervnaKopija, RestoreNeverRemovesItsSource) {
    SKIP_ON_SERVER("restoring a file");
    TestDatabase db;
    db.connection.close();
    // Names that resemble a restore's own scratch files; whatever the name, obnovi must leave the
    // source in place, both after a restore and after rejecting a file that is not a database.
    for (const char* name : {"baza.db.vracanje", ".orvaks-obnova-ABCDEF", "tekst.vracanje"}) {
        const QString source = db.folder.file(QLatin1String(name));
        if (QLatin1String(name) == QLatin1String("tekst.vracanje")) {
            writeFile(source, "nije baza");
            EXPECT_THROW(RezervnaKopija::obnovi(source, db.path()), Error);
        } else {
            ASSERT_TRUE(QFile::copy(db.path(), source));
            EXPECT_NO_THROW(RezervnaKopija::obnovi(source, db.path()));
        }
        EXPECT_TRUE(QFileInfo::exists(source)) << name;
    }
}

TEST(RezervnaKopija, RestoreReplacesTheDatabase) {
    SKIP_ON_SERVER("restoring a file");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('stara')"));
    db.transaction.commitRetaining();
    // The copy is taken while only 'stara' is committed; 'nova' is added afterwards so that the
    // restore visibly drops it.
    const QString copy =
        RezervnaKopija::napravi(db.path(), db.folder.file(QStringLiteral("backups")), 5, now);
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('nova')"));
    db.transaction.commitRetaining();
    db.connection.close();

    RezervnaKopija::obnovi(copy, db.path());
    EXPECT_EQ(registerDigest(db.path()), registerDigest(copy));
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(naziv) from banke")),
              QStringLiteral("stara"));
    // No scratch or leftover file remains beside the register after the restore.
    EXPECT_EQ(filesIn(db.folder.path()), QStringList{"baza.db"});
}

TEST(RezervnaKopija, RestoreRefusesWhatWouldHarmTheDatabase) {
    SKIP_ON_SERVER("restoring a file");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('živa')"));
    db.transaction.commitRetaining();
    db.connection.close();
    // Byte snapshot of the live register; every refused restore must leave it exactly like this.
    const QByteArray live = contents(db.path());

    const QString notDb = db.folder.file(QStringLiteral("tekst.db"));
    writeFile(notDb, QByteArray(4096, 'x'));
    const QString truncated = db.folder.file(QStringLiteral("pola.db"));
    writeFile(truncated, live.left(live.size() / 2));
    const QString sameThroughLink = db.folder.file(QStringLiteral("veza.db"));
    // A symlink to the live register, so refusing it takes comparing the files the paths resolve
    // to, not the path strings.
    QFile::link(db.path(), sameThroughLink);

    // Sources: the register itself, the link to it, filler bytes, the first half of a real
    // register, and a path that does not exist; each must throw with no change to the register and
    // no new file.
    for (const QString& source : {db.path(), sameThroughLink, notDb, truncated,
                                  db.folder.file(QStringLiteral("nema.db"))}) {
        EXPECT_THROW(RezervnaKopija::obnovi(source, db.path()), Error) << source.toStdString();
        EXPECT_EQ(contents(db.path()), live) << source.toStdString();
        EXPECT_EQ(filesIn(db.folder.path()),
                  (QStringList{"baza.db", "pola.db", "tekst.db", "veza.db"}));
    }
    // Restoring the register onto itself must name the current database in its message.
    try {
        RezervnaKopija::obnovi(db.path(), db.path());
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("trenutna baza")));
    }
}

// Files that pass for a register and would then harm it: each definition is
// compared with the one this build makes, before anything is replaced.
TEST(RezervnaKopija, RestoreRefusesDefinitionsTheProgramDoesNotMake) {
    SKIP_ON_SERVER("restoring a file");
    TestDatabase db;
    db.connection.close();
    const QByteArray live = contents(db.path());
    // Builds a database at path by running sql on a fresh connection over an empty file; COMMIT
    // stores the statements before the connection goes out of scope.
    const auto variant = [&](const char* name, const QString& sql) {
        const QString path = db.folder.file(QLatin1String(name));
        {
            Connection c;
            c.setDatabaseName(path);
            writeFile(path, {});
            c.execDirect(sql);
            c.execDirect(QStringLiteral("COMMIT"));
        }
        return path;
    };
    // The five tables as the program makes them, one of them changed.
    const QString script = Schema::script();
    // Replaces one fragment of the schema script; each from text must match the script exactly,
    // newlines included, or the variant equals a valid register and its case fails.
    const auto with = [&](const QString& from, const QString& to) {
        QString s = script;
        s.replace(from, to);
        return s;
    };
    // Each case pairs a variant with a fragment its error text must contain: a changed or added
    // default, a text key, WITHOUT ROWID, an extra partial index, a CHECK constraint, an extra
    // table, and a user_version of 99.
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {variant("podrazumevano.db", with(QStringLiteral("realizovano INTEGER DEFAULT 0"),
                                          QStringLiteral("realizovano INTEGER DEFAULT 1"))),
         "table cekovi nije kakav ga program pravi"},
        {variant("spec.db", with(QStringLiteral("id_spec INTEGER\n"),
                                 QStringLiteral("id_spec INTEGER DEFAULT 1\n"))),
         "table cekovi nije kakav ga program pravi"},
        {variant("tekstkljuc.db",
                 with(QStringLiteral("CREATE TABLE cekovi (\n    id INTEGER PRIMARY KEY"),
                      QStringLiteral("CREATE TABLE cekovi (\n    id TEXT PRIMARY KEY"))),
         "table cekovi nije kakav ga program pravi"},
        {variant("bezrowid.db", with(QStringLiteral("    id_rn INTEGER\n);"),
                                     QStringLiteral("    id_rn INTEGER\n) WITHOUT ROWID;"))),
         "table firme nije kakav ga program pravi"},
        {variant("delimicni.db",
                 script + QStringLiteral(";CREATE UNIQUE INDEX idx_cekovi_spec ON cekovi(id_spec) "
                                         "WHERE id_spec > 0")),
         "index idx_cekovi_spec nije kakav ga program pravi"},
        {variant("provera.db",
                 with(QStringLiteral("    br_rn TEXT\n);"),
                      QStringLiteral("    br_rn TEXT CHECK (length(br_rn) < 3)\n);"))),
         "table banke nije kakav ga program pravi"},
        {variant("tabela.db", script + QStringLiteral(";CREATE TABLE beleske (x)")),
         "sadrži table beleske koji baza ovog programa nema"},
        {variant("novija.db", script + QStringLiteral(";PRAGMA user_version=99")),
         "iz novije verzije programa (korak 99"},
    };
    for (const auto& c : cases) {
        try {
            RezervnaKopija::obnovi(c.path, db.path());
            ADD_FAILURE() << c.path.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says)))
                << c.path.toStdString() << ": " << e.text().toStdString();
        }
        // Refusal happens before anything is replaced: the register's bytes equal the snapshot
        // after every case.
        EXPECT_EQ(contents(db.path()), live) << c.path.toStdString();
    }
    // The program's own copy, and an older build's file, are restored.
    const QString own = db.folder.file(QStringLiteral("kopija.db"));
    QFile::copy(db.path(), own);
    EXPECT_NO_THROW(RezervnaKopija::obnovi(own, db.path()));
    // A database made from the bare script, with user_version left at SQLite's default of 0, is
    // accepted as an older build's file.
    EXPECT_NO_THROW(RezervnaKopija::obnovi(variant("stara.db", script), db.path()));
}

// A register reached through a link is restored where the link points: the
// link stays a link, and the file keeps its permissions.
TEST(RezervnaKopija, ARestoreThroughALinkKeepsTheLinkAndThePermissions) {
    SKIP_ON_SERVER("restoring a file");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('stara')"));
    db.transaction.commitRetaining();
    db.connection.close();
    const QString copy = db.folder.file(QStringLiteral("kopija.db"));
    ASSERT_TRUE(QFile::copy(db.path(), copy));
    {
        Connection c;
        c.setDatabaseName(db.path());
        c.execDirect(QStringLiteral("update banke set naziv='nova'; COMMIT"));
    }
    // Group and others get read access so the test can see whether the restore keeps these
    // permissions.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(db.path(), permissions));
    TempFolder program;
    const QString link = program.file(QStringLiteral("baza.db"));
    // The register is reached through a link in another folder, and obnovi is given the link
    // rather than the file.
    ASSERT_TRUE(QFile::link(db.path(), link));
    RezervnaKopija::obnovi(copy, link);
    // The restore must not replace the link itself with a regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The group and others may still read it, as before (a temporary file
    // is its owner's alone).
    EXPECT_TRUE(QFile::permissions(db.path()).testFlag(QFileDevice::ReadGroup));
    EXPECT_TRUE(QFile::permissions(db.path()).testFlag(QFileDevice::ReadOther));
    Connection c;
    c.setDatabaseName(link);
    Query q(c);
    q.setSql(QStringLiteral("select naziv from banke"));
    q.open();
    // Reading through the link gives the copy's data, so the file the link points to is the one
    // restored.
    EXPECT_EQ(q.asText(0), QStringLiteral("stara"));
}

TEST(RezervnaKopija, RestoreRefusesASoundFileThatIsNotOurDatabase) {
    SKIP_ON_SERVER("restoring a file");
    TestDatabase db;
    db.connection.close();
    const QByteArray live = contents(db.path());
    const QString empty = db.folder.file(QStringLiteral("prazna.db"));
    // A zero-length file opens as a sound but empty SQLite database, so it has to be refused by
    // its contents.
    writeFile(empty, {});
    const QString foreign = db.folder.file(QStringLiteral("tudja.db"));
    {
        Connection c;
        c.setDatabaseName(foreign);
        writeFile(foreign, {});
        // A sound database with its own cekovi table but no firme, so the missing table is what
        // gets reported.
        c.execDirect(QStringLiteral("create table cekovi (id integer primary key, iznos real)"));
        c.execDirect(QStringLiteral("COMMIT"));
    }
    const std::pair<QString, QString> cases[] = {
        {empty, QStringLiteral("nedostaje tabela firme")},
        {foreign, QStringLiteral("nedostaje tabela firme")},
    };
    for (const auto& [source, why] : cases) {
        try {
            RezervnaKopija::obnovi(source, db.path());
            ADD_FAILURE() << "restored " << source.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("nije baza ovog programa"))) << e.what();
            EXPECT_TRUE(e.text().contains(why)) << e.what();
        }
        // Each refusal leaves the register's bytes as they were and adds no file to the folder.
        EXPECT_EQ(contents(db.path()), live);
        EXPECT_EQ(filesIn(db.folder.path()), (QStringList{"baza.db", "prazna.db", "tudja.db"}));
    }
}

}  // namespace
