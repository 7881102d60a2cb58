// Kill tests: each unit of work runs in a child process (orvaks_kill_worker)
// killed with SIGKILL at random moments (a fixed seed) while it works.
// After every kill the database passes its integrity check and holds the
// state of before or of after the unit, never a mix, and every file the
// user relies on is the old one or the whole new one.
// ORVAKS_KILLS sets the kills per unit (a few in the normal run;
// scripts/kill-test.sh runs many).
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "KillUnits.h"
#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/data/Connection.h"
#include "core/data/DemoData.h"
#include "core/data/Indeksi.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"
#include "core/spreadsheet/XlsxReader.h"
#include "support/RegisterDigest.h"

namespace {

int killsPerUnit() {
    const int n = qEnvironmentVariableIntValue("ORVAKS_KILLS");
    return n > 0 ? n : 3;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString scalar(Connection& c, const QString& sql) {
    Query q(c);
    q.setSql(sql);
    q.open();
    return q.eof() ? QString() : q.asText(0);
}

QString integrity(const QString& baza) {
    Connection c;
    c.setDatabaseName(baza);
    return scalar(c, QStringLiteral("PRAGMA integrity_check"));
}

// The folder every kill starts from: 30,000 cheques with indexes, one
// specification of the second firm, a different backup copy to restore, an
// old export of each kind and a settings file.
const QString& pocetniFolder() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString baza = dir.filePath(QStringLiteral("baza.db"));
        DemoData::Options o;
        o.cheques = 30000;
        o.today = QDate(2026, 12, 16);
        DemoData::napraviBazu(baza, o);
        {
            Connection c;
            c.setDatabaseName(baza);
            Transaction t(c);
            KreirajIndekse(c, t);
            KreiranjeSpecifikacija::Ulaz u = KillUnits::ulaz();
            u.idFirme = 2;
            KreiranjeSpecifikacija::kreiraj(c, t, u);
        }
        QFile::copy(baza, dir.filePath(KillUnits::kopija));
        {
            Connection c;
            c.setDatabaseName(dir.filePath(KillUnits::kopija));
            c.execDirect(QStringLiteral("delete from cekovi where id % 7 = 0; COMMIT; BEGIN"));
        }
        for (const char* name : {"izvoz.csv", "izvoz.xlsx", "izvoz.pdf"}) {
            write(dir.filePath(QLatin1String(name)), "stari izvoz");
        }
        write(dir.filePath(QStringLiteral("Opcije.ini")),
              "[Opcije]\r\nDaniUpozorenja=9\r\nMaxBkpBaza=20\r\n");
        return dir.path();
    }();
    return path;
}

class Kill : public ::testing::Test {
protected:
    // A fresh copy of the starting folder.
    QString kopija() {
        folder_ = std::make_unique<QTemporaryDir>();
        const QDir from(pocetniFolder());
        for (const QString& name : from.entryList(QDir::Files)) {
            QFile::copy(from.filePath(name), folder_->filePath(name));
        }
        return folder_->path();
    }
    QString put(const QString& name) const { return folder_->filePath(name); }

    // Runs the unit to its end; how long its work took, from "start".
    qint64 ceo(const QString& unit) {
        QProcess p;
        p.start(QStringLiteral(ORVAKS_KILL_WORKER), {unit, folder_->path()});
        EXPECT_TRUE(p.waitForReadyRead(60000));
        QElapsedTimer t;
        t.start();
        p.waitForFinished(600000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().contains("done"));
        return std::max<qint64>(t.nsecsElapsed() / 1000, 1000);
    }

    // Runs the unit and kills it after `us` microseconds of its work.
    void ubij(const QString& unit, qint64 us) {
        QProcess p;
        p.start(QStringLiteral(ORVAKS_KILL_WORKER), {unit, folder_->path()});
        ASSERT_TRUE(p.waitForReadyRead(60000));
        QThread::usleep(static_cast<unsigned long>(us));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(60000);
        ++ubijeno_;
    }

    // Kills the unit killsPerUnit() times at moments spread over its run
    // (a seed per unit), checking each time with `provera` on the folder.
    template <class Provera>
    void ubijajUz(const QString& unit, qint64 trajanje, Provera provera) {
        std::mt19937 rng(static_cast<unsigned>(qHash(unit)));
        std::uniform_int_distribution<qint64> kada(0, trajanje + trajanje / 10);
        for (int k = 0; k < killsPerUnit(); ++k) {
            kopija();
            const qint64 us = kada(rng);
            ubij(unit, us);
            SCOPED_TRACE(unit.toStdString() + " ubijen posle " + std::to_string(us) + " µs");
            // Opening rolls back what the killed unit left half done (a journal
            // left empty before its first write is cold and stays unread).
            EXPECT_EQ(integrity(put(QStringLiteral("baza.db"))), QStringLiteral("ok"));
            provera();
        }
        std::printf("%s: %d kills\n", qPrintable(unit), ubijeno_);
    }

