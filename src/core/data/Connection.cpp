#include "core/data/Connection.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>

#include "core/common/ZasticeneDatoteke.h"
#include "core/data/DatabaseError.h"
#include "core/data/Query.h"

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

void Connection::setDatabaseName(const QString& path) {
    if (connected()) {
        throw Error(QStringLiteral("Baza je već otvorena: naziv se ne može menjati."));
    }
    databaseName_ = path;
}

void Connection::setReadOnly(bool readOnly) {
    if (connected()) {
        throw Error(QStringLiteral("Baza je već otvorena: način otvaranja se ne može menjati."));
    }
    readOnly_ = readOnly;
}

void Connection::setBusyHandler(std::function<bool(int)> handler) {
    busyHandler_ = std::move(handler);
    if (db_) {
        sqlite3_busy_handler(db_, busyHandler_ ? &Connection::busy : nullptr, this);
    }
}

int Connection::busy(void* self, int count) {
    return static_cast<Connection*>(self)->busyHandler_(count) ? 1 : 0;
}

void Connection::open() {
    if (connected()) {
        return;
    }
    // An empty name would give SQLite's private temporary database, which is
    // never what the program wants.
    if (databaseName_.isEmpty()) {
        throw DatabaseError(QStringLiteral("Naziv baze podataka nije zadat."), SQLITE_MISUSE);
    }
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(databaseName_);
    // A connection is used by one thread at a time (the background check
    // has its own), so SQLite need not lock it at every call of a row's
    // column.
    const int rc = sqlite3_open_v2(
        path.constData(), &db,
        (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError::fromSqlite(
            rc, message + QStringLiteral(" (") + databaseName_ + QStringLiteral(")"));
    }
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
    // From now on no export or copy may be written over it.
    ZasticeneDatoteke::zastitiRegistar(databaseName_);
    if (busyHandler_) {
        sqlite3_busy_handler(db_, &Connection::busy, this);
    }
    // The lists and exports of a large register read it in due-date order
    // through an index, a page here and a page there: up to 64 MiB of pages
    // kept in memory (SQLite's own default is 2 MiB) spare going back to the
    // file for each. Taken only as used. Setting it reads the schema, so a
    // locked or damaged file refuses it: that is told by the first real
    // statement, as before, and the size is only a matter of speed.
    sqlite3_exec(db_, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    try {
        execDirect(QStringLiteral("BEGIN"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close() {
    if (!db_) {
        return;
    }
    for (Query* q : queries_) {
        q->unprepare();
    }
    // Closing with an open transaction discards it: nothing uncommitted stays.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    tables_.clear();
}

sqlite3* Connection::handle() {
    open();
    return db_;
}

void Connection::execDirect(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    ++statementsRun_;
    char* message = nullptr;
    const int rc = sqlite3_exec(handle(), utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text =
            message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw DatabaseError::fromSqlite(rc, text);
    }
}

void Connection::fail(int code) {
    const QString text =
        db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError::fromSqlite(code, text);
}

bool Connection::hasTable(const QString& name) {
    const auto known = tables_.find(name);
    if (known != tables_.end()) {
        return known->second;
    }
    Query q(*this);
    q.setSql(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:n"));
    q.bindText(QStringLiteral("n"), name);
    q.open();
    const bool has = q.asInteger(0) > 0;
    tables_[name] = has;
    return has;
}

bool Connection::readOnly() {
    return sqlite3_db_readonly(handle(), "main") == 1;
}

void Connection::countStatement() {
    ++statementsRun_;
}

void Connection::attach(Query* query) {
    queries_.push_back(query);
}

void Connection::detach(Query* query) {
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}
