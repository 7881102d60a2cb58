#include "core/data/PostgresEngine.h"
#include "core/data/PostgresDialect.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>

#include "core/common/Natpis.h"
#include "core/common/ProcessSecrets.h"
#include "core/data/DatabaseError.h"
#include "core/data/PgResult.h"
#include "core/data/PostgresErrors.h"

namespace {

// The server's type numbers (pg_type.oid) the program reads.
constexpr Oid boolOid = 16;
constexpr Oid int8Oid = 20;
constexpr Oid int2Oid = 21;
constexpr Oid int4Oid = 23;
constexpr Oid oidOid = 26;
constexpr Oid float4Oid = 700;
constexpr Oid float8Oid = 701;
constexpr Oid numericOid = 1700;

// Rows fetched from a cursor at a time.
constexpr int fetchSize = 4000;

}  // namespace

// One statement on the server: a query read through a cursor, or another
// statement prepared once and run with its parameters.
class PostgresStatement final : public EngineStatement {
public:
    PostgresStatement(PostgresEngine& engine, PostgresDialect::Translation t)
        : engine_(engine), sql_(std::move(t.sql)), parameters_(std::move(t.parameters)) {
        static const QRegularExpression query(QStringLiteral("^\\s*(select|with|values|table)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        rows_ = query.match(QString::fromUtf8(sql_)).hasMatch();
    }
    ~PostgresStatement() override {
        reset();
        if (!prepared_.isEmpty() && generation_ == engine_.generation_) {
            // A destructor cannot tell a failure: one here is the connection's
            // (a statement left prepared goes with it), found by the next
            // command.
            const PgResult done(PQexec(engine_.handle(), "DEALLOCATE " + prepared_));
        }
    }
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    const QStringList& parameters() const override { return parameters_; }

    void run(const std::vector<const BoundValue*>& values) override {
        // A read that finds its connection gone (the server restarted, the
        // network dropped it) is simply run again on a new one, once, unless
        // it was part of a write's or a snapshot's transaction.
        for (int attempt = 0;; ++attempt) {
            try {
                runOnce(values);
                return;
            } catch (const DatabaseError&) {
                if (!rows_ || attempt > 0 || !engine_.mayRunReadAgain()) {
                    throw;
                }
            }
        }
    }

    void runOnce(const std::vector<const BoundValue*>& values) {
        engine_.checkStop();
        engine_.reconnectIfLost();
        if (!rows_) {
            // Before the statement's own names are looked at: beginning may
            // find the connection gone and open a new one.
            engine_.beginForWrite();
        }
        if (generation_ != engine_.generation_) {
            // Made on a connection that is gone, with the server's side of it.
            prepared_.clear();
            cursor_.clear();
            generation_ = engine_.generation_;
        }
        reset();
        std::vector<Oid> types;
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
        types.reserve(values.size());
        texts.reserve(values.size());
        for (const BoundValue* v : values) {
            switch (v->kind) {
                case BoundValue::Kind::Null:
                    types.push_back(0);
                    texts.emplace_back();
                    break;
                case BoundValue::Kind::Int:
                    types.push_back(int8Oid);
                    texts.push_back(QByteArray::number(v->integer));
                    break;
                case BoundValue::Kind::Double: {
                    types.push_back(float8Oid);
                    char buffer[32];
                    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v->real).ptr;
                    texts.emplace_back(buffer, static_cast<qsizetype>(end - buffer));
                    break;
                }
                case BoundValue::Kind::Text:
                    types.push_back(0);
                    texts.push_back(v->text.isNull() ? QByteArray("") : v->text);
                    break;
            }
        }
        for (size_t i = 0; i < values.size(); ++i) {
            pointers.push_back(values[i]->kind == BoundValue::Kind::Null ? nullptr
                                                                         : texts[i].constData());
        }
        const int n = static_cast<int>(values.size());
        if (rows_ && fewRows_) {
            const QByteArray name = engine_.keptStatement(sql_, types);
            result_ = check(PgResult(PQexecPrepared(engine_.handle(), name.constData(), n,
                                                    pointers.data(), nullptr, nullptr, 0)),
                            PGRES_TUPLES_OK);
            count_ = PQntuples(result_.get());
            row_ = 0;
            more_ = false;
            return;
        }
        if (rows_) {
            cursor_ = engine_.newName("c");
            const bool begin = engine_.cursorOpening(cursor_);
            const QByteArray declare =
                "DECLARE " + cursor_ + " NO SCROLL CURSOR WITH HOLD FOR " + sql_;
            open(begin, declare, types, pointers);
            return;
        }
        if (prepared_.isEmpty() || types != preparedTypes_) {
            if (!prepared_.isEmpty()) {
                check(PgResult(PQexec(engine_.handle(), "DEALLOCATE " + prepared_)),
                      PGRES_COMMAND_OK);
            }
            prepared_ = engine_.newName("s");
            PgResult r(PQprepare(engine_.handle(), prepared_.constData(), sql_.constData(), n,
                                 types.data()));
            if (r.status() != PGRES_COMMAND_OK) {
                prepared_.clear();
            }
            check(std::move(r), PGRES_COMMAND_OK);
            preparedTypes_ = types;
        }
        PgResult r(PQexecPrepared(engine_.handle(), prepared_.constData(), n, pointers.data(),
                                  nullptr, nullptr, 0));
        if (r.status() == PGRES_TUPLES_OK) {
            result_ = std::move(r);
            count_ = PQntuples(result_.get());
            row_ = 0;
        } else {
            r = check(std::move(r), PGRES_COMMAND_OK);
            const char* tuples = PQcmdTuples(r.get());
            changes_ = tuples && *tuples ? std::atoi(tuples) : 0;
        }
    }

    bool atRow() const override { return result_ && row_ < count_; }

    void next() override {
        if (!atRow()) {
            return;
        }
        if (++row_ >= count_ && !cursor_.isEmpty() && more_) {
            fetch();
        }
    }

    void reset() override {
        closeCursor();
        result_.reset();
        row_ = count_ = 0;
        more_ = false;
    }

    int changes() const override { return changes_; }
    void setFewRows() override { fewRows_ = true; }

    int columnCount() const override { return result_ ? PQnfields(result_.get()) : 0; }
    QString columnName(int column) const override {
        return result_ ? QString::fromUtf8(PQfname(result_.get(), column)) : QString();
    }
    ColumnType type(int column) const override {
        if (PQgetisnull(result_.get(), row_, column)) {
            return ColumnType::Null;
        }
        switch (PQftype(result_.get(), column)) {
            case boolOid:
            case int8Oid:
            case int2Oid:
            case int4Oid:
            case oidOid:
                return ColumnType::Integer;
            case float4Oid:
            case float8Oid:
            case numericOid:
                return ColumnType::Real;
            default:
                return ColumnType::Text;
        }
    }
    qint64 integer(int column) const override {
        const char* p = PQgetvalue(result_.get(), row_, column);
        const int n = PQgetlength(result_.get(), row_, column);
        if (PQftype(result_.get(), column) == boolOid) {
            return n > 0 && p[0] == 't' ? 1 : 0;
        }
        qint64 v = 0;
        const auto [end, ec] = std::from_chars(p, p + n, v);
        if (ec == std::errc() && end == p + n) {
            return v;
        }
        // A real read as an integer is cut to its whole part, as SQLite
        // does.
        const double d = real(column);
        return std::isfinite(d) ? static_cast<qint64>(d) : 0;
    }
    double real(int column) const override {
        const char* p = PQgetvalue(result_.get(), row_, column);
        const int n = PQgetlength(result_.get(), row_, column);
        if (PQftype(result_.get(), column) == boolOid) {
            return n > 0 && p[0] == 't' ? 1 : 0;
        }
        double v = 0;
        std::from_chars(p, p + n, v);
        return v;
    }
    QByteArrayView text(int column) const override {
        if (PQgetisnull(result_.get(), row_, column)) {
            return {};
        }
        const Oid type = PQftype(result_.get(), column);
        if (type == float8Oid || type == float4Oid) {
            // A real reads as the file writes it: 15 digits, never without
            // its point ("400.0", "12500.5").
            if (realTexts_.size() <= static_cast<size_t>(column)) {
                realTexts_.resize(static_cast<size_t>(column) + 1);
            }
            QByteArray& out = realTexts_[static_cast<size_t>(column)];
            out = QByteArray::number(real(column), 'g', 15);
            if (!out.contains('.') && !out.contains('n') && !out.contains('i')) {
                const qsizetype e = out.indexOf('e');
                out.insert(e < 0 ? out.size() : e, ".0");
            }
            return out;
        }
        return {PQgetvalue(result_.get(), row_, column), PQgetlength(result_.get(), row_, column)};
    }

private:
    void fetch() {
        engine_.checkStop();
        result_.reset();
        const QByteArray sql = "FETCH " + QByteArray::number(fetchSize) + " FROM " + cursor_;
        take(check(PgResult(PQexec(engine_.handle(), sql.constData())), PGRES_TUPLES_OK));
    }

    void take(PgResult r) {
        result_ = std::move(r);
        count_ = PQntuples(result_.get());
        row_ = 0;
        more_ = count_ == fetchSize;
        if (!more_) {
            // Every row is here: the cursor, and a read's transaction, end now.
            closeCursor();
        }
    }

    void closeCursor() {
        if (cursor_.isEmpty()) {
            return;
        }
        // In a transaction that has failed the cursor is gone already; on a
        // connection made since, it never was (and closing it would fail
        // the new transaction).
        const QByteArray name = cursor_;
        cursor_.clear();
        // A read's own transaction ends with its last cursor, in the same
        // round trip.
        const bool end = engine_.cursorClosing(name);
        if (generation_ == engine_.generation_) {
            // Closing is also a destructor's work, which cannot tell a
            // failure. A failed CLOSE (or a read's own COMMIT, which wrote
            // nothing) is the connection's: the next command finds it lost,
            // and a write it was part of is told as not written
            // (reconnectIfLost).
            const PgResult closed(
                PQexec(engine_.handle(), "CLOSE " + name + (end ? "; COMMIT" : "")));
        }
    }

    // BEGIN (for a read's own transaction), DECLARE and the first FETCH in
    // one round trip to the server.
    void open(bool begin, const QByteArray& declare, const std::vector<Oid>& types,
              const std::vector<const char*>& pointers) {
        PGconn* conn = engine_.handle();
        const int n = static_cast<int>(types.size());
        const QByteArray first = "FETCH " + QByteArray::number(fetchSize) + " FROM " + cursor_;
        if (PQenterPipelineMode(conn) != 1) {
            if (begin) {
                check(PgResult(PQexec(conn, "BEGIN")), PGRES_COMMAND_OK);
            }
            check(PgResult(PQexecParams(conn, declare.constData(), n, types.data(), pointers.data(),
                                        nullptr, nullptr, 0)),
                  PGRES_COMMAND_OK);
            fetch();
            return;
        }
        bool sent = true;
        if (begin) {
            sent = PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        }
        sent = sent && PQsendQueryParams(conn, declare.constData(), n, types.data(),
                                         pointers.data(), nullptr, nullptr, 0) == 1;
        sent = sent && PQsendQueryParams(conn, first.constData(), 0, nullptr, nullptr, nullptr,
                                         nullptr, 0) == 1;
        sent = sent && PQpipelineSync(conn) == 1;
        PgResult rows;
        PgResult failure;
        // Each statement's results end with a null; the sync ends them all.
        // A connection that breaks gives nulls only.
        int nulls = 0;
        while (sent && PQstatus(conn) == CONNECTION_OK && nulls < 8) {
            PgResult r(PQgetResult(conn));
            if (!r) {
                ++nulls;
                continue;
            }
            nulls = 0;
            const ExecStatusType status = r.status();
            if (status == PGRES_PIPELINE_SYNC) {
                break;
            }
            if (status == PGRES_TUPLES_OK && !rows) {
                rows = std::move(r);
            } else if (status != PGRES_COMMAND_OK && status != PGRES_PIPELINE_ABORTED && !failure) {
                failure = std::move(r);
            }
        }
        PQexitPipelineMode(conn);
        if (failure || !rows) {
            cursor_.clear();
            if (failure) {
                engine_.failWith(std::move(failure));
            }
            engine_.fail({}, QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        }
        take(std::move(rows));
    }

    // The result when it has the status; else the server's failure, thrown.
    PgResult check(PgResult r, ExecStatusType wanted) {
        if (r.status() == wanted) {
            return r;
        }
        cursor_.clear();
        engine_.failWith(std::move(r));
    }

    PostgresEngine& engine_;
    int generation_ = engine_.generation_;
    QByteArray sql_;
    QStringList parameters_;
    bool rows_ = false;
    bool fewRows_ = false;
    QByteArray prepared_;
    std::vector<Oid> preparedTypes_;
    QByteArray cursor_;
    PgResult result_;
    int row_ = 0;
    int count_ = 0;
    bool more_ = false;
    int changes_ = 0;
    mutable std::vector<QByteArray> realTexts_;
};

PostgresEngine::PostgresEngine(
    const QString& address, bool readOnly,
    const std::function<std::optional<QString>(const QString&)>& passwordPrompt)
    : server_(withoutPassword(address)) {
    const QByteArray dbname = address.trimmed().toUtf8();
    const auto connect = [&dbname](const QByteArray* password) {
        std::vector<const char*> keys{"dbname", "application_name", "client_encoding",
                                      "connect_timeout"};
        std::vector<const char*> values{dbname.constData(), "orvaks", "UTF8", "10"};
        if (password) {
            keys.push_back("password");
            values.push_back(password->constData());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        return PQconnectdbParams(keys.data(), values.data(), 1);
    };
    // A password, written in the address or typed below, stays out of dumps.
    if (hasPassword(address)) {
        ProcessSecrets::keepOutOfDumps();
    }
    conn_ = connect(nullptr);
    if (PQstatus(conn_) != CONNECTION_OK && PQconnectionNeedsPassword(conn_) && passwordPrompt) {
        ProcessSecrets::keepOutOfDumps();
        PQfinish(conn_);
        conn_ = nullptr;
        const std::optional<QString> password = passwordPrompt(server_);
        if (!password) {
            throw DatabaseError(ui("Prijava na server baze „%1“ je otkazana.").arg(server_),
                                DatabaseError::Kind::NoAccess);
        }
        const QByteArray bytes = password->toUtf8();
        conn_ = connect(&bytes);
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString detail = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        const bool needsPassword = PQconnectionNeedsPassword(conn_) != 0;
        PQfinish(conn_);
        conn_ = nullptr;
        throw PostgresErrors::connectionRefused(server_, address, detail, needsPassword);
    }
    readOnly_ = readOnly;
    setUpSession();
}

void PostgresEngine::setUpSession() {
    runCommand("SET client_min_messages = warning");
    // Nobody waits forever: a lock another session holds too long fails the
    // statement waiting for it, a statement that runs away is stopped, and a
    // session left inside a transaction (its program frozen) is ended by the
    // server, letting go of what it held.
    runCommand("SET lock_timeout = '20s'");
    runCommand("SET statement_timeout = '15min'");
    runCommand("SET idle_in_transaction_session_timeout = '60s'");
    // A session that must only read (a backup's snapshot, the check beside
    // the window) is refused rather than left able to write.
    if (readOnly_) {
        runCommand("SET default_transaction_read_only = on");
    }
}

void PostgresEngine::reconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_OK) {
        return;
    }
    // A write of this session's lost transaction is gone with it: the
    // command is told so, never carried on (its COMMIT would find no
    // transaction on the new session and pass as done).
    const bool lostWrite = writing_;
    writing_ = false;
    PQreset(conn_);
    ++generation_;
    kept_.clear();
    cursors_.clear();
    forRead_ = false;
    snapshot_ = false;
    savepoints_ = 0;
    if (PQstatus(conn_) != CONNECTION_OK) {
        throw DatabaseError(ui("Server baze „%1“ nije dostupan. Proverite da li server radi i "
                               "da li je adresa ispravna (Opcije.ini, Server=).")
                                .arg(server_),
                            DatabaseError::Kind::CantOpen,
                            QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    }
    setUpSession();
    if (lostWrite) {
        throw DatabaseError(ui("Veza sa serverom baze „%1“ je prekinuta; ništa od ove radnje nije "
                               "upisano, a sledeća radnja ponovo otvara vezu.")
                                .arg(server_),
                            DatabaseError::Kind::ConnectionLost);
    }
}

PostgresEngine::~PostgresEngine() {
    PQfinish(conn_);
}

bool PostgresEngine::hasPassword(const QString& address) {
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("postgresql://")) ||
        a.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(a);
        const QUrlQuery query(url);
        return !url.password().isEmpty() || query.hasQueryItem(QStringLiteral("password")) ||
               query.hasQueryItem(QStringLiteral("sslpassword"));
    }
    static const QRegularExpression key(QStringLiteral("\\b(ssl)?password\\s*="));
    return key.match(a).hasMatch();
}

