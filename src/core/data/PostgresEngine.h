#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "core/data/BulkCopy.h"
#include "core/data/Engine.h"
#include "core/data/PgPipeline.h"
#include "core/data/PostgresSession.h"
#include "core/data/PostgresTransactions.h"

#include <postgres_ext.h>

class PgResult;

// The register on a PostgreSQL server, through libpq. The program's
// statements are written once, in the file's dialect; each is given to the
// server in its own (PostgresDialect), once per statement. Rows are read
// through cursors a few thousand at a time, so a large list never sits
// whole in the client and other statements may run while one is read.
class PostgresEngine final : public Engine,
                             public BulkCopy,
                             private PostgresSession,
                             private PostgresTransactions::Link {
public:
    // address: a "postgresql://" URI or a libpq "key=value" string. The
    // prompt is asked for a password when the server wants one that libpq's
    // own files do not give. An address of several hosts (a primary and its
    // standbys) is served by whichever takes writes; serverChanged is told
    // when a lost connection is made again to another one.
    PostgresEngine(const QString& address, bool readOnly,
                   const std::function<std::optional<QString>(const QString&)>& passwordPrompt,
                   std::function<void()> serverChanged = {});
    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine&) = delete;
    PostgresEngine& operator=(const PostgresEngine&) = delete;

    std::unique_ptr<EngineStatement> prepare(const QString& sql) override;
    void execDirect(const QString& sql) override;
    bool inTransaction() override;
    void rollbackAndBegin() noexcept override;
    QStringList tableNames() override;
    void lockRow(const QString& table, qint64 id) override;
    void hold(const QString& what, qint64 id, bool shared) override;
    std::vector<bool> mayDo(const std::vector<Right>& rights) override;
    bool readOnly() override;
    QString whyNoAccess() override;
    QString userName() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QString integrityCheck() override;
    void withoutIndexes(const QString& table, const std::function<void()>& load) override;
    void setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working) override;
    void setBusyHandler(bool (*handler)(void*, int), void* context) override;
    void statementFailed() override;
    void beginSnapshot() override;
    void endSnapshot() noexcept override;

    // The address as it may be shown or written to a log: any password
    // taken out.
    static QString withoutPassword(const QString& address);
    // Whether the address holds a password (or a client key's).
    static bool hasPassword(const QString& address);

    BulkCopy* bulkCopy() override { return this; }
    // COPY FROM STDIN and COPY (select) TO STDOUT.
    void copyIn(
        const QString& table, const QStringList& columns,
        const std::function<void(const std::function<void(QByteArrayView)>&)>& write) override;
    void copyOut(const QString& select, const std::function<void(QByteArrayView)>& row) override;

    // Runs a command that returns no rows; its failure is thrown.
    void runCommand(const char* sql) override;
    // The server as the user reads it, without a password.
    QString server() const { return server_; }

private:
    // The session a statement runs on (PostgresSession).
    PGconn* handle() const override { return conn_; }
    int generation() const override { return generation_; }
    void checkStop() const override;
    // A connection the server or the network dropped is opened again before
    // the next command (its transaction, prepared statements and cursors
    // are gone with it: the server rolled the transaction back).
    void reconnectIfLost() override;
    void beginForWrite() override;
    void beginWithNext() override;
    bool mayRunReadAgain() const override;
    bool cursorOpening(const QByteArray& name) override;
    bool cursorClosing(const QByteArray& name) override;
    QByteArray newName(const char* prefix) override;
    PgResult runWithPending(const QByteArray& sql, const std::vector<Oid>& types,
                            const std::vector<const char*>& values, bool kept) override;
    void sendPending() override;
    void putOffWrite(const QByteArray& sql, const std::vector<Oid>& types,
                     const std::vector<const char*>& values) override;
    // A statement put off until the next one, which takes it along in its
    // own round trip: a lock or savepoint of the transaction (nothing to
    // answer), or a write whose count nobody waits for.
    struct Pending {
        QByteArray sql;
        std::vector<Oid> types;
        std::vector<QByteArray> values;
        std::vector<bool> nulls;
        bool write = false;
        // A statement without parameters.
        static Pending of(QByteArray sql) {
            Pending p;
            p.sql = std::move(sql);
            return p;
        }
    };
    void putOff(const QString& sql);
    // What was put off, taken: BEGIN first when the server's transaction
    // begins with it.
    std::vector<Pending> takePending(bool& begins);
    // Sends statements put off and then `last` (none: nothing more) in one
    // round trip; each one's result. A session the server had ended while
    // idle begins again on a new connection when they begin the transaction.
    std::vector<PgResult> sendWith(std::vector<Pending> before, const PgPipeline::Step* last);
    static bool hasWrites(const std::vector<Pending>& statements);
    // After a message that was to begin the transaction found the session
    // gone: a new one is made and the message is to be sent again (once).
    bool beganOnLostSession(bool begins);
    static bool failed(const PgResult& r);
    // The first failed result, else the last one.
    static PgResult firstFailure(std::vector<PgResult>& results);
    // The statements as pipeline steps; pointers keeps their parameters'.
    static std::vector<PgPipeline::Step> stepsOf(const std::vector<Pending>& statements,
                                                 std::vector<std::vector<const char*>>& pointers);
    [[noreturn]] void fail(const QByteArray& sqlState, const QString& message) const override;
    [[noreturn]] void failWith(PgResult r) const override;

    void setUpSession();
    // The host and port the session is on.
    QString connectedTo() const;

    PGconn* conn_ = nullptr;
    bool readOnly_ = false;
    int generation_ = 0;  // connections made; a statement prepared on an older one is gone
    // When the server's transactions begin and end (PostgresTransactions).
    PostgresTransactions transactions_{*this};
    std::map<QByteArray, QByteArray> kept_;  // a few-row read's text and types → its name
    // Statements put off (putOff, putOffWrite), BEGIN first when the
    // server's transaction begins with them; how many of them are writes.
    std::vector<Pending> pending_;
    int pendingWrites_ = 0;
    QString server_;
    QString connectedTo_;
    std::function<void()> serverChanged_;
    int names_ = 0;
    const std::atomic<bool>* stop_ = nullptr;
    std::atomic<bool>* working_ = nullptr;
};