    // The database after the unit's kills is the one of before or of after.
    void preIliPosle(const QString& unit) {
        kopija();
        const QByteArray pre = registerDigest(put(QStringLiteral("baza.db")));
        const qint64 trajanje = ceo(unit);
        const QByteArray posle = registerDigest(put(QStringLiteral("baza.db")));
        ASSERT_NE(pre, posle);
        ubijajUz(unit, trajanje, [&] {
            const QByteArray sada = registerDigest(put(QStringLiteral("baza.db")));
            EXPECT_TRUE(sada == pre || sada == posle);
        });
    }

    // An export target holds its old bytes or the whole new export.
    void izvoz(const QString& unit, const QString& name) {
        kopija();
        const qint64 trajanje = ceo(unit);
        const QByteArray novi = contents(put(name));
        ASSERT_GT(novi.size(), 1000);
        ubijajUz(unit, trajanje, [&] {
            const QByteArray sada = contents(put(name));
            EXPECT_TRUE(sada == "stari izvoz" || sada == novi) << sada.size();
        });
    }

    std::unique_ptr<QTemporaryDir> folder_;
    int ubijeno_ = 0;
};

TEST_F(Kill, ChequeInsertsAreWholeAndInOrder) {
    kopija();
    const qint64 trajanje = ceo(KillUnits::unos);
    ubijajUz(KillUnits::unos, trajanje, [&] {
        // The cheques in, each complete, and in the order they were entered.
        Connection c;
        c.setDatabaseName(put(QStringLiteral("baza.db")));
        Query q(c);
        q.setSql(
            QStringLiteral("select ser_br, iznos, br_rn from cekovi where ser_br like "
                           "'NOVI-%' order by id"));
        int i = 0;
        for (q.open(); !q.eof(); q.next(), ++i) {
            EXPECT_EQ(q.asText(0), KillUnits::serijskiNovog(i));
            EXPECT_EQ(q.asDouble(1), 1000 + i);
            EXPECT_EQ(q.asText(2), QStringLiteral("160-0000000012345-95"));
        }
        EXPECT_LE(i, KillUnits::novihCekova);
    });
}

TEST_F(Kill, ADeletionWithItsBackupCopy) {
    kopija();
    const QByteArray prvobitna = registerDigest(put(QStringLiteral("baza.db")));
    const qint64 trajanje = ceo(KillUnits::brisanje);
    const QByteArray posle = registerDigest(put(QStringLiteral("baza.db")));
    ubijajUz(KillUnits::brisanje, trajanje, [&] {
        const QByteArray sada = registerDigest(put(QStringLiteral("baza.db")));
        EXPECT_TRUE(sada == prvobitna || sada == posle);
        // Every copy under a backup's name is a whole copy of before.
        const QDir backups(put(QStringLiteral("backups")));
        for (const QString& name : backups.entryList({QStringLiteral("baza-*.db")}, QDir::Files)) {
            EXPECT_EQ(registerDigest(backups.filePath(name)), prvobitna) << name.toStdString();
        }
    });
}

TEST_F(Kill, ASpecificationRunOverThousandsOfCheques) {
    preIliPosle(KillUnits::specifikacije);
}

TEST_F(Kill, TakingChequesOutOfASpecification) {
    preIliPosle(KillUnits::izdvajanje);
}

TEST_F(Kill, AnImportOfThousandsOfRows) {
    preIliPosle(KillUnits::uvoz);
}

TEST_F(Kill, ARestoreIsDoneOrNotBegun) {
    kopija();
    const QByteArray stara = registerDigest(put(QStringLiteral("baza.db")));
    const QByteArray vracena = registerDigest(put(KillUnits::kopija));
    const qint64 trajanje = ceo(KillUnits::vracanje);
    EXPECT_EQ(registerDigest(put(QStringLiteral("baza.db"))), vracena);
    ubijajUz(KillUnits::vracanje, trajanje, [&] {
        const QByteArray sada = registerDigest(put(QStringLiteral("baza.db")));
        EXPECT_TRUE(sada == stara || sada == vracena);
        EXPECT_EQ(registerDigest(put(KillUnits::kopija)), vracena);  // the chosen copy is untouched
    });
}

TEST_F(Kill, ExportsLeaveTheOldFileOrTheWholeNewOne) {
    izvoz(KillUnits::izvozCsv, QStringLiteral("izvoz.csv"));
    izvoz(KillUnits::izvozXlsx, QStringLiteral("izvoz.xlsx"));
    izvoz(KillUnits::izvozPdf, QStringLiteral("izvoz.pdf"));
}

TEST_F(Kill, TheSettingsFileIsNeverHalfWritten) {
    kopija();
    // What the file may hold: as it was, or written with either value.
    const QByteArray prvobitan = contents(put(QStringLiteral("Opcije.ini")));
    QList<QByteArray> dozvoljeni{prvobitan};
    for (const int dana : {1, 2}) {
        IniFile ini;
        ini.parse(prvobitan);
        Podesavanja p = Podesavanja::procitaj(ini, QStringLiteral(","));
        p.DaniUpozorenja = dana;
        p.upisi(ini, QStringLiteral(","));
        dozvoljeni << ini.serialize();
    }
    const qint64 trajanje = ceo(KillUnits::podesavanja);
    ubijajUz(KillUnits::podesavanja, trajanje, [&] {
        EXPECT_TRUE(dozvoljeni.contains(contents(put(QStringLiteral("Opcije.ini")))));
    });
}

}  // namespace
