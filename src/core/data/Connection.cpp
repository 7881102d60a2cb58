/*
 * Owns the engine for the register, chosen from the address when open() runs: PostgresEngine for a
 * server address, SqliteEngine otherwise. Settings made before opening are kept in fields and
 * handed to the engine when it is made, and the busy handler and stop flag also reach an engine
 * that is already open. Each statement path counts itself in statementsRun_ and, when it throws,
 * calls statementFailed before rethrowing. Table names and the schema step are cached per opening
 * and dropped by close() and schemaChanged().
 */
#include "core/data/Connection.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>

#include "core/common/Natpis.h"
#include "core/common/ZasticeneDatoteke.h"
#include "core/data/DatabaseError.h"
#include "core/data/PostgresEngine.h"
#include "core/data/Query.h"
#include "core/data/SqliteEngine.h"

Connection::Connection() = default;

Connection::~Connection() {
    close();
}

void Connection::setDatabaseName(const QString& address) {
    if (connected()) {
        // The engine was made for the old name, so an open connection refuses a new one.
        throw Error(ui("Baza je već otvorena: naziv se ne može menjati."));
    }
    databaseName_ = address;
}

bool Connection::isServerAddress(const QString& address) {
    const QString a = address.trimmed();
    // URI forms are tested first, on the trimmed text, so leading spaces do not hide a server.
    if (a.startsWith(QLatin1String("postgresql://")) ||
        a.startsWith(QLatin1String("postgres://"))) {
        return true;
    }
    // libpq's "key=value ..." form; no file of ours is called like that.
    static const QRegularExpression keywords(
        QStringLiteral("(^|\\s)(host|hostaddr|dbname|service|user|port)\\s*="));
    return keywords.match(a).hasMatch();
}

QString Connection::displayName() const {
    return withoutPassword(databaseName_);
}

QString Connection::withoutPassword(const QString& address) {
    return isServerAddress(address) ? PostgresEngine::withoutPassword(address) : address;
}

void Connection::setReadOnly(bool readOnly) {
    if (connected()) {
        throw Error(ui("Baza je već otvorena: način otvaranja se ne može menjati."));
    }
    readOnly_ = readOnly;
}

void Connection::setBusyHandler(std::function<bool(int)> handler) {
    busyHandler_ = std::move(handler);
    if (engine_) {
        // The engine gets a plain function and this pointer; clearing the handler clears the
        // engine's hook.
        engine_->setBusyHandler(busyHandler_ ? &Connection::busy : nullptr, this);
    }
}

void Connection::setServerChangedNotice(std::function<void()> notice) {
    serverChanged_ = std::move(notice);
}

void Connection::setPasswordPrompt(
    std::function<std::optional<QString>(const QString& server)> prompt) {
    passwordPrompt_ = std::move(prompt);
}

void Connection::setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working) {
    stop_ = flag;
    working_ = working;
    if (engine_) {
        engine_->setStopFlag(flag, working);
    }
}

// Leads the engine's C-style callback back to the stored std::function; it is installed only while
// busyHandler_ is set.
bool Connection::busy(void* self, int count) {
    return static_cast<Connection*>(self)->busyHandler_(count);
}

