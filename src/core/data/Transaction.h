#pragma once

class Connection;

// The connection's single transaction. It is begun when the connection opens
// and again right after every commit, so it is open almost all the time;
// changes are made durable with commitRetaining(). A commit that fails
// (another program holds the file, the disk is full) rolls back what was
// written since the last commit, so the register holds what the user was
// told.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) {}

    bool active() const;
    // COMMIT, then a new BEGIN at once. When COMMIT fails: ROLLBACK, BEGIN,
    // and the failure is thrown.
    void commitRetaining();

    // ROLLBACK, then a new BEGIN: what was written since the last commit is
    // gone and whatever it held is let go. Never throws.
    void rollbackRetaining() noexcept;

private:
    Connection& connection_;
};

// One command's writes. Unless commit() is reached, leaving the scope (a
// refusal thrown, a failure) rolls back what the command wrote and lets go
// of what it held, on either engine: no session is left inside a
// transaction, holding a firm, after a command that failed.
class WorkScope {
public:
    explicit WorkScope(Transaction& transaction) : transaction_(transaction) {}
    ~WorkScope() {
        if (!done_) {
            transaction_.rollbackRetaining();
        }
    }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

    void commit() {
        done_ = true;
        transaction_.commitRetaining();
    }

private:
    Transaction& transaction_;
    bool done_ = false;
};