QString PostgresEngine::withoutPassword(const QString& address) {
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("postgresql://")) ||
        a.startsWith(QLatin1String("postgres://"))) {
        QUrl url(a);
        url.setPassword(QString());
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("password"));
        query.removeAllQueryItems(QStringLiteral("sslpassword"));
        url.setQuery(query);
        return url.toString();
    }
    QString s = a;
    s.remove(
        QRegularExpression(QStringLiteral("\\b(ssl)?password\\s*=\\s*('([^'\\\\]|\\\\.)*'|\\S*)")));
    return s.simplified();
}

std::unique_ptr<EngineStatement> PostgresEngine::prepare(const QString& sql) {
    PostgresDialect::Translation t = PostgresDialect::translate(PostgresDialect::serverDdl(sql));
    if (t.sql.trimmed().isEmpty()) {
        throw DatabaseError(ui("Prazan SQL upit."), DatabaseError::Kind::Misuse);
    }
    return std::make_unique<PostgresStatement>(*this, std::move(t));
}

void PostgresEngine::execDirect(const QString& sql) {
    checkStop();
    reconnectIfLost();
    for (const QString& statement : PostgresDialect::statementsOf(sql)) {
        const QString word = statement.trimmed().toUpper();
        if (word == QLatin1String("BEGIN")) {
            wanted_ = true;
            continue;
        }
        if (word == QLatin1String("COMMIT") || word == QLatin1String("ROLLBACK")) {
            wanted_ = false;
            forRead_ = false;
            snapshot_ = false;
            writing_ = false;
            if (!serverInTransaction()) {
                continue;
            }
        } else if (!word.startsWith(QLatin1String("RELEASE")) &&
                   !word.startsWith(QLatin1String("ROLLBACK TO"))) {
            beginForWrite();
        }
        const QByteArray text =
            PostgresDialect::translate(PostgresDialect::serverDdl(statement)).sql;
        PgResult r(PQexec(conn_, text.constData()));
        const ExecStatusType status = r.status();
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // A COMMIT the server did not answer with a failure of its own
            // (the connection went, the session was terminated while
            // committing) may have been done.
            const QByteArray state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            if (word == QLatin1String("COMMIT") &&
                (PQstatus(conn_) != CONNECTION_OK || state.isEmpty() || state.startsWith("57P") ||
                 state.startsWith("08"))) {
                const QString detail = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
                writing_ = false;
                throw CommitUnknown(ui("Veza sa serverom baze „%1“ je prekinuta dok je upis "
                                       "potvrđivan; nije poznato da li je upisano.")
                                        .arg(server_),
                                    DatabaseError::Kind::ConnectionLost, detail);
            }
            failWith(std::move(r));
        }
    }
}

