// Faults from the file system and the database under the running program:
// a full disk, a read-only program folder, a backup folder that cannot be
// written, a database locked by another program, a disk that turns
// read-only mid-work. Every command answers in a box, commits nothing half,
// and the program goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "app/Program.h"
#include "core/app/DemoData.h"
#include "core/data/Query.h"
#include "gui/app/TOpcijeStrana.h"
#include "gui/cheques/CekoviModel.h"
#include "gui/cheques/TAddCek.h"
#include "gui/cheques/TCekoviStrana.h"
#include "gui/common/IdCombo.h"
#include "gui/specifications/TAddSpec.h"
#include "gui/specifications/TSpecifikacijeStrana.h"
#include "support/FaultVfs.h"
#include "support/RegisterDigest.h"
#include "support/ScriptedPrompts.h"

namespace {

int run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A folder of its own file system (tmpfs), so the test can fill it or make
// it read-only. Needs root; the tests skip without it.
class Mount {
public:
    explicit Mount(const QString& path, const QString& options) : path_(path) {
        QDir().mkpath(path_);
        ok_ = geteuid() == 0 &&
              run(QStringLiteral("mount"),
                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                   QStringLiteral("tmpfs"), path_}) == 0;
    }
    ~Mount() {
        if (ok_) {
            run(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool ok() const { return ok_; }
    bool readOnly(bool ro) {
        return run(QStringLiteral("mount"),
                   {QStringLiteral("-o"),
                    ro ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"), path_}) == 0;
    }
    // Takes every free byte, or gives them back.
    void fill() {
        QFile f(path_ + QStringLiteral("/punjenje"));
        f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        for (const int size : {64 * 1024, 4096, 1}) {
            const QByteArray block(size, 'x');
            while (f.write(block) == block.size()) {
            }
        }
    }
    void free() { QFile::remove(path_ + QStringLiteral("/punjenje")); }

private:
    QString path_;
    bool ok_ = false;
};

// The whole program over a folder, at the cheque tab with its list loaded.
class Kvarovi : public ::testing::Test {
protected:
    void pokreni(const QString& folder) {
        app = std::make_unique<Program>(folder, prompts);
        ASSERT_TRUE(app->Pocetna.FormCreate());
        app->Pocetna.sacekajProveruBaze();
        app->Pocetna.Stranice->setCurrentIndex(3);
        cekovi()->PopuniFilterCekova();
        ASSERT_GT(cekovi()->model()->rowCount(), 0);
        prompts.shown.clear();
    }
    TCekoviStrana* cekovi() { return app->Pocetna.cekovi; }
    void izaberiPrvi() {
        cekovi()->ListaCekovi->selectionModel()->setCurrentIndex(
            cekovi()->model()->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Correction of the first cheque, accepted as it stands: an UPDATE.
    void ispravka() {
        izaberiPrvi();
        prompts.dialogs.push_back([](QDialog& d) { dynamic_cast<TAddCek&>(d).BitBtn1Click(); });
        cekovi()->BitBtn12->click();
    }
    // Deletion of the first cheque: a backup copy, then a DELETE.
    void brisanje() {
        izaberiPrvi();
        prompts.answers.push_back(true);
        cekovi()->BitBtn11->click();
    }
    // The automatic specification run for the first firm over a wide range.
    void specifikacije() {
        app->Pocetna.specifikacije->PopuniFilterSpecifikacija();
        prompts.dialogs.push_back([](QDialog& d) {
            auto& dlg = dynamic_cast<TAddSpec&>(d);
            IdCombo::select(dlg.cbFirmaSpec, 1);
            IdCombo::select(dlg.cbBankeSpec, 1);
            dlg.dODSpec->setDate(QDate(2000, 1, 1));
            dlg.BitBtn1Click();
        });
        app->Pocetna.specifikacije->BitBtn13->click();
    }
    QStringList greske() { return prompts.texts(QStringLiteral("error")); }
    std::string sve() const {
        std::string out;
        for (const auto& s : prompts.shown) {
            out += (s.kind + QStringLiteral(": ") + s.title + QStringLiteral(": ") + s.text)
                       .toStdString() +
                   "\n";
        }
        return out;
    }
    QString prva() {
        const QStringList g = greske();
        return g.isEmpty() ? QStringLiteral("(nijedna greška)") : g.front();
    }

    ScriptedPrompts prompts;
    std::unique_ptr<Program> app;
};

TEST_F(Kvarovi, AFullDiskIsToldAndLeavesTheRegisterAsItWas) {
    QTemporaryDir dir;
    Mount disk(dir.filePath(QStringLiteral("program")), QStringLiteral("size=3m"));
    if (!disk.ok()) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    const QString folder = dir.filePath(QStringLiteral("program"));
    const QString baza = folder + QStringLiteral("/baza.db");
    DemoData::Options o;
    o.cheques = 2000;
    DemoData::napraviBazu(baza, o);
    pokreni(folder);
    // A copy to restore, made while there was room.
    const QString kopija = app->okruzenje.NapraviRezervnuKopiju();
    ASSERT_FALSE(kopija.isEmpty());
    disk.fill();
    const QByteArray pre = registerDigest(baza);

    for (const auto& [naziv, komanda] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"obnova",
              [this, &kopija] {
                  prompts.fileNames.push_back(kopija);
                  prompts.answers.push_back(true);
                  app->Pocetna.findChild<QPushButton*>(QStringLiteral("RestoreBackup"))->click();
                  EXPECT_TRUE(prva().contains(QStringLiteral("Na disku nema dovoljno mesta")))
                      << prva().toStdString();
              }},
             {"ispravka", [this] { ispravka(); }},
             {"brisanje", [this] { brisanje(); }},
             {"specifikacije", [this] { specifikacije(); }},
             {"kopija", [this] {
                  app->Pocetna.findChild<QPushButton*>(QStringLiteral("BackupNow"))->click();
              }}}) {
        prompts.shown.clear();
        komanda();
        EXPECT_EQ(greske().size(), 1) << naziv << "\n" << sve();
        // Every word of it the user's: no English tail of the library's.
        EXPECT_FALSE(prva().contains(QStringLiteral("not an error"))) << naziv << sve();
        EXPECT_EQ(registerDigest(baza), pre) << naziv << ": " << prva().toStdString();
    }
    // Space again: the program goes on and the same command works.
    disk.free();
    prompts.shown.clear();
    ispravka();
    EXPECT_TRUE(greske().isEmpty()) << prva().toStdString();
    // The settings written at the end: told, not lost silently.
    disk.fill();
    prompts.shown.clear();
    app.reset();
    ASSERT_EQ(greske().size(), 1) << sve();
    EXPECT_TRUE(greske().front().contains(QStringLiteral("Opcije.ini"))) << prva().toStdString();
    // Not an empty file in its place (the flush that failed was once taken
    // for a whole file).
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Opcije.ini")));
}

TEST_F(Kvarovi, AReadOnlyProgramFolderWritesNothing) {
    QTemporaryDir dir;
    Mount disk(dir.filePath(QStringLiteral("program")), QStringLiteral("size=16m"));
    if (!disk.ok()) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    const QString folder = dir.filePath(QStringLiteral("program"));
    const QString baza = folder + QStringLiteral("/baza.db");
    DemoData::napraviBazu(baza, {});
    const QByteArray pre = registerDigest(baza);
    ASSERT_TRUE(disk.readOnly(true));
    app = std::make_unique<Program>(folder, prompts);
    ASSERT_TRUE(app->Pocetna.FormCreate());
    app->Pocetna.sacekajProveruBaze();
    // Said at start: the file is read-only, and no backup copy was made.
    EXPECT_TRUE(prompts.texts(QStringLiteral("warning"))
                    .join(u' ')
                    .contains(QStringLiteral("samo za čitanje")));
    app->Pocetna.Stranice->setCurrentIndex(3);
    cekovi()->PopuniFilterCekova();
    prompts.shown.clear();
    ispravka();
    ASSERT_EQ(greske().size(), 1);
    EXPECT_TRUE(prva().contains(QStringLiteral("samo za čitanje"))) << prva().toStdString();
    prompts.shown.clear();
    brisanje();
    EXPECT_EQ(greske().size(), 1);
    prompts.shown.clear();
    app.reset();
    EXPECT_EQ(greske().size(), 1);  // the settings
    ASSERT_TRUE(disk.readOnly(false));
    EXPECT_EQ(registerDigest(baza), pre);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/backups")).exists());
}

TEST_F(Kvarovi, ABackupFolderThatCannotBeWrittenStopsTheDeletion) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString baza = folder + QStringLiteral("/baza.db");
    DemoData::napraviBazu(baza, {});
    Mount backups(folder + QStringLiteral("/backups"), QStringLiteral("size=1m,ro"));
    if (!backups.ok()) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    pokreni(folder);
    const QByteArray pre = registerDigest(baza);
    brisanje();
    ASSERT_EQ(greske().size(), 1);
    EXPECT_EQ(registerDigest(baza), pre);
}

TEST_F(Kvarovi, ADatabaseLockedByAnotherProgram) {
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("baza.db"));
    DemoData::napraviBazu(baza, {});
    pokreni(dir.path());
    const QByteArray pre = registerDigest(baza);
    QProcess drugi;
    drugi.setProcessChannelMode(QProcess::MergedChannels);
    drugi.start(QStringLiteral("sqlite3"), {baza});
    ASSERT_TRUE(drugi.waitForStarted());
    // The program keeps its reading lock; the other one takes the writing
    // lock before it (a second program in the middle of its own write).
    drugi.write("BEGIN IMMEDIATE;\nselect 'zakljucano';\n");
    ASSERT_TRUE(drugi.waitForReadyRead(-1));
    ASSERT_EQ(drugi.readAll(), QByteArray("zakljucano\n"));
    ispravka();
    ASSERT_EQ(greske().size(), 1) << sve();
    EXPECT_TRUE(prva().contains(QStringLiteral("koristi drugi program"))) << prva().toStdString();
    drugi.write("COMMIT;\n.quit\n");
    drugi.waitForFinished(-1);
    EXPECT_EQ(registerDigest(baza), pre);
    prompts.shown.clear();
    ispravka();
    EXPECT_TRUE(greske().isEmpty()) << prva().toStdString();
}

// Another program reading the file keeps the deletion's commit out; the
// deletion told as failed is not committed by the next command either.
TEST_F(Kvarovi, ACommandToldAsFailedIsNeverCommittedLater) {
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("baza.db"));
    DemoData::napraviBazu(baza, {});
    pokreni(dir.path());
    const int redova = cekovi()->model()->rowCount();
    const QByteArray pre = registerDigest(baza);
    QProcess drugi;
    drugi.setProcessChannelMode(QProcess::MergedChannels);
    drugi.start(QStringLiteral("sqlite3"), {baza});
    ASSERT_TRUE(drugi.waitForStarted());
    drugi.write("BEGIN;\nselect count(*)>0 from cekovi;\n");
    ASSERT_TRUE(drugi.waitForReadyRead(-1));
    ASSERT_EQ(drugi.readAll(), QByteArray("1\n"));
    brisanje();
    ASSERT_EQ(greske().size(), 1) << sve();
    EXPECT_TRUE(prva().contains(QStringLiteral("koristi drugi program"))) << prva().toStdString();
    EXPECT_EQ(cekovi()->model()->rowCount(), redova);
    drugi.write("COMMIT;\n.quit\n");
    drugi.waitForFinished(-1);
    prompts.shown.clear();
    ispravka();
    EXPECT_TRUE(greske().isEmpty()) << prva().toStdString();
    EXPECT_EQ(registerDigest(baza), pre);
}

TEST_F(Kvarovi, ADiskThatTurnsReadOnlyMidWorkCommitsNothingHalf) {
    QTemporaryDir dir;
    const QString baza = dir.filePath(QStringLiteral("baza.db"));
    DemoData::Options o;
    o.cheques = 3000;
    DemoData::napraviBazu(baza, o);
    const FaultVfs vfs;
    pokreni(dir.path());
    const QByteArray pre = registerDigest(baza);
    int specifikacija = 0;
    {
        Connection c;
        c.setDatabaseName(baza);
        Query q(c);
        q.setSql(QStringLiteral("select count(*) from specifikacije"));
        q.open();
        specifikacija = q.asInt(0);
    }
    for (const auto& [naziv, komanda] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"ispravka", [this] { ispravka(); }},
             {"brisanje", [this] { brisanje(); }},
             {"specifikacije", [this] { specifikacije(); }}}) {
        prompts.shown.clear();
        FaultVfs::failWith() = SQLITE_IOERR_WRITE;
        komanda();
        FaultVfs::failWith() = 0;
        EXPECT_EQ(greske().size(), 1) << naziv << "\n" << sve();
        EXPECT_EQ(registerDigest(baza), pre) << naziv;
    }
    // The next command commits; what failed before must not come with it.
    prompts.shown.clear();
    ispravka();
    EXPECT_TRUE(greske().isEmpty()) << prva().toStdString();
    Connection c;
    c.setDatabaseName(baza);
    Query q(c);
    q.setSql(QStringLiteral("select count(*) from specifikacije"));
    q.open();
    EXPECT_EQ(q.asInteger(0), specifikacija);
    q.setSql(QStringLiteral("select count(*) from cekovi"));
    q.open();
    EXPECT_EQ(q.asInteger(0), o.cheques);
}

}  // namespace
