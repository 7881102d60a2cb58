// Kill tests: each unit of work runs in a child process (orvaks_kill_worker)
// killed with SIGKILL at random moments (a fixed seed) while it writes: the
// moments are spread over the unit's write phase, from its first written
// byte (seen in /proc/PID/io) to its end, and a kill that comes after the
// unit has ended does not count.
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
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "KillUnits.h"
#include "core/app/DemoData.h"
#include "core/app/IniFile.h"
#include "core/app/Podesavanja.h"
#include "core/cheques/Cekovi.h"
#include "core/cheques/SerijaCekova.h"
#include "core/common/Error.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/Indeksi.h"
#include "core/data/Migracije.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Transaction.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "core/spreadsheet/XlsxReader.h"
#include "support/PgRelay.h"
#include "support/RegisterDigest.h"
#include "support/TestServer.h"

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

// Bytes the process has written so far (write calls of any kind), or -1
// when it has ended.
qint64 zapisano(qint64 pid) {
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return -1;
}

// The folder every kill starts from: 30,000 cheques with indexes, one
// specification of the second firm, different backup copies to restore (one
// of them a WAL register with its -wal), the same register as an older
// build left it, an old export of each kind and a settings file.
const QString& pocetniFolder() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString baza = dir.filePath(QStringLiteral("baza.db"));
        DemoData::Options o;
        o.cheques = 30000;
        o.today = QDate(2026, 12, 16);
        DemoData::napraviBazu(baza, o);
        QFile::copy(baza, dir.filePath(KillUnits::stara));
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
        {
            // Its last commit only in the -wal: the pair is copied while
            // the writer still holds it.
            const QString wal = dir.filePath(QStringLiteral("wal-izvor.db"));
            QFile::copy(baza, wal);
            Connection c;
            c.setDatabaseName(wal);
            c.execDirect(QStringLiteral(
                "COMMIT; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN; "
                "delete from cekovi where id % 5 = 0; COMMIT; BEGIN"));
            QFile::copy(wal, dir.filePath(KillUnits::kopijaWal));
            QFile::copy(wal + QStringLiteral("-wal"),
                        dir.filePath(KillUnits::kopijaWal) + QStringLiteral("-wal"));
        }
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(dir.filePath(QStringLiteral("wal-izvor.db")) + QLatin1String(suffix));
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

    // When a unit writes: from its first written byte after "start" to its
    // end, in microseconds after "start".
    struct Faza {
        qint64 od = 0;
        qint64 doKraja = 0;
    };

    // Runs the unit to its end, watching when it begins to write.
    Faza ceo(const QString& unit) {
        QProcess p;
        p.start(QStringLiteral(ORVAKS_KILL_WORKER), {unit, folder_->path()});
        EXPECT_TRUE(p.waitForReadyRead(-1));
        QElapsedTimer t;
        t.start();
        const qint64 pocetak = zapisano(p.processId());
        Faza f;
        f.od = -1;
        while (p.state() != QProcess::NotRunning) {
            if (f.od < 0) {
                const qint64 sada = zapisano(p.processId());
                if (sada > pocetak) {
                    f.od = t.nsecsElapsed() / 1000;
                }
            }
            p.waitForFinished(f.od < 0 ? 0 : 5);
            if (f.od < 0) {
                QThread::usleep(50);
            }
        }
        f.doKraja = std::max<qint64>(t.nsecsElapsed() / 1000, 1000);
        f.od = std::clamp<qint64>(f.od, 0, f.doKraja);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().contains("done"));
        return f;
    }

    // Runs the unit and kills it after `us` microseconds of its work; false
    // (no kill counted) when it had ended by then.
    bool ubij(const QString& unit, qint64 us) {
        QProcess p;
        p.start(QStringLiteral(ORVAKS_KILL_WORKER), {unit, folder_->path()});
        EXPECT_TRUE(p.waitForReadyRead(-1));
        QThread::usleep(static_cast<unsigned long>(us));
        if (p.state() == QProcess::NotRunning || zapisano(p.processId()) < 0) {
            p.waitForFinished(-1);
            return false;
        }
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished(-1);
        const bool ubijen = p.exitStatus() == QProcess::CrashExit;
        ubijeno_ += ubijen ? 1 : 0;
        return ubijen;
    }

    // Kills the unit killsPerUnit() times at moments spread over its write
    // phase (a seed per unit), checking each time with `provera` on the
    // folder. A unit that keeps ending before its kill fails the test.
    template <class Provera>
    void ubijajUz(const QString& unit, Faza faza, Provera provera) {
        std::mt19937 rng(static_cast<unsigned>(qHash(unit)));
        int ubijeni = 0;
        for (int pokusaj = 0; ubijeni < killsPerUnit() && pokusaj < 8 * killsPerUnit(); ++pokusaj) {
            kopija();
            const qint64 us = std::uniform_int_distribution<qint64>(faza.od, faza.doKraja)(rng);
            if (!ubij(unit, us)) {
                // This run was quicker than the measured one (a loaded
                // machine varies): later kills aim at the phase's first half,
                // and earlier than its measured start once nothing of it is
                // left (the measuring run saw its first write late).
                faza.doKraja = std::max(faza.od, (faza.od + faza.doKraja) / 2);
                if (faza.doKraja == faza.od) {
                    faza.od /= 2;
                }
                continue;
            }
            ++ubijeni;
            SCOPED_TRACE(unit.toStdString() + " ubijen posle " + std::to_string(us) + " µs");
            // Opening rolls back what the killed unit left half done (a journal
            // left empty before its first write is cold and stays unread).
            EXPECT_EQ(integrity(put(QStringLiteral("baza.db"))), QStringLiteral("ok"));
            provera();
        }
        EXPECT_EQ(ubijeni, killsPerUnit()) << unit.toStdString();
        std::printf("%s: %d kills (write phase %lld-%lld µs)\n", qPrintable(unit), ubijeni,
                    static_cast<long long>(faza.od), static_cast<long long>(faza.doKraja));
    }

    // The database after the unit's kills is the one of before or of after.
    void preIliPosle(const QString& unit, const QString& baza = QStringLiteral("baza.db")) {
        kopija();
        const QByteArray pre = registerDigest(put(baza));
        const Faza faza = ceo(unit);
        const QByteArray posle = registerDigest(put(baza));
        ASSERT_NE(pre, posle);
        ubijajUz(unit, faza, [&] {
            EXPECT_EQ(integrity(put(baza)), QStringLiteral("ok"));
            const QByteArray sada = registerDigest(put(baza));
            EXPECT_TRUE(sada == pre || sada == posle);
        });
    }

    // An export target holds its old bytes or the whole new export.
    void izvoz(const QString& unit, const QString& name) {
        kopija();
        const Faza faza = ceo(unit);
        const QByteArray novi = contents(put(name));
        ASSERT_GT(novi.size(), 1000);
        ubijajUz(unit, faza, [&] {
            const QByteArray sada = contents(put(name));
            EXPECT_TRUE(sada == "stari izvoz" || sada == novi) << sada.size();
            // Nothing of the unfinished file is left beside it.
            EXPECT_EQ(QDir(folder_->path()).entryList({name + QStringLiteral("*")}, QDir::Files),
                      QStringList{name});
        });
    }

    std::unique_ptr<QTemporaryDir> folder_;
    int ubijeno_ = 0;
};

