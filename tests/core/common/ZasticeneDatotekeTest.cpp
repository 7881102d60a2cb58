/*
 * Checks that every file writer (cheque CSV, XLSX and PDF, returned-cheque CSV and the import
 * template), and the command-line export too, refuses any target that is the register, a file
 * beside it or in its backups folder, a link to one of these, a special file or a folder. Each
 * refusal must be an Error with text, and a digest of the register taken before the writes must
 * match after them. The second test checks that ZasticeneDatoteke::zastitiFolder protects a folder
 * of copies with no register file at all.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "core/common/Error.h"
#include "core/common/ZasticeneDatoteke.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/IzvozVracenih.h"
#include "core/exchange/PdfIzvoz.h"
#include "core/exchange/UvozCekova.h"
#include "support/RegisterDigest.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

namespace {

// Comma as the decimal mark and dot as the group mark.
const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};

// No file the program writes takes the place of the register, its journal,
// a backup copy or a special file, under whatever name it is reached.
TEST(ZasticeneDatoteke, NoWriterReplacesTheRegisterACopyOrASpecialFile) {
    // The test needs the register as a local file, so it is skipped on a server.
    SKIP_ON_SERVER("the register's own file");
    TestDatabase db;
    db.connection.execDirect(QStringLiteral(
        "insert into firme (id, naziv) values (1, 'Prva');"
        "insert into cekovi (id_firme, iznos, ser_br, br_rn) values (1, 100, 'A1', '160-1')"));
    db.transaction.commitRetaining();
    // Taken before any write, so that even a partial overwrite shows up at the end.
    const QByteArray digest = registerDigest(db.path());
    const QString folder = db.folder.path();
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("backups")));
    const QString copy = db.folder.file(QStringLiteral("backups/baza-20260101-120000.db"));
    ASSERT_TRUE(QFile::copy(db.path(), copy));
    // A symbolic link, a hard link and a named pipe. The hard link shares the register's data
    // under another path, so only a check of the file itself can tell.
    ASSERT_TRUE(QFile::link(db.path(), db.folder.file(QStringLiteral("veza.db"))));
    ASSERT_EQ(::link(QFile::encodeName(db.path()).constData(),
                     QFile::encodeName(db.folder.file(QStringLiteral("tvrda.db"))).constData()),
              0);
    const QString fifo = db.folder.file(QStringLiteral("cev"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link elsewhere to a backup copy.
    TempFolder drugde;
    const QString linkToCopy = drugde.file(QStringLiteral("izvoz.csv"));
    ASSERT_TRUE(QFile::link(copy, linkToCopy));
    // Paths with . and .. segments, the -journal and -wal names even though they do not exist, a
    // new file inside backups, device and /proc paths, and the folder itself must all be refused.
    const QString targets[] = {db.path(),
                               db.folder.file(QStringLiteral("veza.db")),
                               db.folder.file(QStringLiteral("tvrda.db")),
                               db.folder.file(QStringLiteral("./backups/../baza.db")),
                               db.path() + QStringLiteral("-journal"),
                               db.path() + QStringLiteral("-wal"),
                               copy,
                               db.folder.file(QStringLiteral("backups/novi.csv")),
                               fifo,
                               linkToCopy,
                               QStringLiteral("/dev/null"),
                               QStringLiteral("/dev/null.csv"),
                               QStringLiteral("/proc/izvoz.csv"),
                               folder};
    const std::pair<const char*, std::function<void(const QString&)>> writers[] = {
        {"csv", [&](const QString& p) { IzvozCekova::ExportCSV(db.connection, -1, p, serbian); }},
        {"xlsx",
         [&](const QString& p) {
             IzvozCekova::ExportXLSX(db.connection, -1, p, QDateTime::currentDateTime());
         }},
        {"pdf",
         [&](const QString& p) { PdfIzvoz::ExportPDF(db.connection, -1, QString(), p, serbian); }},
        {"returns csv",
         [&](const QString& p) {
             IzvozVracenih::ExportCSV(db.connection, -1, QDate(2000, 1, 1), QDate(2100, 1, 1), p,
                                      serbian);
         }},
        {"template", [&](const QString& p) { UvozCekova::SacuvajSablon(p); }},
    };
    for (const auto& [name, write] : writers) {
        for (const QString& target : targets) {
            try {
                write(target);
                // Reaching this line means the writer accepted a protected target.
                ADD_FAILURE() << name << " wrote " << target.toStdString();
            } catch (const Error& e) {
                EXPECT_FALSE(e.text().isEmpty());
            }
        }
        // An ordinary file beside them is written.
        EXPECT_NO_THROW(write(db.folder.file(QStringLiteral("izvoz.") + QLatin1String(name))));
    }
    EXPECT_EQ(registerDigest(db.path()), digest);
    // The backup copy keeps its size, no -wal file was created, the pipe remains, and
    // /dev/null.csv was never made.
    EXPECT_EQ(QFileInfo(copy).size(), QFileInfo(db.path()).size());
    EXPECT_FALSE(QFileInfo::exists(db.path() + QStringLiteral("-wal")));
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/null.csv")));

    // The command line is refused too, and the file stays a register.
    QProcess p;
    // The tool is given the register as both source and output and must exit with 1, naming the
    // register on stderr.
    p.start(QStringLiteral(ORVAKS_DB_TOOL),
            {QStringLiteral("export"), QStringLiteral("csv"), db.path(), db.path()});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("baza programa")));
    EXPECT_EQ(registerDigest(db.path()), digest);
}

// A server's register has no file, but its copies do: the folder of copies
// the program keeps is protected whatever holds the register.
TEST(ZasticeneDatoteke, TheFolderOfCopiesIsProtectedWhateverHoldsTheRegister) {
    TempFolder folder;
    const QString backups = folder.file(QStringLiteral("kopije"));
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString copy = QDir(backups).absoluteFilePath(QStringLiteral("baza-20260101-120000.db"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kopija");
    }
    // The folder must be protected before the checks, since it holds no register to trigger the
    // rule.
    ZasticeneDatoteke::zastitiFolder(backups);
    const QString link = folder.file(QStringLiteral("izvoz.csv"));
    ASSERT_TRUE(QFile::link(copy, link));
    for (const QString& target :
         {copy, link, QDir(backups).absoluteFilePath(QStringLiteral("a.csv"))}) {
        // The copy, a link to it from outside, and a new file in the folder are all refused.
        EXPECT_THROW(ZasticeneDatoteke::proveriOdrediste(target), Error) << target.toStdString();
    }
    // A file beside the folder is still allowed.
    EXPECT_NO_THROW(ZasticeneDatoteke::proveriOdrediste(folder.file(QStringLiteral("b.csv"))));
}

}  // namespace
