#pragma once

#include <QByteArray>
#include <set>

struct pg_conn;
using PGconn = pg_conn;

// A session's transactions on a shared server last no longer than the work
// in them: the program's BEGIN is only noted; the server's transaction
// starts at the first write (or lock, savepoint, SET) and ends at the
// program's COMMIT. A read outside a write gets a transaction of its own
// for its cursor, ended as soon as its last cursor closes, so no session
// waits "idle in transaction" while its user thinks. A snapshot scope
// (ReadSnapshot) reads in one REPEATABLE READ transaction of its own.
class PostgresTransactions {
public:
    // What the policy needs of the session's connection.
    class Link {
    public:
        virtual PGconn* handle() const = 0;
        // Runs a command that returns no rows; its failure is thrown.
        virtual void runCommand(const char* sql) = 0;
        // A connection the server or the network dropped is opened again
        // (and the policy told with connectionReset).
        virtual void reconnectIfLost() = 0;
        // Throws when the work was asked to stop.
        virtual void checkStop() const = 0;

    protected:
        ~Link() = default;
    };

    explicit PostgresTransactions(Link& link) : link_(link) {}

    // The program's BEGIN, noted only.
    void begin() { wanted_ = true; }
    // The program's COMMIT or ROLLBACK: whether the server has a
    // transaction for it to end.
    bool end();
    // The program's transaction, noted or on the server.
    bool inTransaction() const;
    bool serverInTransaction() const;

    // A write's statement: the server's transaction begins if it has not.
    void beginForWrite();
    // A write's statement sent alone in one message (a lock, a SET, DDL):
    // whether the server's transaction is to begin with it, BEGIN going in
    // front of it in the same message instead of a round trip of its own.
    bool beginWithStatement();
    // A COMMIT whose answer was lost: the write is not told again.
    void forgetWrite() { writing_ = false; }
    // Whether the cursor's statement must begin a read's own transaction.
    bool cursorOpening(const QByteArray& name);
    // Whether closing the cursor ends a read's own transaction.
    bool cursorClosing(const QByteArray& name);
    // A read failed: whether its connection is gone while nothing of a
    // write or a snapshot was on it, so that running it again on a new
    // connection gives what it would have given.
    bool mayRunReadAgain() const;

    // The server's transaction rolled back and the program's noted as begun
    // again.
    void rollbackAndBegin() noexcept;
    void beginSnapshot();
    void endSnapshot() noexcept;
    // A statement failed. Whether the command's writes since the last commit
    // are to be dropped (rollbackAndBegin): the server refuses every further
    // statement of its transaction, and without a savepoint to go back to
    // nothing of it may ride in with the next commit.
    bool statementFailed(bool inSavepoint);
    // The connection was made again: what was on the old one is gone.
    // Whether a write was lost with it.
    bool connectionReset();

private:
    bool connected() const;
    // The server's transaction begins with `sql`; an idle session the server
    // has ended (a restart) begins it on a new connection.
    void beginOnServer(const char* sql);

    Link& link_;
    bool wanted_ = false;    // the program's BEGIN, noted only, not yet ended by COMMIT
    bool forRead_ = false;   // the server's transaction is only for reading
    bool writing_ = false;   // the server's transaction holds this session's writes
    int snapshots_ = 0;      // ReadSnapshot scopes open
    bool snapshot_ = false;  // the server's transaction is the outermost scope's
    std::set<QByteArray> cursors_;
};