bool PostgresEngine::mayRunReadAgain() const {
    return PQstatus(conn_) != CONNECTION_OK && !writing_ && !snapshot_;
}

bool PostgresEngine::inTransaction() {
    return wanted_ || serverInTransaction();
}

bool PostgresEngine::serverInTransaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void PostgresEngine::beginForWrite() {
    if (!serverInTransaction()) {
        try {
            runCommand("BEGIN");
        } catch (const DatabaseError&) {
            // The first write of a command found its connection gone (the
            // server restarted): nothing of it was sent, so it begins on a
            // new connection.
            if (PQstatus(conn_) == CONNECTION_OK || writing_) {
                throw;
            }
            reconnectIfLost();
            runCommand("BEGIN");
        }
    }
    forRead_ = false;
    writing_ = true;
}

void PostgresEngine::runCommand(const char* sql) {
    PgResult r(PQexec(conn_, sql));
    if (r.status() != PGRES_COMMAND_OK) {
        failWith(std::move(r));
    }
}

bool PostgresEngine::cursorOpening(const QByteArray& name) {
    const bool begin = !serverInTransaction();
    if (begin) {
        forRead_ = true;
    }
    cursors_.insert(name);
    return begin;
}

bool PostgresEngine::cursorClosing(const QByteArray& name) {
    const bool end = cursors_.erase(name) > 0 && cursors_.empty() && forRead_ &&
                     PQtransactionStatus(conn_) == PQTRANS_INTRANS;
    if (end) {
        forRead_ = false;
    }
    return end;
}

