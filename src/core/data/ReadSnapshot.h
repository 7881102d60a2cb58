#pragma once

class Connection;

// A read made of several statements that must agree with each other (a
// count and its rows, a report's master and details, the dashboard's
// figures) sees the register as at one moment. The file's open transaction
// already gives one; on a server each statement would otherwise see what
// was committed when it started, so a short read-only transaction at
// repeatable read holds the moment until the scope ends. Reads only: a
// write inside it is refused by the server.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Connection& connection_;
};
