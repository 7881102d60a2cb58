#include "core/data/RezervnaKopija.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/common/CommitSaveFile.h"
#include "core/common/Error.h"
#include "core/common/Format.h"
#include "core/data/DatotekaBaze.h"

namespace RezervnaKopija {

namespace {

// Copies a whole file through a temporary file renamed at the end.
void copyFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        throw Error(in.errorString());
    }
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        throw Error(out.errorString());
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            out.cancelWriting();
            throw Error(in.errorString());
        }
        if (n == 0) {
            break;
        }
        if (out.write(buffer.constData(), n) != n) {
            const QString why = out.errorString();
            out.cancelWriting();
            throw Error(why);
        }
    }
    commitSaveFile(out);
}

// Why a file is not a usable database, or the empty text when it is one.
QString checkDatabase(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString problem;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const QString result = QString::fromUtf8(text ? text : "");
            if (result != QLatin1String("ok")) {
                problem = result;
            }
        } else {
            problem = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    } else {
        problem = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    sqlite3_close_v2(db);
    return problem;
}

}  // namespace

QString nazivKopije(const QDateTime& when) {
    return QStringLiteral("baza-") + Format::pecatSekunde(when) + QStringLiteral(".db");
}

QString napravi(const QString& databasePath, const QString& folder, int keep,
                const QDateTime& now) {
    if (!QFileInfo(databasePath).isFile()) {
        return {};
    }
    if (!QDir().mkpath(folder)) {
        return {};
    }
    const QString copy = QDir(folder).absoluteFilePath(nazivKopije(now));
    try {
        copyFile(databasePath, copy);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Rezervna kopija baze nije napravljena (%1):\r\n%2")
                        .arg(QDir::toNativeSeparators(copy), e.text()));
    }
    obrisiVisak(folder, keep);
    return copy;
}

void obrisiVisak(const QString& folder, int keep) {
    keep = std::max(keep, 1);
    const QDir dir(folder);
    QStringList names =
        dir.entryList(QStringList{QStringLiteral("baza-*.db")}, QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (qsizetype i = 0; names.size() - i > keep; ++i) {
        if (!QFile::remove(dir.absoluteFilePath(names[i]))) {
            return;
        }
    }
}

QString pripremiVracanje(const QString& source, const QString& databasePath) {
    const QFileInfo from(source);
    const QFileInfo to(databasePath);
    if (!from.isFile()) {
        throw Error(QStringLiteral("Datoteka '%1' ne postoji.").arg(source));
    }
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) {
        throw Error(QStringLiteral(
            "Izabrana datoteka je trenutna baza programa. Izaberite rezervnu kopiju iz foldera "
            "backups."));
    }
    const QString staged = databasePath + QStringLiteral(".vracanje");
    QFile::remove(staged);
    try {
        copyFile(source, staged);
        const QString problem = checkDatabase(staged);
        if (!problem.isEmpty()) {
            throw Error(
                QStringLiteral("Izabrana datoteka nije ispravna SQLite baza (%1).").arg(problem));
        }
        // A sound SQLite file (an empty one is) may still hold other data.
        const QString missing = DatotekaBaze::nedostajeSema(staged);
        if (!missing.isEmpty()) {
            throw Error(QStringLiteral("Izabrana datoteka nije baza ovog programa: nedostaje %1.")
                            .arg(missing));
        }
    } catch (...) {
        QFile::remove(staged);
        throw;
    }
    return staged;
}

void zavrsiVracanje(const QString& staged, const QString& databasePath) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(staged).toStdString(),
                            QFile::encodeName(databasePath).toStdString(), ec);
    if (ec) {
        QFile::remove(staged);
        throw Error(QString::fromLocal8Bit(ec.message().c_str()));
    }
}

void vrati(const QString& source, const QString& databasePath) {
    zavrsiVracanje(pripremiVracanje(source, databasePath), databasePath);
}

}  // namespace RezervnaKopija
