/*
 * Declares the SQLite implementation of Engine. Statements from prepare keep a reference to the
 * engine and use handle() and fail() to step and to report errors, so the engine must outlive
 * them. SQLite's callbacks are given the engine itself and busy_ as context, so an engine cannot
 * be copied.
 */
#pragma once

#include <utility>

#include "core/data/Engine.h"

struct sqlite3;

// The register in a SQLite file. Opens the file read-write (or read-only),
// never creating it.
class SqliteEngine final : public Engine {
public:
    SqliteEngine(const QString& path, bool readOnly);
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine&) = delete;
    SqliteEngine& operator=(const SqliteEngine&) = delete;

    std::unique_ptr<EngineStatement> prepare(const QString& sql) override;
    void execDirect(const QString& sql) override;
    bool inTransaction() override;
    void rollbackAndBegin() noexcept override;
    QStringList tableNames() override;
    void lockRow(const QString& table, qint64 id) override;
    void hold(const QString& what, qint64 id, bool shared) override;
    std::vector<bool> mayDo(const std::vector<Right>& rights) override;
    bool readOnly() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QString integrityCheck() override;
    void withoutIndexes(const QString& table, const std::function<void()>& load) override;
    void setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working) override;
    void setBusyHandler(bool (*handler)(void*, int), void* context) override;

    sqlite3* handle() const { return db_; }
    // Throws the connection's current failure.
    [[noreturn]] void fail(int code) const;

private:
    sqlite3* db_ = nullptr;
    // The progress handler reads this flag, and a true value makes SQLite interrupt the running
    // statement.
    const std::atomic<bool>* stop_ = nullptr;
    std::atomic<bool>* working_ = nullptr;
    // SQLite keeps the address of this pair and passes it to the busy callback, so it has to stay
    // in the engine.
    std::pair<bool (*)(void*, int), void*> busy_{nullptr, nullptr};
};
