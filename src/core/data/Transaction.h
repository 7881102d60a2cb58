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

private:
    Connection& connection_;
};
