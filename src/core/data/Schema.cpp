/*
 * Builds a new database file under a temporary name beside the target and moves it into place only
 * once everything has succeeded. SQLite creates the temporary file, and the table script runs in
 * one transaction. The optional fill callback then writes into that same file. After that, any
 * existing target is removed and the temporary file is renamed over it. Every failure before the
 * rename deletes the temporary file and throws.
 */
#include "core/data/Schema.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/common/Natpis.h"
#include "core/data/DatabaseError.h"
#include "core/data/OpisRegistra.h"
#include "core/data/SqliteErrors.h"

namespace Schema {

QString script() {
    QStringList tables;
    for (const OpisRegistra::Tabela& t : OpisRegistra::tabele()) {
        // Only tables whose korak is 0 go into the script; the others are left out.
        if (t.korak == 0) {
            tables << OpisRegistra::definicija(t);
        }
    }
    // The statements are joined without a trailing semicolon, because createDatabase wraps the
    // whole script in "BEGIN;…;COMMIT;".
    return tables.join(QStringLiteral(";\n"));
}

void createDatabase(const QString& path, bool overwrite,
                    const std::function<void(const QString&)>& fill) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        throw Error(ui("Folder '%1' ne postoji.").arg(info.absolutePath()));
    }
    if (info.exists() && !overwrite) {
        throw Error(ui("Datoteka '%1' već postoji.").arg(path));
    }
    // Built beside the target under another name and renamed at the end, so
    // that neither a failure nor an existing file is ever left half-written.
    const QString temp = path + QStringLiteral(".novo");
    // A leftover file from an earlier failed run is deleted first; otherwise SQLITE_OPEN_CREATE
    // would reopen it along with the tables it already holds.
    QFile::remove(temp);
    sqlite3* db = nullptr;
    const QByteArray tempName = QFile::encodeName(temp);
    int rc = sqlite3_open_v2(tempName.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    QString message;
    if (rc == SQLITE_OK) {
        const QByteArray sql = QStringLiteral("BEGIN;%1;COMMIT;").arg(script()).toUtf8();
        char* err = nullptr;
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
        if (err) {
            message = QString::fromUtf8(err);
            sqlite3_free(err);
        }
    } else {
        // A failed open can still hand back a handle that carries the message; with no handle,
        // only the text for the code is available.
        message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    // Closing on both paths releases the file before it is removed; sqlite3_close_v2 accepts a
    // null handle.
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        QFile::remove(temp);
        throw DatabaseError(ui("Baza '%1' nije napravljena: %2").arg(path, message),
                            SqliteErrors::kindOf(rc), {}, QString::number(rc));
    }
    if (fill) {
        try {
            fill(temp);
        } catch (...) {
            QFile::remove(temp);
            throw;
        }
    }
    // QFile::rename does not replace an existing file, so the old target has to be removed before
    // the rename.
    if (info.exists() && !QFile::remove(path)) {
        QFile::remove(temp);
        throw Error(ui("Postojeća datoteka '%1' se ne može zameniti.").arg(path));
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw Error(ui("Datoteka '%1' se ne može upisati.").arg(path));
    }
}

}  // namespace Schema
