#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <utility>

#include "core/common/Error.h"
#include "core/data/RezervnaKopija.h"
#include "support/TestDatabase.h"

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

const QDateTime now(QDate(2024, 3, 15), QTime(14, 30, 5));

TEST(RezervnaKopija, CopyIsNamedByTimeAndPrunedToTheNewest) {
    TestDatabase db;
    const QString backups = db.folder.file(QStringLiteral("backups"));
    QDir().mkpath(backups);
    for (const char* old :
         {"baza-20240101-000000.db", "BAZA-20240102-000000.db", "baza-20240103-000000.db",
          "baza-20240104-000000.db", "baza-20240105-000000.db", "beleske.txt", "baza-kopija.txt"}) {
        writeFile(QDir(backups).absoluteFilePath(QLatin1String(old)), "x");
    }
    const QString copy = RezervnaKopija::napravi(db.path(), backups, 3, now);
    EXPECT_EQ(copy, QDir(backups).absoluteFilePath(QStringLiteral("baza-20240315-143005.db")));
    EXPECT_EQ(contents(copy), contents(db.path()));
    EXPECT_EQ(filesIn(backups),
              (QStringList{"baza-20240104-000000.db", "baza-20240105-000000.db",
                           "baza-20240315-143005.db", "baza-kopija.txt", "beleske.txt"}));

    // Keep-count 0 still keeps the newest copy.
    EXPECT_FALSE(RezervnaKopija::napravi(db.path(), backups, 0, now.addSecs(1)).isEmpty());
    EXPECT_EQ(filesIn(backups),
              (QStringList{"baza-20240315-143006.db", "baza-kopija.txt", "beleske.txt"}));
}

TEST(RezervnaKopija, NoCopyWithoutDatabaseOrFolder) {
    TempFolder folder;
    EXPECT_EQ(RezervnaKopija::napravi(folder.file(QStringLiteral("baza.db")),
                                      folder.file(QStringLiteral("backups")), 20, now),
              QString());
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("backups"))).exists());

    TestDatabase db;
    // A file where the folder should be: the folder cannot be made.
    writeFile(db.folder.file(QStringLiteral("backups")), "x");
    EXPECT_EQ(
        RezervnaKopija::napravi(db.path(), db.folder.file(QStringLiteral("backups")), 20, now),
        QString());
}

TEST(RezervnaKopija, FailedCopyThrowsAndLeavesNoPartialFile) {
    TestDatabase db;
    const QString backups = db.folder.file(QStringLiteral("backups"));
    // The copy's name is taken by a folder, so the copy cannot be written.
    QDir().mkpath(QDir(backups).absoluteFilePath(RezervnaKopija::nazivKopije(now)));
    writeFile(QDir(backups).absoluteFilePath(QStringLiteral("baza-20200101-000000.db")), "x");
    EXPECT_THROW(RezervnaKopija::napravi(db.path(), backups, 1, now), Error);
    // Nothing pruned, nothing half-written.
    EXPECT_EQ(filesIn(backups), QStringList{"baza-20200101-000000.db"});
}

TEST(RezervnaKopija, RestoreReplacesTheDatabase) {
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('stara')"));
    db.transaction.commitRetaining();
    const QString copy =
        RezervnaKopija::napravi(db.path(), db.folder.file(QStringLiteral("backups")), 5, now);
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('nova')"));
    db.transaction.commitRetaining();
    db.connection.close();

    RezervnaKopija::vrati(copy, db.path());
    EXPECT_EQ(contents(db.path()), contents(copy));
    EXPECT_EQ(db.scalar(QStringLiteral("select group_concat(naziv) from banke")),
              QStringLiteral("stara"));
    EXPECT_EQ(filesIn(db.folder.path()), QStringList{"baza.db"});
}

TEST(RezervnaKopija, RestoreRefusesWhatWouldHarmTheDatabase) {
    TestDatabase db;
    db.connection.execDirect(QStringLiteral("insert into banke (naziv) values ('živa')"));
    db.transaction.commitRetaining();
    db.connection.close();
    const QByteArray live = contents(db.path());

    const QString notDb = db.folder.file(QStringLiteral("tekst.db"));
    writeFile(notDb, QByteArray(4096, 'x'));
    const QString truncated = db.folder.file(QStringLiteral("pola.db"));
    writeFile(truncated, live.left(live.size() / 2));
    const QString sameThroughLink = db.folder.file(QStringLiteral("veza.db"));
    QFile::link(db.path(), sameThroughLink);

    for (const QString& source : {db.path(), sameThroughLink, notDb, truncated,
                                  db.folder.file(QStringLiteral("nema.db"))}) {
        EXPECT_THROW(RezervnaKopija::vrati(source, db.path()), Error) << source.toStdString();
        EXPECT_EQ(contents(db.path()), live) << source.toStdString();
        EXPECT_FALSE(QFile::exists(db.path() + QStringLiteral(".vracanje")));
    }
    try {
        RezervnaKopija::vrati(db.path(), db.path());
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("trenutna baza")));
    }
}

TEST(RezervnaKopija, RestoreRefusesASoundFileThatIsNotOurDatabase) {
    TestDatabase db;
    db.connection.close();
    const QByteArray live = contents(db.path());
    const QString empty = db.folder.file(QStringLiteral("prazna.db"));
    writeFile(empty, {});
    const QString foreign = db.folder.file(QStringLiteral("tudja.db"));
    {
        Connection c;
        c.setDatabaseName(foreign);
        writeFile(foreign, {});
        c.execDirect(QStringLiteral("create table cekovi (id integer primary key, iznos real)"));
        c.execDirect(QStringLiteral("COMMIT"));
    }
    const std::pair<QString, QString> cases[] = {
        {empty, QStringLiteral("nedostaje tabela firme")},
        {foreign, QStringLiteral("nedostaje tabela firme")},
    };
    for (const auto& [source, why] : cases) {
        try {
            RezervnaKopija::vrati(source, db.path());
            ADD_FAILURE() << "restored " << source.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("nije baza ovog programa"))) << e.what();
            EXPECT_TRUE(e.text().contains(why)) << e.what();
        }
        EXPECT_EQ(contents(db.path()), live);
        EXPECT_FALSE(QFile::exists(db.path() + QStringLiteral(".vracanje")));
    }
}

}  // namespace