void PostgresEngine::rollbackAndBegin() noexcept {
    if (serverInTransaction()) {
        // It cannot fail but with the connection, which takes the
        // transaction with it.
        const PgResult rolledBack(PQexec(conn_, "ROLLBACK"));
    }
    writing_ = false;
    cursors_.clear();
    forRead_ = false;
    snapshot_ = false;
    wanted_ = true;
    savepoints_ = 0;
}

void PostgresEngine::beginSnapshot() {
    if (snapshots_++ > 0) {
        return;
    }
    try {
        checkStop();
        reconnectIfLost();
        // Inside a write (or a read's own transaction) the reads already
        // share that transaction.
        if (!serverInTransaction()) {
            const char* begin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
            try {
                runCommand(begin);
            } catch (const DatabaseError&) {
                // An idle session the server has ended (a restart): the
                // snapshot begins on a new one, as a read would.
                if (PQstatus(conn_) == CONNECTION_OK || writing_) {
                    throw;
                }
                reconnectIfLost();
                runCommand(begin);
            }
            snapshot_ = true;
            forRead_ = false;
        }
    } catch (...) {
        --snapshots_;
        throw;
    }
}

void PostgresEngine::endSnapshot() noexcept {
    if (--snapshots_ > 0 || !snapshot_) {
        return;
    }
    snapshot_ = false;
    if (serverInTransaction()) {
        // Nothing was written: ending it any way lets go of the moment.
        const PgResult rolledBack(PQexec(conn_, "ROLLBACK"));
    }
}