TEST_F(Kill, ChequeInsertsAreWholeAndInOrder) {
    kopija();
    // Everything but the new cheques, as it was before the unit.
    const auto ostalo = [this] {
        Connection c;
        c.setDatabaseName(put(QStringLiteral("baza.db")));
        return scalar(
            c, QStringLiteral("select (select count(*) || ':' || total(iznos) || ':' || "
                              "coalesce(max(id),0) || ':' || total(realizovano) || ':' || "
                              "total(coalesce(id_spec,0)) from cekovi where ser_br not like "
                              "'NOVI-%') || '|' || (select count(*) from firme) || '|' || (select "
                              "count(*) from banke) || '|' || (select count(*) from radnje) || '|' "
                              "|| (select count(*) || ':' || total(vrednost) from specifikacije)"));
    };
    const QString pre = ostalo();
    const Faza faza = ceo(KillUnits::unos);
    ubijajUz(KillUnits::unos, faza, [&] {
        EXPECT_EQ(ostalo(), pre);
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
    const Faza faza = ceo(KillUnits::brisanje);
    const QByteArray posle = registerDigest(put(QStringLiteral("baza.db")));
    ubijajUz(KillUnits::brisanje, faza, [&] {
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
    for (const auto& [unit, kopijaJedinice] :
         {std::pair{KillUnits::obnova, KillUnits::kopija},
          std::pair{KillUnits::obnovaWal, KillUnits::kopijaWal}}) {
        // A lambda may not capture a structured binding in every compiler.
        const QString izvor = kopijaJedinice;
        kopija();
        const QByteArray stara = registerDigest(put(QStringLiteral("baza.db")));
        const QByteArray vracena = registerDigest(put(izvor));
        ASSERT_NE(stara, vracena);
        const Faza faza = ceo(unit);
        EXPECT_EQ(registerDigest(put(QStringLiteral("baza.db"))), vracena);
        ubijajUz(unit, faza, [&] {
            const QByteArray sada = registerDigest(put(QStringLiteral("baza.db")));
            EXPECT_TRUE(sada == stara || sada == vracena);
            EXPECT_EQ(registerDigest(put(izvor)), vracena);  // the chosen copy is untouched
        });
    }
}

// The first start of an older file: its indexes and the tables of ours are
// added whole or not at all, and the next start finishes the work.
TEST_F(Kill, TheFirstStartOfAnOlderFile) {
    preIliPosle(KillUnits::prviStart, KillUnits::stara);
    Connection c;
    c.setDatabaseName(put(KillUnits::stara));
    Transaction t(c);
    EXPECT_TRUE(KreirajIndekse(c, t));
    EXPECT_TRUE(Migracije::PrimeniMigracije(c, t));
    EXPECT_EQ(Migracije::verzijaBaze(c), Migracije::verzija());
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
    const Faza faza = ceo(KillUnits::podesavanja);
    ubijajUz(KillUnits::podesavanja, faza, [&] {
        EXPECT_TRUE(dozvoljeni.contains(contents(put(QStringLiteral("Opcije.ini")))));
    });
}

// A clerk's process on a shared server killed in the middle of its work
// (entering and correcting cheques, each command holding its firm): the
// server rolls its transaction back, so every cheque it left is whole and
// nothing it held stays held: the office's specification run for the same
// firm goes through at once after each kill.
TEST(KillServer, AClerkKilledOnAServerLeavesNothingHeld) {
    if (testServer().isEmpty()) {
        GTEST_SKIP() << "ORVAKS_TEST_SERVER names no server";
    }
    ServerSchema schema;
    Connection c;
    Transaction t(c);
    Registar::pripremiServer(c, t, schema.address());
    c.execDirect(
        QStringLiteral("insert into firme (naziv) values ('F');"
                       "insert into banke (naziv) values ('B')"));
    t.commitRetaining();
    std::mt19937 rng(26);
    for (int kill = 0; kill < killsPerUnit(); ++kill) {
        QProcess clerk;
        clerk.start(QStringLiteral(ORVAKS_DB_TOOL),
                    {QStringLiteral("load-clerk"), QStringLiteral("--firma"), QStringLiteral("1"),
                     QStringLiteral("--banka"), QStringLiteral("1"), QStringLiteral("--seconds"),
                     QStringLiteral("60"), QStringLiteral("--clerk"), QString::number(kill)});
        ASSERT_TRUE(clerk.waitForStarted());
        clerk.write(schema.address().toUtf8() + "\n\n");
        clerk.waitForBytesWritten(-1);
        clerk.closeWriteChannel();
        QThread::msleep(300 + rng() % 700);
        ::kill(static_cast<pid_t>(clerk.processId()), SIGKILL);
        clerk.waitForFinished();
        // The server may take a moment to see the socket closed; a lock
        // left held would make the run wait until the timeout.
        c.execDirect(QStringLiteral("set statement_timeout = 20000"));
        KreiranjeSpecifikacija::Ulaz u;
        u.idFirme = 1;
        u.idPrijemno = 1;
        u.dod = QDate(1990, 1, 1);
        u.ddo = QDate(2100, 1, 1);
        u.datumKreiranja = QDate::currentDate();
        u.valutaNaloga = QDate::currentDate();
        QElapsedTimer run;
        run.start();
        EXPECT_NO_THROW(KreiranjeSpecifikacija::kreiraj(c, t, u)) << kill;
        EXPECT_LT(run.elapsed(), 15000) << kill;
        // A COMMIT the clerk sent just before its end may reach the server
        // after that run: a second one takes what it committed.
        QThread::msleep(300);
        EXPECT_NO_THROW(KreiranjeSpecifikacija::kreiraj(c, t, u)) << kill;
        EXPECT_GT(scalar(c, QStringLiteral("select count(*) from cekovi")).toInt(), 0) << kill;
        EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from cekovi where ser_br is null or "
                                           "iznos is null or iznos<=0 or coalesce(realizovano,0)=0 "
                                           "or coalesce(id_spec,0)=0")),
                  QStringLiteral("0"))
            << kill;
        EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from specifikacije s where "
                                           "abs(s.vrednost-(select coalesce(sum(iznos),0) from "
                                           "cekovi where id_spec=s.id))>0.005")),
                  QStringLiteral("0"))
            << kill;
    }
}

