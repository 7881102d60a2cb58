#pragma once

class Connection;

// The connection's single transaction. It is begun when the connection opens
// and again right after every commit, so it is open almost all the time;
// changes are made durable with commitRetaining() and never rolled back.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) {}

    bool active() const;
    // COMMIT, then a new BEGIN at once.
    void commitRetaining();

private:
    Connection& connection_;
};
