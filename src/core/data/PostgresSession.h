#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include <postgres_ext.h>

struct pg_conn;
using PGconn = pg_conn;
class PgResult;

// What a statement may ask of the session it runs on: the connection and
// how many have been made (a statement prepared on an older one is gone),
// the session's transaction policy around a read's cursor and a write, and
// the failures told the session's way. The engine is the session; the
// statement sees no more of it than this.
class PostgresSession {
public:
    virtual PGconn* handle() const = 0;
    virtual int generation() const = 0;
    // Throws when the work was asked to stop.
    virtual void checkStop() const = 0;
    // A connection the server or the network dropped is opened again.
    virtual void reconnectIfLost() = 0;
    // A write's statement: the server's transaction begins if it has not.
    virtual void beginForWrite() = 0;
    // The same for a write sent with runWithPending: BEGIN goes with it.
    virtual void beginWithNext() = 0;
    // A read failed: whether it may run once more on a new connection.
    virtual bool mayRunReadAgain() const = 0;
    // Whether the cursor's statement must begin a read's own transaction.
    virtual bool cursorOpening(const QByteArray& name) = 0;
    // Whether closing the cursor ends a read's own transaction (the caller
    // sends COMMIT with its CLOSE).
    virtual bool cursorClosing(const QByteArray& name) = 0;
    // A name for a prepared statement or cursor, new on every call.
    virtual QByteArray newName(const char* prefix) = 0;
    // Runs a statement on a plan kept for the connection (prepared at its
    // first use) or, kept == false, once on the unnamed one: whatever the
    // session has put off (a transaction's BEGIN and locks) goes in the same
    // round trip. Its failure, or an earlier one's, is thrown.
    virtual PgResult runWithPending(const QByteArray& sql, const std::vector<Oid>& types,
                                    const std::vector<const char*>& values, bool kept) = 0;
    // Sends what the session has put off, before a statement that cannot
    // take it along.
    virtual void sendPending() = 0;
    // A write whose count nobody waits for (a row of an import): it goes
    // with the next statement that needs an answer, a few hundred at most
    // in one round trip. BEGIN goes with it when the transaction has not.
    virtual void putOffWrite(const QByteArray& sql, const std::vector<Oid>& types,
                             const std::vector<const char*>& values) = 0;
    // Throws the failure of a statement by its SQLSTATE and the server's
    // message, as a lost connection when the connection is gone.
    [[noreturn]] virtual void fail(const QByteArray& sqlState, const QString& message) const = 0;
    // The same for a failed result.
    [[noreturn]] virtual void failWith(PgResult r) const = 0;

protected:
    ~PostgresSession() = default;
};