// A register of its own on the test server, with one firm and one bank, and
// a relay in front of the server.
struct RegistarIzaReleja {
    RegistarIzaReleja()
        : relay(QRegularExpression(QStringLiteral("host=(\\S+)")).match(testServer()).captured(1)) {
        Transaction t(admin);
        Registar::pripremiServer(admin, t, schema.address());
        admin.execDirect(
            QStringLiteral("insert into firme (naziv) values ('F');"
                           "insert into banke (naziv) values ('B')"));
        t.commitRetaining();
    }
    ServerSchema schema;
    Connection admin;
    PgRelay relay;
};

// An entry's connection cut at each step of its way to the server, as a
// network or a stopped server would cut it: what the clerk is told is what
// the register holds. Told saved: it is there; told not written: it is not;
// a COMMIT whose answer was lost is looked up on a new connection and told
// as it turned out.
TEST(KillServer, AnEntryCutAtEachStepIsToldAsItIs) {
    if (testServer().isEmpty()) {
        GTEST_SKIP() << "ORVAKS_TEST_SERVER names no server";
    }
    RegistarIzaReleja r;
    ASSERT_TRUE(r.relay.ok());
    ServerSchema& schema = r.schema;
    Connection& admin = r.admin;
    PgRelay& relay = r.relay;
    using A = PgRelay::Action;
    const struct {
        const char* step;
        char type;
        const char* text;
        A action;
        bool saved;
        const char* told;
    } steps[] = {
        // BEGIN and the lock go with the connection's first question (which
        // tables the register has): cut there, nothing of the entry was on
        // the lost connection, so it begins again on a new one and the clerk
        // is told nothing but that it is written. The insert is the
        // transaction's next message.
        {"before its transaction begins", 'P', "pg_advisory_xact_lock", A::CutBefore, true, ""},
        {"after the lock, before the insert", 'P', "INSERT INTO cekovi", A::CutBefore, false,
         "ništa od ove radnje nije upisano"},
        {"before the COMMIT reaches the server", 'Q', "COMMIT", A::CutBefore, false,
         "Ček nije upisan: veza sa serverom je prekinuta pre nego što je upis potvrđen"},
        {"the COMMIT's answer lost", 'Q', "COMMIT", A::CutAfter, true, ""},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        Connection c;
        c.setDatabaseName(schema.address() + relay.options());
        Transaction t(c);
        c.open();
        std::atomic<bool> cut{false};
        relay.setPolicy([&](char type, const QByteArray& body) {
            if (!cut && type == s.type && body.contains(s.text)) {
                cut = true;
                return s.action;
            }
            return A::Forward;
        });
        TCekovi cek;
        cek.id_firme = 1;
        cek.id_banke = 1;
        cek.iznos = 100;
        cek.ser_br = QStringLiteral("KORAK-%1").arg(++n);
        QString told;
        try {
            Cekovi::dodajCek(c, t, cek);
        } catch (const Error& e) {
            told = e.text();
        }
        EXPECT_TRUE(cut);
        relay.setPolicy({});
        const QString there = scalar(
            admin, QStringLiteral("select count(*) from cekovi where ser_br='%1'").arg(cek.ser_br));
        EXPECT_EQ(there, s.saved ? QStringLiteral("1") : QStringLiteral("0"));
        if (s.saved) {
            EXPECT_EQ(told, QString()) << told.toStdString();
            EXPECT_GT(cek.id, 0);
        } else {
            EXPECT_TRUE(told.contains(QString::fromUtf8(s.told))) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("nije poznato"))) << told.toStdString();
        }
        // The clerk goes on on the same connection.
        TCekovi dalje = cek;
        dalje.ser_br += QStringLiteral("-DALJE");
        EXPECT_NO_THROW(Cekovi::dodajCek(c, t, dalje));
    }
}

