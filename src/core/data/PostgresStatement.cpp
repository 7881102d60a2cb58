#include "core/data/PostgresStatement.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/data/DatabaseError.h"
#include "core/data/PgResult.h"
#include "core/data/PostgresSession.h"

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

// Rows fetched from a cursor at first: a screenful or a small result in one
// round trip. Each further fetch takes twice as many, up to the last size,
// so a long read (an export) takes a few round trips more, not one per few
// thousand rows, with a few megabytes in hand at most.
constexpr int firstFetch = 4000;
constexpr int largestFetch = 64000;

// One statement on the server: a query read through a cursor, or another
// statement prepared once and run with its parameters.
class PostgresStatement final : public EngineStatement {
public:
    PostgresStatement(PostgresSession& session, PostgresDialect::Translation t)
        : session_(session), sql_(std::move(t.sql)), parameters_(std::move(t.parameters)) {
        static const QRegularExpression query(QStringLiteral("^\\s*(select|with|values|table)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        rows_ = query.match(QString::fromUtf8(sql_)).hasMatch();
    }
    ~PostgresStatement() override {
        reset();
        if (!prepared_.isEmpty() && generation_ == session_.generation()) {
            // A destructor cannot tell a failure: one here is the connection's
            // (a statement left prepared goes with it), found by the next
            // command.
            const PgResult done(PQexec(session_.handle(), "DEALLOCATE " + prepared_));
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
                if (!rows_ || attempt > 0 || !session_.mayRunReadAgain()) {
                    throw;
                }
            }
        }
    }

    void runOnce(const std::vector<const BoundValue*>& values) {
        session_.checkStop();
        session_.reconnectIfLost();
        // A few-row statement, a whole result, and a write's first run, go
        // with whatever the session put off (BEGIN, locks) in one round
        // trip; a cursor and a write run again (prepared) send it first.
        const bool withPending = fewRows_ || whole_ || (!rows_ && runs_ == 0);
        if (!rows_) {
            // Before the statement's own names are looked at: beginning may
            // find the connection gone and open a new one.
            if (withPending) {
                session_.beginWithNext();
            } else {
                session_.beginForWrite();
            }
        } else if (!withPending) {
            session_.sendPending();
        }
        ++runs_;
        if (generation_ != session_.generation()) {
            // Made on a connection that is gone, with the server's side of it.
            prepared_.clear();
            cursor_.clear();
            generation_ = session_.generation();
        }
        reset();
        std::vector<Oid> types;
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
        parametersOf(values, types, texts, pointers);
        const int n = static_cast<int>(values.size());
        if (withPending) {
            // A lookup by key or a write run again and again keeps its plan
            // for the connection; its rows (a lookup's, a write's RETURNING)
            // come whole, without a cursor.
            takeResult(session_.runWithPending(sql_, types, pointers, fewRows_));
            return;
        }
        if (rows_) {
            cursor_ = session_.newName("c");
            const bool begin = session_.cursorOpening(cursor_);
            const QByteArray declare =
                "DECLARE " + cursor_ + " NO SCROLL CURSOR WITH HOLD FOR " + sql_;
            open(begin, declare, types, pointers);
            return;
        }
        if (prepared_.isEmpty() || types != preparedTypes_) {
            if (!prepared_.isEmpty()) {
                check(PgResult(PQexec(session_.handle(), "DEALLOCATE " + prepared_)),
                      PGRES_COMMAND_OK);
            }
            prepared_ = session_.newName("s");
            PgResult r(PQprepare(session_.handle(), prepared_.constData(), sql_.constData(), n,
                                 types.data()));
            if (r.status() != PGRES_COMMAND_OK) {
                prepared_.clear();
            }
            check(std::move(r), PGRES_COMMAND_OK);
            preparedTypes_ = types;
        }
        takeResult(PgResult(PQexecPrepared(session_.handle(), prepared_.constData(), n,
                                           pointers.data(), nullptr, nullptr, 0)));
    }

    void runLater(const std::vector<const BoundValue*>& values) override {
        session_.checkStop();
        session_.reconnectIfLost();
        if (rows_) {
            run(values);
            return;
        }
        reset();
        std::vector<Oid> types;
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
        parametersOf(values, types, texts, pointers);
        session_.putOffWrite(sql_, types, pointers);
        changes_ = 0;
    }

    // The values as the server takes them: a type (0: the server's guess)
    // and a text each, null for NULL.
    static void parametersOf(const std::vector<const BoundValue*>& values, std::vector<Oid>& types,
                             std::vector<QByteArray>& texts, std::vector<const char*>& pointers) {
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
    }

    // A statement's whole result: its rows, or the number it changed.
    void takeResult(PgResult r) {
        if (r.status() == PGRES_TUPLES_OK) {
            result_ = std::move(r);
            count_ = PQntuples(result_.get());
            row_ = 0;
            return;
        }
        r = check(std::move(r), PGRES_COMMAND_OK);
        const char* tuples = PQcmdTuples(r.get());
        changes_ = tuples && *tuples ? std::atoi(tuples) : 0;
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
    void setWholeResult() override { whole_ = true; }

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
        session_.checkStop();
        result_.reset();
        fetched_ = std::min(fetched_ * 2, largestFetch);
        const QByteArray sql = "FETCH " + QByteArray::number(fetched_) + " FROM " + cursor_;
        take(check(PgResult(PQexec(session_.handle(), sql.constData())), PGRES_TUPLES_OK));
    }

    void take(PgResult r) {
        result_ = std::move(r);
        count_ = PQntuples(result_.get());
        row_ = 0;
        more_ = count_ == fetched_;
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
        const bool end = session_.cursorClosing(name);
        if (generation_ == session_.generation()) {
            // Closing is also a destructor's work, which cannot tell a
            // failure. A failed CLOSE (or a read's own COMMIT, which wrote
            // nothing) is the connection's: the next command finds it lost,
            // and a write it was part of is told as not written
            // (reconnectIfLost).
            const PgResult closed(
                PQexec(session_.handle(), "CLOSE " + name + (end ? "; COMMIT" : "")));
        }
    }

    // BEGIN (for a read's own transaction), DECLARE and the first FETCH in
    // one round trip to the server.
    void open(bool begin, const QByteArray& declare, const std::vector<Oid>& types,
              const std::vector<const char*>& pointers) {
        PGconn* conn = session_.handle();
        const int n = static_cast<int>(types.size());
        fetched_ = firstFetch;
        const QByteArray first = "FETCH " + QByteArray::number(fetched_) + " FROM " + cursor_;
        if (PQenterPipelineMode(conn) != 1) {
            if (begin) {
                check(PgResult(PQexec(conn, "BEGIN")), PGRES_COMMAND_OK);
            }
            check(PgResult(PQexecParams(conn, declare.constData(), n, types.data(), pointers.data(),
                                        nullptr, nullptr, 0)),
                  PGRES_COMMAND_OK);
            fetched_ = firstFetch / 2;  // fetch() doubles it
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
                session_.failWith(std::move(failure));
            }
            session_.fail({}, QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        }
        take(std::move(rows));
    }

    // The result when it has the status; else the server's failure, thrown.
    PgResult check(PgResult r, ExecStatusType wanted) {
        if (r.status() != wanted) {
            cursor_.clear();
            session_.failWith(std::move(r));  // throws
        }
        return r;
    }

    PostgresSession& session_;
    int generation_ = session_.generation();
    QByteArray sql_;
    QStringList parameters_;
    bool rows_ = false;
    bool fewRows_ = false;
    bool whole_ = false;
    int runs_ = 0;
    QByteArray prepared_;
    std::vector<Oid> preparedTypes_;
    QByteArray cursor_;
    PgResult result_;
    int row_ = 0;
    int count_ = 0;
    bool more_ = false;
    int fetched_ = firstFetch;  // rows the last FETCH asked for
    int changes_ = 0;
    mutable std::vector<QByteArray> realTexts_;
};

}  // namespace

std::unique_ptr<EngineStatement> makePostgresStatement(PostgresSession& session,
                                                       PostgresDialect::Translation translation) {
    return std::make_unique<PostgresStatement>(session, std::move(translation));
}