void PostgresEngine::statementFailed() {
    // A connection lost under this statement: the command is told now that
    // it failed, so the write it held is not reported again.
    if (PQstatus(conn_) != CONNECTION_OK) {
        writing_ = false;
    }
    // The server refuses every statement of a transaction after a failed
    // one. Without a savepoint to go back to, the command's writes since the
    // last commit are dropped here: it is told it failed, and nothing of it
    // may ride in with the next commit.
    if (savepoints_ <= 0 && PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        rollbackAndBegin();
    }
}

namespace {

// The schema a register is looked for in: the first of the search path that
// exists, whether or not this user may use it. The server's own
// current_schema() and information_schema skip what the user has no right
// to, which would hide a register the user may not read behind "there is no
// register".
const QLatin1String registerSchema(
    "(select n.oid from unnest(string_to_array(current_setting('search_path'), ',')) with "
    "ordinality as p(s, ord) join pg_namespace n on n.nspname = replace(trim(both ' \"' from "
    "p.s), '$user', current_user) order by p.ord limit 1)");

}  // namespace

bool PostgresEngine::hasTable(const QString& name) {
    auto st = prepare(QStringLiteral("select count(*) from pg_class c where c.relname=:n and "
                                     "c.relkind in ('r','p') and c.relnamespace=") +
                      registerSchema);
    BoundValue v{BoundValue::Kind::Text, 0, 0, name.toLower().toUtf8()};
    st->run({&v});
    return st->integer(0) > 0;
}