// The worst of a lost answer: the COMMIT went through, its answer was lost
// and the server could not be asked right after. The clerk is told the
// entry's fate is not known; a retry of the same entry sends its key again
// and is told it was written, not written twice.
TEST(KillServer, ARetryAfterAnUnansweredEntryWritesItOnce) {
    if (testServer().isEmpty()) {
        GTEST_SKIP() << "ORVAKS_TEST_SERVER names no server";
    }
    RegistarIzaReleja r;
    ASSERT_TRUE(r.relay.ok());
    ServerSchema& schema = r.schema;
    Connection& admin = r.admin;
    PgRelay& relay = r.relay;
    using A = PgRelay::Action;
    for (const bool serija : {false, true}) {
        SCOPED_TRACE(serija ? "series" : "cheque");
        Connection c;
        c.setDatabaseName(schema.address() + relay.options());
        Transaction t(c);
        c.open();
        // The COMMIT's answer lost, then the question after it cut too, and
        // once more when it is asked again on a new connection.
        std::atomic<int> cuts{0};
        relay.setPolicy([&](char type, const QByteArray& body) {
            if (cuts == 0 && type == 'Q' && body.contains("COMMIT")) {
                ++cuts;
                return A::CutAfter;
            }
            if ((cuts == 1 || cuts == 2) && body.contains("kljuc=")) {
                ++cuts;
                return A::CutBefore;
            }
            return A::Forward;
        });
        TCekovi cek;
        cek.id_firme = 1;
        cek.id_banke = 1;
        cek.iznos = 100;
        cek.ser_br = serija ? QStringLiteral("SER-1") : QStringLiteral("JEDAN");
        const std::vector<SerijaCekova::Rata> rate{
            {QStringLiteral("SER-1"), QDate(2027, 1, 1), 50},
            {QStringLiteral("SER-2"), QDate(2027, 2, 1), 50}};
        const auto enter = [&](TCekovi& entry) {
            bool novi = false;
            if (serija) {
                (void)Cekovi::dodajSeriju(c, t, entry, rate, &novi);
            } else {
                novi = Cekovi::dodajCek(c, t, entry);
            }
            return novi;
        };
        QString told;
        try {
            enter(cek);
        } catch (const CommitUnknown& e) {
            told = e.text();
        }
        EXPECT_EQ(cuts, 3);
        EXPECT_TRUE(told.contains(QStringLiteral("Server se sada ne može pitati")))
            << told.toStdString();
        relay.setPolicy({});
        // The clerk's retry, the same cheque with its key.
        TCekovi ponovo = cek;
        ponovo.id = 0;
        EXPECT_FALSE(enter(ponovo));
        EXPECT_EQ(scalar(admin, QStringLiteral("select count(*) from cekovi where ser_br like "
                                               "'%1%'")
                                    .arg(serija ? QStringLiteral("SER-") : cek.ser_br)),
                  serija ? QStringLiteral("2") : QStringLiteral("1"));
    }
}

