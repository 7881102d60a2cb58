#include "core/data/RezervnaKopija.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/DatotekaBaze.h"
#include "core/data/KopijaRegistra.h"
#include "core/data/Registar.h"
#include "core/data/Schema.h"
#include "core/data/SqliteErrors.h"
#include "core/data/Transaction.h"

namespace RezervnaKopija {

namespace {

// An SQLite handle closed however the work ends.
class Handle {
public:
    Handle(const QString& path, int flags) {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
        if (rc_ != SQLITE_OK) {
            fail(rc_);
        }
        sqlite3_extended_result_codes(db_, 1);
    }
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return db_; }
    [[noreturn]] void fail(int rc) const {
        // A handle that has no failure of its own (the other side of a copy
        // failed) says the code's meaning, not "not an error".
        throw SqliteErrors::fromCode(rc, db_ && sqlite3_errcode(db_) != SQLITE_OK
                                             ? QString::fromUtf8(sqlite3_errmsg(db_))
                                             : QString::fromUtf8(sqlite3_errstr(rc)));
    }
    void exec(const char* sql) const {
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            fail(rc);
        }
    }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Copies a register through SQLite's backup interface: a consistent whole
// register whatever its journal mode (a WAL file's last commits included),
// written as one self-contained file in the rollback-journal mode.
void copyDatabase(const QString& from, const QString& to) {
    const Handle source(from, SQLITE_OPEN_READONLY);
    const Handle target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The target is a temporary file thrown away on failure: no journal.
    target.exec("PRAGMA journal_mode=OFF");
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup) {
        target.fail(sqlite3_errcode(target.get()));
    }
    const int step = sqlite3_backup_step(backup, -1);
    const int rc = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        // The failure is the source's (busy, damaged) or the target's (full).
        if (sqlite3_errcode(target.get()) != SQLITE_OK) {
            target.fail(step);
        }
        source.fail(step);
    }
    if (rc != SQLITE_OK) {
        target.fail(rc);
    }
    target.exec("PRAGMA journal_mode=DELETE");
}

// Why a file is not a usable database, or the empty text when it is one.
QString checkDatabase(const QString& path) {
    try {
        const Handle db(path, SQLITE_OPEN_READONLY);
        sqlite3_stmt* st = nullptr;
        QString problem;
        if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const QString result = QString::fromUtf8(text ? text : "");
            if (result != QLatin1String("ok")) {
                problem = result;
            }
        } else {
            problem = QString::fromUtf8(sqlite3_errmsg(db.get()));
        }
        sqlite3_finalize(st);
        return problem;
    } catch (const DatabaseError& e) {
        return e.text();
    }
}