void Connection::open() {
    if (connected()) {
        return;
    }
    // An empty name would give SQLite's private temporary database, which is
    // never what the program wants.
    if (databaseName_.isEmpty()) {
        throw DatabaseError(ui("Naziv baze podataka nije zadat."), DatabaseError::Kind::Misuse);
    }
    if (isServer()) {
        engine_ =
            std::make_unique<PostgresEngine>(databaseName_, readOnly_, passwordPrompt_, [this] {
                if (serverChanged_) {
                    serverChanged_();
                }
            });
    } else {
        engine_ = std::make_unique<SqliteEngine>(databaseName_, readOnly_);
        // From now on no export or copy may be written over it (a register
        // in memory, a description to compare with, has no file).
        if (databaseName_ != QLatin1String(":memory:")) {
            ZasticeneDatoteke::zastitiRegistar(databaseName_);
        }
    }
    // Settings made before opening are handed over now.
    if (busyHandler_) {
        engine_->setBusyHandler(&Connection::busy, this);
    }
    if (stop_) {
        engine_->setStopFlag(stop_, working_);
    }
    try {
        // Each opening begins the one transaction; when BEGIN fails, the new engine is dropped
        // again and the error passes on.
        engine_->execDirect(QStringLiteral("BEGIN"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close() {
    if (!engine_) {
        return;
    }
    // Prepared statements belong to the engine, so each attached query drops its statement before
    // the engine goes.
    for (Query* q : queries_) {
        q->unprepare();
    }
    // Closing with an open transaction discards it: nothing uncommitted stays.
    engine_.reset();
    // The caches describe the closed register and are filled again after the next opening.
    tables_.reset();
    step_.reset();
}

Engine& Connection::engine() {
    // Opens on first use; open() returns at once when already connected.
    open();
    return *engine_;
}

sqlite3* Connection::sqliteHandle() const {
    // Null for a PostgresEngine or while engine_ is empty.
    const auto* file = dynamic_cast<const SqliteEngine*>(engine_.get());
    return file ? file->handle() : nullptr;
}

void Connection::lockRow(const QString& table, qint64 id) {
    Engine& e = engine();
    // Counted before running, so a failed statement counts too.
    ++statementsRun_;
    try {
        e.lockRow(table, id);
    } catch (...) {
        statementFailed();
        throw;
    }
}

void Connection::hold(const QString& what, qint64 id, bool shared) {
    Engine& e = engine();
    ++statementsRun_;
    try {
        e.hold(what, id, shared);
    } catch (...) {
        statementFailed();
        throw;
    }
}

void Connection::execDirect(const QString& sql) {
    Engine& e = engine();
    ++statementsRun_;
    try {
        e.execDirect(sql);
    } catch (...) {
        statementFailed();
        throw;
    }
}

void Connection::run(EngineStatement& statement, const std::vector<const BoundValue*>& values,
                     bool later) {
    try {
        if (later) {
            statement.runLater(values);
        } else {
            statement.run(values);
        }
    } catch (...) {
        statementFailed();
        throw;
    }
}

void Connection::statementFailed() {
    if (engine_) {
        engine_->statementFailed();
    }
}

bool Connection::hasTable(const QString& name) {
    if (!tables_) {
        ++statementsRun_;
        // Only the name asked about is lowered, so a match needs the engine's list in lower case.
        const QStringList names = engine().tableNames();
        tables_ = QSet<QString>(names.begin(), names.end());
    }
    return tables_->contains(name.toLower());
}

QString Connection::userName() {
    // A server's login comes first; when it is empty, USER is tried, then USERNAME, with the
    // machine's host name after "@".
    const QString login = engine().userName();
    if (!login.isEmpty()) {
        return login;
    }
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = qEnvironmentVariable("USERNAME");
    }
    return user + QLatin1Char('@') + QSysInfo::machineHostName();
}

int Connection::schemaVersion() {
    ++statementsRun_;
    // A fresh answer is what schemaStep keeps until the schema changes.
    step_ = engine().schemaVersion();
    return *step_;
}

int Connection::schemaStep() {
    if (!step_) {
        // schemaVersion() fills step_ itself; the assignment stores the same value.
        step_ = schemaVersion();
    }
    return *step_;
}

void Connection::setSchemaVersion(int version) {
    ++statementsRun_;
    // The cache is dropped before writing, so a failed write leaves no stale step behind.
    step_.reset();
    engine().setSchemaVersion(version);
}

QString Connection::integrityCheck() {
    ++statementsRun_;
    return engine().integrityCheck();
}

// Asks the engine rather than readOnly_, so a register the system refuses to write is read-only
// even when opened for writing.
bool Connection::readOnly() {
    return engine().readOnly();
}

void Connection::countStatement() {
    ++statementsRun_;
}

void Connection::attach(Query* query) {
    // Attached queries are unprepared by close(); a query attached twice is listed twice.
    queries_.push_back(query);
}

void Connection::detach(Query* query) {
    // Removes every entry for the query; a query never attached changes nothing.
    queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}