// orvaks-db load while the server's side fails under it: its sessions are
// terminated at random and the server itself restarts once in the middle.
// The clerks and the office go on, and the run ends with its verdict on the
// register: nothing a clerk was told is written is missing or doubled. On a
// server of its own, so the restart stops nobody else's test.
TEST(KillServer, TheLoadRunSurvivesTerminationsAndARestart) {
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
        GTEST_SKIP() << "a server of its own runs as postgres, started by root";
    }
    QTemporaryDir dir;
    const QString script = QStringLiteral(ORVAKS_SOURCE_DIR "/scripts/pg-server.sh");
    QProcess start;
    start.start(QStringLiteral("bash"), {script, QStringLiteral("start"), dir.path()});
    start.waitForFinished(-1);
    const QString env = QString::fromUtf8(start.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("ORVAKS_TEST_SERVER='([^']+)'")).match(env);
    if (!m.hasMatch()) {
        GTEST_SKIP() << "no PostgreSQL server could be started here";
    }
    const auto stop = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), dir.path()});
    });
    const QString server = m.captured(1);
    QProcess init;
    init.start(QStringLiteral(ORVAKS_DB_TOOL), {QStringLiteral("server-init"), server});
    init.waitForFinished(-1);
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();

    QProcess load;
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(QStringLiteral(ORVAKS_DB_TOOL),
               {QStringLiteral("load"), server, QStringLiteral("--clerks"), QStringLiteral("4"),
                QStringLiteral("--seconds"), QStringLiteral("16")});
    ASSERT_TRUE(load.waitForStarted());
    Connection admin;
    admin.setDatabaseName(server);
    std::mt19937 rng(37);
    const QString bin =
        QFileInfo(QStandardPaths::findExecutable(QStringLiteral("pg_ctl"),
                                                 {QStringLiteral("/usr/lib/postgresql/15/bin")}))
            .absolutePath();
    QElapsedTimer run;
    run.start();
    bool restarted = false;
    int terminated = 0;
    while (load.state() != QProcess::NotRunning && run.elapsed() < 14000) {
        QThread::msleep(300 + rng() % 600);
        if (!restarted && run.elapsed() > 6000) {
            restarted = true;
            QProcess::execute(
                QStringLiteral("runuser"),
                {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                 bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"),
                 dir.path() + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
                 QStringLiteral("-w"), QStringLiteral("restart"), QStringLiteral("-o"),
                 QStringLiteral("-k %1 -c listen_addresses=''").arg(dir.path()),
                 QStringLiteral("-l"), dir.path() + QStringLiteral("/log")});
            continue;
        }
        try {
            Query q(admin);
            q.setSql(QStringLiteral(
                "select count(pg_terminate_backend(pid)) from (select pid from pg_stat_activity "
                "where application_name='orvaks' and pid<>pg_backend_pid() order by random() "
                "limit 2) s"));
            q.open();
            terminated += q.asInt(0);
        } catch (const Error&) {
            // The admin's own session went with the restart; the next try
            // opens a new one.
        }
    }
    load.waitForFinished(-1);
    const QString out = QString::fromUtf8(load.readAll());
    EXPECT_TRUE(restarted);
    EXPECT_GT(terminated, 0);
    EXPECT_EQ(load.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Provera: u redu"))) << out.toStdString();
}

}  // namespace
