#include "core/data/SqliteEngine.h"

#include <sqlite3.h>

#include <QFile>

#include "core/common/Natpis.h"
#include "core/data/DatabaseError.h"
#include "core/data/SqliteErrors.h"

namespace {

class SqliteStatement final : public EngineStatement {
public:
    SqliteStatement(SqliteEngine& engine, sqlite3_stmt* stmt) : engine_(engine), stmt_(stmt) {
        const int count = sqlite3_bind_parameter_count(stmt_);
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt_, i);
            QString name = raw ? QString::fromUtf8(raw) : QString();
            if (name.startsWith(QLatin1Char(':'))) {
                name.remove(0, 1);
            }
            parameters_ << name.toLower();
        }
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    const QStringList& parameters() const override { return parameters_; }

    void run(const std::vector<const BoundValue*>& values) override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        for (int i = 0; i < static_cast<int>(values.size()); ++i) {
            const BoundValue& v = *values[static_cast<size_t>(i)];
            int rc = SQLITE_OK;
            switch (v.kind) {
                case BoundValue::Kind::Null:
                    rc = sqlite3_bind_null(stmt_, i + 1);
                    break;
                case BoundValue::Kind::Int:
                    rc = sqlite3_bind_int64(stmt_, i + 1, v.integer);
                    break;
                case BoundValue::Kind::Double:
                    rc = sqlite3_bind_double(stmt_, i + 1, v.real);
                    break;
                case BoundValue::Kind::Text:
                    rc = sqlite3_bind_text(stmt_, i + 1, v.text.constData(),
                                           static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                    break;
            }
            if (rc != SQLITE_OK) {
                engine_.fail(rc);
            }
        }
        step();
        changes_ = sqlite3_changes(engine_.handle());
    }
    bool atRow() const override { return row_; }
    void next() override {
        if (row_) {
            step();
        }
    }
    void reset() override {
        sqlite3_reset(stmt_);
        row_ = false;
    }
    int changes() const override { return changes_; }

    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt_, column));
    }
    ColumnType type(int column) const override {
        switch (sqlite3_column_type(stmt_, column)) {
            case SQLITE_NULL:
                return ColumnType::Null;
            case SQLITE_INTEGER:
                return ColumnType::Integer;
            case SQLITE_FLOAT:
                return ColumnType::Real;
            default:
                return ColumnType::Text;
        }
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const override { return sqlite3_column_double(stmt_, column); }
    QByteArrayView text(int column) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
    }

private:
    void step() {
        const int rc = sqlite3_step(stmt_);
        row_ = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // The message must be read before the reset replaces it.
            try {
                engine_.fail(rc);
            } catch (...) {
                sqlite3_reset(stmt_);
                throw;
            }
        }
        if (!row_) {
            changes_ = sqlite3_changes(engine_.handle());
        }
    }

    SqliteEngine& engine_;
    sqlite3_stmt* stmt_;
    QStringList parameters_;
    bool row_ = false;
    int changes_ = 0;
};

}  // namespace

SqliteEngine::SqliteEngine(const QString& path, bool readOnly) {
    // A connection is used by one thread at a time (the background check
    // has its own), so SQLite need not lock it at every call of a row's
    // column.
    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(
        name.constData(), &db_,
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteErrors::fromCode(rc,
                                     message + QStringLiteral(" (") + path + QStringLiteral(")"));
    }
    sqlite3_extended_result_codes(db_, 1);
    // The lists and exports of a large register read it in due-date order
    // through an index, a page here and a page there: up to 64 MiB of pages
    // kept in memory (SQLite's own default is 2 MiB) spare going back to the
    // file for each. Taken only as used. Setting it reads the schema, so a
    // locked or damaged file refuses it: that is told by the first real
    // statement, and the size is only a matter of speed.
    sqlite3_exec(db_, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
}

SqliteEngine::~SqliteEngine() {
    // Closing with an open transaction discards it: nothing uncommitted stays.
    sqlite3_close_v2(db_);
}

std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
    if (!stmt) {
        throw DatabaseError(ui("Prazan SQL upit."), DatabaseError::Kind::Misuse);
    }
    return std::make_unique<SqliteStatement>(*this, stmt);
}

