#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A parameter's value as bound: its kind decides how the engine passes it.
struct BoundValue {
    enum class Kind { Null, Int, Double, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;  // UTF-8
};

// A read value's storage class.
enum class ColumnType { Null, Integer, Real, Text };

// A statement of one engine: prepared once, run many times with its
// parameters by position, its rows read one at a time.
class EngineStatement {
public:
    virtual ~EngineStatement() = default;

    // The parameters' names in the order they are passed, lower-case,
    // without the colon; a name used twice in the text is one parameter.
    virtual const QStringList& parameters() const = 0;
    // Runs the statement and stands on its first row, if any.
    virtual void run(const std::vector<const BoundValue*>& values) = 0;
    // A write whose count nobody waits for: an engine may send it with the
    // next statement that needs an answer. A failure is that statement's.
    virtual void runLater(const std::vector<const BoundValue*>& values) { run(values); }
    virtual bool atRow() const = 0;
    virtual void next() = 0;
    // Ends a run before its last row; the statement can run again.
    virtual void reset() = 0;
    // Rows the last run changed.
    virtual int changes() const = 0;
    // A query known to give a few rows (a lookup by key): an engine may read
    // them whole in one go and keep the statement's plan for its next runs.
    virtual void setFewRows() {}
    // A query whose rows are wanted whole at once (a page of a list): an
    // engine may send them in one answer, without a cursor or a kept plan.
    virtual void setWholeResult() {}

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Of the current row.
    virtual ColumnType type(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // Valid until the next row.
    virtual QByteArrayView text(int column) const = 0;
};

class BulkCopy;

// Where a register is kept: the SQLite file beside the program or a
// PostgreSQL server. Everything an engine does its own way is here; the
// rest of the program sees Connection and Query only.
class Engine {
public:
    virtual ~Engine() = default;

    virtual std::unique_ptr<EngineStatement> prepare(const QString& sql) = 0;
    // Statements without parameters or rows, one or more.
    virtual void execDirect(const QString& sql) = 0;
    virtual bool inTransaction() = 0;
    // After a failed COMMIT or statement: what was written since the last
    // commit is gone, and a new transaction is open.
    virtual void rollbackAndBegin() noexcept = 0;
    // The register's tables, in lower case: one question for all of them.
    virtual QStringList tableNames() = 0;
    // Holds row `id` of `table` for this connection's transaction: another
    // connection that asks for the same row waits until it commits. Only
    // the program's own table names.
    virtual void lockRow(const QString& table, qint64 id) = 0;
    // Holds `what` (one of the program's own names: a record kind, with the
    // record's id, or a register-wide hold with id 0) for this connection's
    // transaction: another connection asking for it waits until this one
    // commits or rolls back; shared holds wait only for an exclusive one.
    // Unlike a row lock it needs no right to change the record, so a
    // counter's command and the office's run wait for each other alike.
    virtual void hold(const QString& what, qint64 id, bool shared) = 0;
    // Whether this user may do each privilege ("INSERT", "UPDATE",
    // "DELETE") on its table, asked at once; a file allows whatever it is
    // not read-only for.
    struct Right {
        QString table;
        const char* privilege;
    };
    virtual std::vector<bool> mayDo(const std::vector<Right>& rights) = 0;
    // The register can be read but not changed.
    virtual bool readOnly() = 0;
    // Why this user may not read the register at all (its tables are there,
    // but no right to them was granted); empty when it may.
    virtual QString whyNoAccess() { return {}; }
    // The name the register knows this user by (a server's login); empty
    // for a file, which has no users.
    virtual QString userName() { return {}; }
    // The step of the program's own schema changes the register has
    // reached (Migracije), and setting it inside the step's savepoint.
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    // "ok", or what the engine's own check found.
    virtual QString integrityCheck() = 0;
    // A flag another thread may set: statements then stop as soon as they
    // can, failing. Null: none. `working`, when given, is set once the
    // engine is reading the register for a statement.
    virtual void setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working) = 0;
    // Asked when another connection holds a lock this one waits for.
    virtual void setBusyHandler(bool (*handler)(void*, int), void* context) = 0;
    // Runs `load`, which fills `table` in bulk, with the table's secondary
    // indexes built once afterwards rather than row by row; inside the
    // current transaction, so a failure leaves the indexes as they were.
    virtual void withoutIndexes(const QString& table, const std::function<void()>& load) = 0;
    // A statement failed. An engine whose transaction cannot go on after a
    // failure (PostgreSQL) rolls back to a clean one unless a savepoint is
    // there to repair it; the command is told it failed either way.
    virtual void statementFailed() {}
    // A read of several statements that must see one moment of the register
    // (ReadSnapshot); nested scopes share the outermost. The file's open
    // transaction is one already.
    virtual void beginSnapshot() {}
    // Never throws.
    virtual void endSnapshot() noexcept {}
    // The engine's channel for whole tables; none on the file.
    virtual BulkCopy* bulkCopy() { return nullptr; }
    // Savepoints taken by Savepoint, so an engine that aborts a transaction
    // at a failed statement knows whether a savepoint will repair it.
    void savepointOpened() { ++savepoints_; }
    void savepointClosed() { --savepoints_; }

protected:
    int savepoints_ = 0;
};