void PostgresEngine::lockRow(const QString& table, qint64 id) {
    // Not through prepare(): a row lock cannot be read through a cursor
    // that outlives the transaction.
    execDirect(QStringLiteral("select id from %1 where id=%2 for no key update")
                   .arg(table, QString::number(id)));
}

void PostgresEngine::hold(const QString& what, qint64 id, bool shared) {
    // An advisory lock of this transaction, keyed by the register's schema
    // and the name beside the id (ids past 2^32 may share a key with another:
    // then one waits for the other, nothing worse).
    execDirect(QStringLiteral("select %1((hashtext(current_schema() || '.%2')::bigint << 32) # %3)")
                   .arg(shared ? QLatin1String("pg_advisory_xact_lock_shared")
                               : QLatin1String("pg_advisory_xact_lock"),
                        what, QString::number(id)));
}

QString PostgresEngine::userName() {
    reconnectIfLost();
    return QString::fromUtf8(PQuser(conn_));
}

bool PostgresEngine::mayDo(const QString& table, const char* privilege) {
    // A right granted on some columns only (a counter's corrections) is a
    // right to the command; deleting is the table's alone.
    auto st = prepare(QLatin1String(privilege) == QLatin1String("DELETE")
                          ? QStringLiteral("select has_table_privilege(:t, :p) and not "
                                           "current_setting('transaction_read_only')::bool")
                          : QStringLiteral("select has_any_column_privilege(:t, :p) and not "
                                           "current_setting('transaction_read_only')::bool"));
    BoundValue t{BoundValue::Kind::Text, 0, 0, table.toUtf8()};
    BoundValue p{BoundValue::Kind::Text, 0, 0, QByteArray(privilege)};
    st->run({&t, &p});
    return st->integer(0) != 0;
}

