#pragma once

#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/Engine.h"

struct sqlite3;
class Query;

// The one connection to the register: the SQLite file beside the program
// or a PostgreSQL server (an address such as "postgresql://host/db" or
// "host=... dbname=..."). It opens on first use, read-write, and never
// creates anything: a missing file or schema is an error, not a new
// register. Opening begins the connection's transaction (see Transaction),
// which then stays open for the whole run.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The file's path or the server's address.
    void setDatabaseName(const QString& address);
    const QString& databaseName() const { return databaseName_; }
    // Whether an address names a server rather than a file.
    static bool isServerAddress(const QString& address);
    bool isServer() const { return isServerAddress(databaseName_); }
    // The address as it may be shown: a server's without any password.
    QString displayName() const;
    static QString withoutPassword(const QString& address);
    // Opens for reading only (before the first use): a connection that can
    // never write, for checks run beside the main one.
    void setReadOnly(bool readOnly);
    // Asked when another connection holds the lock this one waits for, with
    // the number of times asked so far for this wait; true tries again. Set
    // before or after opening. Files only: a server waits by itself.
    void setBusyHandler(std::function<bool(int)> handler);
    // Asked for the password when a server wants one that libpq's own
    // files (.pgpass, the service file) do not give; nullopt: cancelled.
    // The answer is used for this connection only, never kept.
    void setPasswordPrompt(std::function<std::optional<QString>(const QString& server)> prompt);
    // Told when a lost connection to a server of several hosts was made
    // again to another one (its standby, promoted). Set before or after
    // opening.
    void setServerChangedNotice(std::function<void()> notice);
    // A flag another thread may set to stop the running statements;
    // `working` is set once the engine reads the register (Engine).
    void setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working = nullptr);

    bool connected() const { return engine_ != nullptr; }
    void open();
    // Ends the open transaction without committing and releases the
    // register.
    void close();
    // The open engine (opening when needed).
    Engine& engine();
    // The SQLite handle of a file's connection; null for a server or while
    // closed.
    sqlite3* sqliteHandle() const;
    // Whether the register can only be read (the system refuses writes).
    bool readOnly();

    // Runs statements that take no parameters and return no rows.
    void execDirect(const QString& sql);
    // Whether the register has the table; asked once per opening
    // (schemaChanged() asks again after tables were added).
    bool hasTable(const QString& name);
    // Who writes: the server's login, or on a file the system's user and
    // machine ("marko@kasa2").
    QString userName();
    // Engine::lockRow and Engine::hold; a failure is the statement's.
    void lockRow(const QString& table, qint64 id);
    void hold(const QString& what, qint64 id, bool shared = false);
    std::vector<bool> mayDo(const std::vector<Engine::Right>& rights) {
        return engine().mayDo(rights);
    }
    void schemaChanged() {
        tables_.reset();
        step_.reset();
    }
    int schemaVersion();
    // The same, asked once per opening like hasTable: for a command that
    // writes what a schema step added only where the register has it.
    int schemaStep();
    void setSchemaVersion(int version);
    QString integrityCheck();

    // Statements run on this connection so far.
    quint64 statementsRun() const { return statementsRun_; }

private:
    friend class Query;
    friend class Savepoint;
    friend class Transaction;
    void countStatement();
    void attach(Query* query);
    void detach(Query* query);
    // Runs a statement; a failure outside any savepoint leaves a clean
    // transaction behind (statementFailed).
    void run(EngineStatement& statement, const std::vector<const BoundValue*>& values,
             bool later = false);
    void statementFailed();
    static bool busy(void* self, int count);

    QString databaseName_;
    bool readOnly_ = false;
    std::function<bool(int)> busyHandler_;
    std::function<std::optional<QString>(const QString&)> passwordPrompt_;
    std::function<void()> serverChanged_;
    const std::atomic<bool>* stop_ = nullptr;
    std::atomic<bool>* working_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::vector<Query*> queries_;
    // The register's tables, read at the first question.
    std::optional<QSet<QString>> tables_;
    std::optional<int> step_;
    quint64 statementsRun_ = 0;
};
