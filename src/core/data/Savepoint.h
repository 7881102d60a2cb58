#pragma once

#include <QString>

class Connection;

// Undoes a multi-statement run inside the open transaction when it fails:
// unless release() is reached, the destructor rolls back to the savepoint.
// The open transaction itself stays open either way.
class Savepoint {
public:
    explicit Savepoint(Connection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();

private:
    Connection& connection_;
    QString name_;
    bool done_ = false;
};