bool PostgresEngine::readOnly() {
    auto st = prepare(QStringLiteral("select current_setting('transaction_read_only')='on' or "
                                     "not coalesce((select has_table_privilege(c.oid,'INSERT') "
                                     "from pg_class c where c.relname='cekovi' and "
                                     "c.relnamespace=") +
                      registerSchema + QStringLiteral("), 1=0)"));
    st->run({});
    return st->integer(0) != 0;
}

QString PostgresEngine::whyNoAccess() {
    auto st = prepare(QStringLiteral("select current_user, coalesce((select "
                                     "has_schema_privilege(c.relnamespace,'USAGE') and "
                                     "has_table_privilege(c.oid,'SELECT') from pg_class c where "
                                     "c.relname='cekovi' and c.relnamespace=") +
                      registerSchema + QStringLiteral("), 1=1)"));
    st->run({});
    if (st->integer(1) != 0) {
        return {};
    }
    const QString user = QString::fromUtf8(st->text(0));
    return ui("Korisnik „%1“ nema prava na registar čekova na serveru „%2“. Administrator mu "
              "dodeljuje ulogu blagajne ili kancelarije, npr. u psql-u: GRANT orvaks_blagajna TO "
              "%1; (ili orvaks_kancelarija).")
        .arg(user, server_);
}

int PostgresEngine::schemaVersion() {
    if (!hasTable(QStringLiteral("orvaks_sema"))) {
        return 0;
    }
    auto st = prepare(QStringLiteral("select coalesce(max(verzija),0) from orvaks_sema"));
    st->run({});
    return static_cast<int>(st->integer(0));
}

void PostgresEngine::setSchemaVersion(int version) {
    execDirect(QStringLiteral("update orvaks_sema set verzija=%1").arg(version));
}

QString PostgresEngine::integrityCheck() {
    // The server keeps its own files whole; what can be asked of it is
    // whether an index was left unfinished.
    auto st = prepare(
        QStringLiteral("select c.relname from pg_index i join pg_class c on c.oid=i.indexrelid "
                       "join pg_namespace n on n.oid=c.relnamespace where "
                       "n.nspname=current_schema() and not i.indisvalid order by c.relname"));
    st->run({});
    QStringList broken;
    for (; st->atRow(); st->next()) {
        broken << ui("indeks %1 nije ispravan").arg(QString::fromUtf8(st->text(0)));
    }
    return broken.isEmpty() ? QStringLiteral("ok") : broken.join(QStringLiteral("\r\n"));
}

void PostgresEngine::withoutIndexes(const QString& table, const std::function<void()>& load) {
    // The definitions as the server writes them (its own syntax, run as
    // they are, not translated); the key's index stays.
    std::vector<std::pair<QByteArray, QByteArray>> indexes;  // name, definition
    {
        auto st = prepare(QStringLiteral(
            "select i.indexname,i.indexdef from pg_indexes i where "
            "i.schemaname=current_schema() and i.tablename=:t and not exists (select 1 from "
            "pg_constraint k where k.conindid=(quote_ident(i.schemaname)||'.'||"
            "quote_ident(i.indexname))::regclass)"));
        BoundValue v{BoundValue::Kind::Text, 0, 0, table.toLower().toUtf8()};
        for (st->run({&v}); st->atRow(); st->next()) {
            indexes.emplace_back(st->text(0).toByteArray(), st->text(1).toByteArray());
        }
    }
    const auto identifier = [this](const QByteArray& name) {
        char* quoted =
            PQescapeIdentifier(conn_, name.constData(), static_cast<size_t>(name.size()));
        const QByteArray text(quoted);
        PQfreemem(quoted);
        return text;
    };
    for (const auto& [name, sql] : indexes) {
        runCommand(("DROP INDEX " + identifier(name)).constData());
    }
    load();
    for (const auto& [name, sql] : indexes) {
        runCommand(sql.constData());
    }
    // The planner's figures for the new rows now, not when autovacuum
    // first gets to the table: the first statements after a copy are
    // planned as on a settled register.
    runCommand(("ANALYZE " + identifier(table.toLower().toUtf8())).constData());
}

void PostgresEngine::setStopFlag(const std::atomic<bool>* flag, std::atomic<bool>* working) {
    stop_ = flag;
    working_ = working;
}

void PostgresEngine::setBusyHandler(bool (*)(void*, int), void*) {
    // The server queues a waiting statement itself.
}