// The server's register as a register file: a snapshot of every table
// read in one repeatable-read transaction.
void snimiServer(const QString& address, const QString& file,
                 const std::function<std::optional<QString>(const QString&)>& lozinka) {
    Schema::createDatabase(file, false, [&](const QString& gradi) {
        Connection izvor;
        izvor.setDatabaseName(address);
        izvor.setReadOnly(true);
        izvor.setPasswordPrompt(lozinka);
        izvor.open();
        izvor.execDirect(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        Connection cilj;
        Transaction t(cilj);
        if (!Registar::otvori(cilj, t, gradi).upotrebljiv()) {
            throw Error(ui("Datoteka kopije nije napravljena."));
        }
        KopijaRegistra::kopiraj(izvor, cilj);
    });
}

// Temporary files of copies a killed program could not finish.
const QString ostatak = QStringLiteral(".orvaks-tmp");

// Only what this program names so: a copy's name, then ostatak, and the
// journal SQLite may have left beside it. A user's file that happens to hold
// ".orvaks-tmp" stays.
void obrisiOstatke(const QDir& folder) {
    static const QRegularExpression nase(
        QStringLiteral("^baza-\\d{8}-\\d{6}(_\\d+)?\\.db\\.orvaks-tmp(-journal|-wal|-shm)?$"));
    for (const QString& name : folder.entryList(
             {QStringLiteral("*") + ostatak + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        if (nase.match(name).hasMatch()) {
            QFile::remove(folder.absoluteFilePath(name));
        }
    }
}

// The copy's name; a second copy within the same second gets "_2", "_3",
// which sort after it, so no copy ever replaces another.
QString slobodnoIme(const QDir& folder, const QDateTime& when) {
    const QString base = nazivKopije(when);
    QString name = base;
    for (int n = 2; QFileInfo::exists(folder.absoluteFilePath(name)); ++n) {
        name = base.chopped(3) + QStringLiteral("_%1.db").arg(n);
    }
    return folder.absoluteFilePath(name);
}

}  // namespace

QString nazivKopije(const QDateTime& when) {
    return QStringLiteral("baza-") + Format::pecatSekunde(when) + QStringLiteral(".db");
}

QString napravi(const QString& databasePath, const QString& folder, int keep, const QDateTime& now,
                const std::function<std::optional<QString>(const QString&)>& lozinka,
                const QString& sacuvaj) {
    const bool server = Connection::isServerAddress(databasePath);
    if (!server && !QFileInfo(databasePath).isFile()) {
        return {};
    }
    const QFileInfo folderInfo(folder);
    if (folderInfo.exists() && !folderInfo.isDir()) {
        throw Error(ui("Rezervna kopija baze nije napravljena: „%1“ je datoteka, a "
                       "ne folder. Premestite ili preimenujte tu datoteku.")
                        .arg(QDir::toNativeSeparators(folder)));
    }
    if (!QDir().mkpath(folder)) {
        return {};
    }
    const QDir dir(folder);
    obrisiOstatke(dir);
    // A copy of a file that is no sound register would push good copies out.
    if (const DatotekaBaze::Stanje s =
            server ? DatotekaBaze::Stanje{} : DatotekaBaze::proveri(databasePath);
        s.vrsta == DatotekaBaze::Stanje::Vrsta::Neupotrebljiva ||
        s.vrsta == DatotekaBaze::Stanje::Vrsta::Zauzeta) {
        throw Error(ui("Rezervna kopija baze nije napravljena: baza nije "
                       "upotrebljiva.\r\n%1")
                        .arg(s.opis));
    }
    const QString copy = slobodnoIme(dir, now);
    const QString temp = copy + ostatak;
    try {
        if (server) {
            snimiServer(databasePath, temp, lozinka);
        } else {
            copyDatabase(databasePath, temp);
        }
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(temp).toStdString(),
                                QFile::encodeName(copy).toStdString(), ec);
        if (ec) {
            throw Error(QString::fromLocal8Bit(ec.message().c_str()));
        }
    } catch (const Error& e) {
        QFile::remove(temp);
        throw Error(ui("Rezervna kopija baze nije napravljena (%1):\r\n%2")
                        .arg(QDir::toNativeSeparators(copy), e.text()));
    }
    obrisiVisak(folder, keep, sacuvaj);
    return copy;
}

void obrisiVisak(const QString& folder, int keep, const QString& sacuvaj) {
    keep = std::max(keep, 1);
    const QDir dir(folder);
    QStringList names =
        dir.entryList(QStringList{QStringLiteral("baza-*.db")}, QDir::Files | QDir::Hidden);
    const QString cuvana = QFileInfo(sacuvaj).canonicalFilePath();
    if (!cuvana.isEmpty()) {
        names.removeIf([&dir, &cuvana](const QString& n) {
            return QFileInfo(dir.absoluteFilePath(n)).canonicalFilePath() == cuvana;
        });
        --keep;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (qsizetype i = 0; names.size() - i > keep; ++i) {
        if (!QFile::remove(dir.absoluteFilePath(names[i]))) {
            return;
        }
    }
}

void zavrsiObnovuNaServeru(const QString& staged, Connection& server) {
    Connection izvor;
    Transaction t(izvor);
    // The copy gets this build's steps first, as a file would at its start.
    if (!Registar::otvori(izvor, t, staged).upotrebljiv()) {
        throw Error(ui("Izabrana kopija nije registar ovog programa."));
    }
    KopijaRegistra::Opcije o;
    o.zameni = true;
    KopijaRegistra::kopiraj(izvor, server, o);
}

QString pripremiObnovu(const QString& source, const QString& databasePath) {
    const QFileInfo from(source);
    // A database reached through a link is restored where the link points,
    // and the link stays.
    const QFileInfo to(QFileInfo(databasePath).isSymLink()
                           ? QFileInfo(databasePath).canonicalFilePath()
                           : databasePath);
    if (!from.isFile()) {
        throw Error(ui("Datoteka '%1' ne postoji.").arg(source));
    }
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) {
        throw Error(
            ui("Izabrana datoteka je trenutna baza programa. Izaberite rezervnu kopiju iz foldera "
               "backups."));
    }
    // Staged under a name of its own, made new here: no file of the user's
    // can be taken for it, and the source is never touched.
    QTemporaryFile stage(
        to.absoluteDir().absoluteFilePath(QStringLiteral(".orvaks-obnova-XXXXXX")));
    stage.setAutoRemove(false);
    if (!stage.open()) {
        throw Error(stage.errorString());
    }
    const QString staged = stage.fileName();
    // The restored register keeps the permissions of the one it replaces
    // (a temporary file is made for its owner alone).
    if (to.exists()) {
        stage.setPermissions(QFile::permissions(to.absoluteFilePath()));
    }
    stage.close();
    try {
        copyDatabase(source, staged);
        const QString problem = checkDatabase(staged);
        if (!problem.isEmpty()) {
            throw Error(ui("Izabrana datoteka nije ispravna SQLite baza (%1).").arg(problem));
        }
        if (const QString zasto = DatotekaBaze::zastoNijeRegistar(staged); !zasto.isEmpty()) {
            throw Error(ui("Izabrana datoteka nije vraćena. ") + zasto);
        }
        if (const QString zasto = DatotekaBaze::zastoNijeOpisRegistra(staged); !zasto.isEmpty()) {
            throw Error(zasto);
        }
    } catch (const DatabaseError& e) {
        QFile::remove(staged);
        if (e.kind() == DatabaseError::Kind::NotADatabase ||
            e.kind() == DatabaseError::Kind::Corrupt) {
            throw Error(ui("Izabrana datoteka nije ispravna SQLite baza (%1).").arg(e.text()));
        }
        throw;
    } catch (...) {
        QFile::remove(staged);
        throw;
    }
    return staged;
}

void zavrsiObnovu(const QString& staged, const QString& naziv) {
    const QString databasePath =
        QFileInfo(naziv).isSymLink() ? QFileInfo(naziv).canonicalFilePath() : naziv;
    // The journal files of the replaced file must not be applied to the new
    // one (the program's connection is closed by now).
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        QFile::remove(databasePath + QLatin1String(suffix));
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(staged).toStdString(),
                            QFile::encodeName(databasePath).toStdString(), ec);
    if (ec) {
        QFile::remove(staged);
        throw Error(QString::fromLocal8Bit(ec.message().c_str()));
    }
}

void obnovi(const QString& source, const QString& databasePath) {
    zavrsiObnovu(pripremiObnovu(source, databasePath), databasePath);
}

}  // namespace RezervnaKopija