void SqliteEngine::execDirect(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text =
            message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw SqliteErrors::fromCode(rc, text);
    }
}

bool SqliteEngine::inTransaction() {
    return sqlite3_get_autocommit(db_) == 0;
}

void SqliteEngine::rollbackAndBegin() noexcept {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
}

QStringList SqliteEngine::tableNames() {
    auto st = prepare(QStringLiteral("select lower(name) from sqlite_master where type='table'"));
    QStringList out;
    for (st->run({}); st->atRow(); st->next()) {
        out << QString::fromUtf8(st->text(0));
    }
    return out;
}

void SqliteEngine::lockRow(const QString& table, qint64 id) {
    // A file has one writer at a time: writing the row (to itself) takes
    // the file's write lock now, before the caller reads what it will change.
    auto st = prepare(QStringLiteral("update %1 set id=id where id=:id").arg(table));
    BoundValue v{BoundValue::Kind::Int, id, 0, {}};
    st->run({&v});
}

void SqliteEngine::hold(const QString&, qint64, bool) {
    // A file has one writer at a time: its write lock, taken now, is every
    // hold at once.
    lockRow(QStringLiteral("firme"), -1);
}

std::vector<bool> SqliteEngine::mayDo(const std::vector<Right>& rights) {
    return std::vector<bool>(rights.size(), !readOnly());
}

void SqliteEngine::withoutIndexes(const QString& table, const std::function<void()>& load) {
    std::vector<std::pair<QString, QString>> indexes;  // name, definition
    {
        auto st =
            prepare(QStringLiteral("select name,sql from sqlite_master where type='index' "
                                   "and tbl_name=:t and sql is not null"));
        BoundValue v{BoundValue::Kind::Text, 0, 0, table.toUtf8()};
        for (st->run({&v}); st->atRow(); st->next()) {
            indexes.emplace_back(QString::fromUtf8(st->text(0)), QString::fromUtf8(st->text(1)));
        }
    }
    for (const auto& [name, sql] : indexes) {
        execDirect(QStringLiteral("drop index \"%1\"").arg(name));
    }
    load();
    for (const auto& [name, sql] : indexes) {
        execDirect(sql);
    }
}

bool SqliteEngine::readOnly() {
    return sqlite3_db_readonly(db_, "main") == 1;
}

int SqliteEngine::schemaVersion() {
    auto st = prepare(QStringLiteral("PRAGMA user_version"));
    st->run({});
    return static_cast<int>(st->integer(0));
}

void SqliteEngine::setSchemaVersion(int version) {
    execDirect(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QString SqliteEngine::integrityCheck() {
    auto st = prepare(QStringLiteral("PRAGMA integrity_check"));
    st->run({});
    return st->atRow() ? QString::fromUtf8(st->text(0)) : QString();
}

void SqliteEngine::setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working) {
    stop_ = flag;
    working_ = working;
    // Asked at every thousandth step of any statement: a stop that comes
    // before a statement starts or between two of them is kept, not lost as
    // sqlite3_interrupt() would lose it with no statement running.
    const auto asked = [](void* self) {
        auto* engine = static_cast<SqliteEngine*>(self);
        if (engine->working_) {
            engine->working_->store(true);
        }
        return engine->stop_->load() ? 1 : 0;
    };
    sqlite3_progress_handler(db_, flag ? 1000 : 0, flag ? +asked : nullptr, this);
}

void SqliteEngine::setBusyHandler(bool (*handler)(void*, int), void* context) {
    if (!handler) {
        sqlite3_busy_handler(db_, nullptr, nullptr);
        return;
    }
    struct Trampoline {
        static int call(void* c, int count) {
            auto* self = static_cast<std::pair<bool (*)(void*, int), void*>*>(c);
            return self->first(self->second, count) ? 1 : 0;
        }
    };
    busy_ = {handler, context};
    sqlite3_busy_handler(db_, &Trampoline::call, &busy_);
}

void SqliteEngine::fail(int code) const {
    const QString text =
        db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    throw SqliteErrors::fromCode(code, text);
}
