#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

struct sqlite3;
class Query;

// The one connection to the database file. It opens on first use, read-write,
// and never creates the file: a missing file is an error, not a new database.
// Opening begins the connection's transaction (see Transaction), which then
// stays open for the whole run.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setDatabaseName(const QString& path);
    const QString& databaseName() const { return databaseName_; }
    // Opens the file for reading only (before the first use): a connection
    // that can never write, for checks run beside the main one.
    void setReadOnly(bool readOnly);
    // Asked when another connection holds the lock this one waits for, with
    // the number of times asked so far for this wait; true tries again. Set
    // before or after opening.
    void setBusyHandler(std::function<bool(int)> handler);

    bool connected() const { return db_ != nullptr; }
    void open();
    // Ends the open transaction without committing and releases the file.
    void close();

    sqlite3* handle();
    // The handle without opening; null while closed.
    sqlite3* rawHandle() const { return db_; }
    // Whether SQLite could open the file for reading only (the system
    // refuses writes to it).
    bool readOnly();
    // Runs statements that take no parameters and return no rows.
    void execDirect(const QString& sql);
    // Whether the register has the table; asked of the file once per
    // opening (schemaChanged() asks again after tables were added).
    bool hasTable(const QString& name);
    void schemaChanged() { tables_.clear(); }
    // Statements run on this connection so far.
    quint64 statementsRun() const { return statementsRun_; }

    // Throws a DatabaseError with the connection's current message.
    [[noreturn]] void fail(int code);

private:
    friend class Query;
    void countStatement();
    void attach(Query* query);
    void detach(Query* query);

    static int busy(void* self, int count);

    QString databaseName_;
    bool readOnly_ = false;
    std::function<bool(int)> busyHandler_;
    sqlite3* db_ = nullptr;
    std::vector<Query*> queries_;
    std::map<QString, bool> tables_;
    quint64 statementsRun_ = 0;
};