void PostgresEngine::checkStop() const {
    if (working_) {
        working_->store(true);
    }
    if (stop_ && stop_->load()) {
        throw DatabaseError(ui("Rad sa bazom je prekinut."), DatabaseError::Kind::Interrupted);
    }
}

QByteArray PostgresEngine::keptStatement(const QByteArray& sql, const std::vector<Oid>& types) {
    QByteArray key = sql;
    for (const Oid t : types) {
        key += '\0' + QByteArray::number(t);
    }
    const auto it = kept_.find(key);
    if (it != kept_.end()) {
        return it->second;
    }
    const QByteArray name = newName("k");
    PgResult r(PQprepare(conn_, name.constData(), sql.constData(), static_cast<int>(types.size()),
                         types.data()));
    if (r.status() != PGRES_COMMAND_OK) {
        failWith(std::move(r));
    }
    kept_.emplace(key, name);
    return name;
}

QByteArray PostgresEngine::newName(const char* prefix) {
    return QByteArray(prefix) + "_orvaks_" + QByteArray::number(++names_);
}

void PostgresEngine::fail(const QByteArray& sqlState, const QString& message) const {
    throw PostgresErrors::serverError(server_, sqlState, message, PQstatus(conn_) != CONNECTION_OK);
}

void PostgresEngine::failWith(PgResult r) const {
    const QByteArray state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    QString message = QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed();
    if (message.isEmpty()) {
        message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    }
    fail(state, message);
}

void PostgresEngine::copyIn(
    const QString& table, const QStringList& columns,
    const std::function<void(const std::function<void(QByteArrayView)>&)>& write) {
    reconnectIfLost();
    beginForWrite();
    const QByteArray sql = ("COPY " + table + QStringLiteral(" (") +
                            columns.join(QLatin1Char(',')) + QStringLiteral(") FROM STDIN"))
                               .toUtf8();
    if (PgResult r(PQexec(conn_, sql.constData())); r.status() != PGRES_COPY_IN) {
        failWith(std::move(r));
    }
    QByteArray buffer;
    buffer.reserve(1 << 20);
    bool sent = true;
    const auto flush = [&] {
        if (sent && !buffer.isEmpty()) {
            sent = PQputCopyData(conn_, buffer.constData(), static_cast<int>(buffer.size())) == 1;
        }
        buffer.clear();
    };
    QString failure;
    std::exception_ptr other;
    try {
        write([&](QByteArrayView bytes) {
            buffer += bytes;
            if (buffer.size() >= (1 << 20)) {
                checkStop();
                flush();
            }
        });
        flush();
    } catch (const Error& e) {
        failure = e.text();
    } catch (...) {
        // Whatever the failure, the connection leaves COPY mode before it
        // goes on.
        other = std::current_exception();
        failure = ui("Prepis je prekinut.");
    }
    // A failure on our side ends the copy with it: the server keeps nothing.
    const QByteArray reason = failure.toUtf8();
    PQputCopyEnd(conn_, failure.isEmpty() ? nullptr : reason.constData());
    QByteArray state;
    QString message;
    while (PgResult r{PQgetResult(conn_)}) {
        if (r.status() != PGRES_COMMAND_OK && message.isEmpty()) {
            state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            message = QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed();
        }
    }
    if (other) {
        std::rethrow_exception(other);
    }
    if (!failure.isEmpty()) {
        throw Error(failure);
    }
    if (!message.isEmpty()) {
        fail(state, message);
    }
}

void PostgresEngine::copyOut(const QString& select,
                             const std::function<void(QByteArrayView)>& row) {
    const QByteArray sql =
        (QStringLiteral("COPY (") + select + QStringLiteral(") TO STDOUT")).toUtf8();
    if (PgResult r(PQexec(conn_, sql.constData())); r.status() != PGRES_COPY_OUT) {
        failWith(std::move(r));
    }
    for (;;) {
        char* buffer = nullptr;
        const int n = PQgetCopyData(conn_, &buffer, 0);
        if (n < 0) {
            break;
        }
        row(QByteArrayView(buffer, n));
        PQfreemem(buffer);
    }
    // Every result is read before a failure is told: the connection is
    // ready for the next command either way.
    PgResult failure;
    while (PgResult r{PQgetResult(conn_)}) {
        if (r.status() != PGRES_COMMAND_OK && !failure) {
            failure = std::move(r);
        }
    }
    if (failure) {
        failWith(std::move(failure));
    }
}
