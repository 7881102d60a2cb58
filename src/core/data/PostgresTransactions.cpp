#include "core/data/PostgresTransactions.h"

#include <libpq-fe.h>

#include "core/data/DatabaseError.h"
#include "core/data/PgResult.h"

bool PostgresTransactions::connected() const {
    return PQstatus(link_.handle()) == CONNECTION_OK;
}

bool PostgresTransactions::serverInTransaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(link_.handle());
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool PostgresTransactions::inTransaction() const {
    return wanted_ || serverInTransaction();
}

bool PostgresTransactions::end() {
    wanted_ = false;
    forRead_ = false;
    snapshot_ = false;
    writing_ = false;
    return serverInTransaction();
}

void PostgresTransactions::beginOnServer(const char* sql) {
    try {
        link_.runCommand(sql);
    } catch (const DatabaseError&) {
        // Nothing of the command was sent yet: when its connection is gone
        // (the server restarted), it begins on a new one.
        if (connected() || writing_) {
            throw;
        }
        link_.reconnectIfLost();
        link_.runCommand(sql);
    }
}

void PostgresTransactions::beginForWrite() {
    if (!serverInTransaction()) {
        beginOnServer("BEGIN");
    }
    forRead_ = false;
    writing_ = true;
}

bool PostgresTransactions::beginWithStatement() {
    const bool begins = !serverInTransaction();
    forRead_ = false;
    writing_ = true;
    return begins;
}

bool PostgresTransactions::cursorOpening(const QByteArray& name) {
    const bool begin = !serverInTransaction();
    if (begin) {
        forRead_ = true;
    }
    cursors_.insert(name);
    return begin;
}

bool PostgresTransactions::cursorClosing(const QByteArray& name) {
    const bool end = cursors_.erase(name) > 0 && cursors_.empty() && forRead_ &&
                     PQtransactionStatus(link_.handle()) == PQTRANS_INTRANS;
    if (end) {
        forRead_ = false;
    }
    return end;
}

bool PostgresTransactions::mayRunReadAgain() const {
    return !connected() && !writing_ && !snapshot_;
}

void PostgresTransactions::rollbackAndBegin() noexcept {
    if (serverInTransaction()) {
        // It cannot fail but with the connection, which takes the
        // transaction with it.
        const PgResult rolledBack(PQexec(link_.handle(), "ROLLBACK"));
    }
    writing_ = false;
    cursors_.clear();
    forRead_ = false;
    snapshot_ = false;
    wanted_ = true;
}

void PostgresTransactions::beginSnapshot() {
    if (snapshots_++ > 0) {
        return;
    }
    try {
        link_.checkStop();
        link_.reconnectIfLost();
        // Inside a write (or a read's own transaction) the reads already
        // share that transaction.
        if (!serverInTransaction()) {
            beginOnServer("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
            snapshot_ = true;
            forRead_ = false;
        }
    } catch (...) {
        --snapshots_;
        throw;
    }
}

void PostgresTransactions::endSnapshot() noexcept {
    if (--snapshots_ > 0 || !snapshot_) {
        return;
    }
    snapshot_ = false;
    if (serverInTransaction()) {
        // Nothing was written: ending it any way lets go of the moment.
        const PgResult rolledBack(PQexec(link_.handle(), "ROLLBACK"));
    }
}

bool PostgresTransactions::statementFailed(bool inSavepoint) {
    // A connection lost under this statement: the command is told now that
    // it failed, so the write it held is not reported again.
    if (!connected()) {
        writing_ = false;
    }
    return !inSavepoint && PQtransactionStatus(link_.handle()) == PQTRANS_INERROR;
}

bool PostgresTransactions::connectionReset() {
    const bool lostWrite = writing_;
    writing_ = false;
    cursors_.clear();
    forRead_ = false;
    snapshot_ = false;
    return lostWrite;
}
