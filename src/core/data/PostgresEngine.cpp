#include "core/data/PostgresEngine.h"

#include <libpq-fe.h>
#include <sqlite3.h>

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

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The text from `from` to the parenthesis that closes the one at `open`;
// -1 when it is not closed.
qsizetype closingParen(const QString& s, qsizetype open) {
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('(')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The elements of a list at the top level of its parentheses.
QStringList splitTopLevel(const QString& s) {
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('(')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(')')) {
            --depth;
        } else if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            parts << s.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << s.mid(start);
    return parts;
}

// The statements of a script, split at the semicolons outside quotes and
// outside the server's $tag$ quoted bodies.
QStringList statementsOf(const QString& script) {
    static const QRegularExpression dollarTag(QStringLiteral("\\G\\$\\w*\\$"));
    QStringList out;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quoted && c == QLatin1Char('$')) {
            if (const QRegularExpressionMatch tag = dollarTag.match(script, i); tag.hasMatch()) {
                const qsizetype end = script.indexOf(tag.captured(), tag.capturedEnd());
                i = end < 0 ? script.size() : end + tag.capturedLength() - 1;
            }
        } else if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('-') && !quoted && i + 1 < script.size() &&
                   script[i + 1] == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? script.size() : end;
        } else if (!quoted && c == QLatin1Char(';')) {
            out << script.mid(start, i - start);
            start = i + 1;
        }
    }
    out << script.mid(start);
    out.removeIf([](const QString& s) {
        QString t = s;
        // A statement of comments alone is none.
        t.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
        return t.trimmed().isEmpty();
    });
    return out;
}

// Where a statement's ORDER BY clause starting at from ends: at a closing
// parenthesis of an enclosing expression, a clause that follows, or the end.
qsizetype endOfOrderBy(const QString& s, qsizetype from) {
    static const QRegularExpression next(
        QStringLiteral("\\G(limit|offset|for|fetch|union|except|intersect|window)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    for (qsizetype i = from; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = s.indexOf(c, i + 1);
            i = close < 0 ? s.size() : close;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth-- == 0) {
                return i;
            }
        } else if (c == QLatin1Char(';') && depth == 0) {
            return i;
        } else if (depth == 0 && (i == 0 || !isWordChar(s[i - 1])) && next.match(s, i).hasMatch()) {
            return i;
        }
    }
    return s.size();
}

// SQLite puts NULL before every value; the server puts it after. Each sort
// key gets the file's place for NULL, so lists come in the same order on
// both (the server's indexes are made in that order too).
QString nullsAsOnTheFile(const QString& sql) {
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression direction(QStringLiteral("\\b(asc|desc)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hasNulls(QStringLiteral("\\bnulls\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (auto it = orderBy.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() < done) {
            continue;
        }
        // Inside a literal when an odd number of quotes come before it.
        if (QStringView(sql).left(m.capturedStart()).count(QLatin1Char('\'')) % 2 != 0) {
            continue;
        }
        const qsizetype start = m.capturedEnd();
        const qsizetype end = endOfOrderBy(sql, start);
        QStringList keys = splitTopLevel(sql.mid(start, end - start));
        for (QString& key : keys) {
            const QString trimmed = key.trimmed();
            if (trimmed.isEmpty() || hasNulls.match(trimmed).hasMatch()) {
                continue;
            }
            const QRegularExpressionMatch d = direction.match(trimmed);
            const bool desc = d.hasMatch() && d.captured(1).compare(QLatin1String("desc"),
                                                                    Qt::CaseInsensitive) == 0;
            key = QLatin1Char(' ') + trimmed +
                  (desc ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first")) +
                  QLatin1Char(' ');
        }
        out += QStringView(sql).mid(done, start - done);
        out += keys.join(QLatin1Char(','));
        done = end;
    }
    if (done == 0) {
        return sql;
    }
    out += QStringView(sql).mid(done);
    return out;
}

// The file's table and index definitions as the server takes them.
QString serverDdl(const QString& statement) {
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\b.*?\\bON\\s+\\w+\\s*\\("),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The script's comments would hide a definition's first word; only
    // definitions lose them (a value may hold "--").
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    QString bare = statement;
    bare.remove(comment);
    if (!createTable.match(bare).hasMatch() && !createIndex.match(bare).hasMatch()) {
        return statement;
    }
    QString s = bare;
    if (createTable.match(s).hasMatch()) {
        // An integer key is the row's own number in SQLite; on the server
        // an identity column gives the same.
        s.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY\\b"),
                                     QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        s.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\b"),
                                     QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral("BIGINT"));
        s.replace(QRegularExpression(QStringLiteral("\\bREAL\\b"),
                                     QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral("DOUBLE PRECISION"));
        // Texts compare and sort by their bytes, as on the file, whatever
        // locale the server's database was made with.
        s.replace(QRegularExpression(QStringLiteral("\\bTEXT\\b"),
                                     QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral("TEXT COLLATE \"C\""));
        return s;
    }
    const QRegularExpressionMatch index = createIndex.match(s);
    if (index.hasMatch()) {
        // The server wants an expression in an index's list in its own
        // parentheses.
        const qsizetype open = index.capturedEnd() - 1;
        const qsizetype close = closingParen(s, open);
        if (close > open) {
            static const QRegularExpression plain(QStringLiteral("^\\s*\\w+\\s*$"));
            QStringList parts = splitTopLevel(s.mid(open + 1, close - open - 1));
            for (QString& p : parts) {
                if (!plain.match(p).hasMatch()) {
                    p = QLatin1Char('(') + p.trimmed() + QLatin1Char(')');
                }
                // In the file's order: NULL first.
                p = p.trimmed() + QStringLiteral(" NULLS FIRST");
            }
            s = s.left(open + 1) + parts.join(QLatin1Char(',')) + s.mid(close);
        }
    }
    return s;
}

// Where the operand that ends `out` begins: a name (qualified or quoted) or
// a call or parenthesised expression with the name before it.
qsizetype operandStart(const QString& out) {
    qsizetype i = out.size();
    while (i > 0 && out[i - 1].isSpace()) {
        --i;
    }
    if (i > 0 && out[i - 1] == QLatin1Char(')')) {
        int depth = 0;
        bool quoted = false;
        for (--i; i >= 0; --i) {
            const QChar c = out[i];
            if (c == QLatin1Char('\'')) {
                quoted = !quoted;
            } else if (!quoted && c == QLatin1Char(')')) {
                ++depth;
            } else if (!quoted && c == QLatin1Char('(') && --depth == 0) {
                break;
            }
        }
        i = std::max<qsizetype>(i, 0);
    }
    while (i > 0 && (isWordChar(out[i - 1]) || out[i - 1] == QLatin1Char('.') ||
                     out[i - 1] == QLatin1Char('"'))) {
        --i;
    }
    return i;
}

// SQLite folds ASCII letters alone when it ignores case (LIKE, NOCASE,
// lower()); the server folds as its collation says. Under "C" it folds
// ASCII alone too, so what the file and the server find and how they
// order it are the same.
QString asciiFolded(const QString& function, const QString& argument) {
    return function + QStringLiteral("((") + argument + QStringLiteral(") collate \"C\")");
}

}  // namespace

// One statement on the server: a query read through a cursor, or another
// statement prepared once and run with its parameters.
class PostgresStatement final : public EngineStatement {
public:
    PostgresStatement(PostgresEngine& engine, PostgresEngine::Translation t)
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
            PQclear(PQexec(engine_.handle(), "DEALLOCATE " + prepared_));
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
            PGresult* r = PQexecPrepared(engine_.handle(), name.constData(), n, pointers.data(),
                                         nullptr, nullptr, 0);
            check(r, PGRES_TUPLES_OK);
            result_ = r;
            count_ = PQntuples(r);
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
                check(PQexec(engine_.handle(), "DEALLOCATE " + prepared_), PGRES_COMMAND_OK, true);
            }
            prepared_ = engine_.newName("s");
            PGresult* r = PQprepare(engine_.handle(), prepared_.constData(), sql_.constData(), n,
                                    types.data());
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                prepared_.clear();
            }
            check(r, PGRES_COMMAND_OK);
            PQclear(r);
            preparedTypes_ = types;
        }
        PGresult* r = PQexecPrepared(engine_.handle(), prepared_.constData(), n, pointers.data(),
                                     nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            result_ = r;
            count_ = PQntuples(r);
            row_ = 0;
        } else {
            check(r, PGRES_COMMAND_OK);
            const char* tuples = PQcmdTuples(r);
            changes_ = tuples && *tuples ? std::atoi(tuples) : 0;
            PQclear(r);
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
        if (result_) {
            PQclear(result_);
            result_ = nullptr;
        }
        row_ = count_ = 0;
        more_ = false;
    }

    int changes() const override { return changes_; }
    void setFewRows() override { fewRows_ = true; }

    int columnCount() const override { return result_ ? PQnfields(result_) : 0; }
    QString columnName(int column) const override {
        return result_ ? QString::fromUtf8(PQfname(result_, column)) : QString();
    }
    ColumnType type(int column) const override {
        if (PQgetisnull(result_, row_, column)) {
            return ColumnType::Null;
        }
        switch (PQftype(result_, column)) {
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
        const char* p = PQgetvalue(result_, row_, column);
        const int n = PQgetlength(result_, row_, column);
        if (PQftype(result_, column) == boolOid) {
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
        const char* p = PQgetvalue(result_, row_, column);
        const int n = PQgetlength(result_, row_, column);
        if (PQftype(result_, column) == boolOid) {
            return n > 0 && p[0] == 't' ? 1 : 0;
        }
        double v = 0;
        std::from_chars(p, p + n, v);
        return v;
    }
    QByteArrayView text(int column) const override {
        if (PQgetisnull(result_, row_, column)) {
            return {};
        }
        const Oid type = PQftype(result_, column);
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
        return {PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column)};
    }

private:
    void fetch() {
        engine_.checkStop();
        if (result_) {
            PQclear(result_);
            result_ = nullptr;
        }
        const QByteArray sql = "FETCH " + QByteArray::number(fetchSize) + " FROM " + cursor_;
        PGresult* r = PQexec(engine_.handle(), sql.constData());
        check(r, PGRES_TUPLES_OK);
        take(r);
    }

    void take(PGresult* r) {
        result_ = r;
        count_ = PQntuples(r);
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
            PQclear(PQexec(engine_.handle(), "CLOSE " + name + (end ? "; COMMIT" : "")));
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
                check(PQexec(conn, "BEGIN"), PGRES_COMMAND_OK, true);
            }
            check(PQexecParams(conn, declare.constData(), n, types.data(), pointers.data(), nullptr,
                               nullptr, 0),
                  PGRES_COMMAND_OK, true);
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
        PGresult* rows = nullptr;
        PGresult* failure = nullptr;
        // Each statement's results end with a null; the sync ends them all.
        // A connection that breaks gives nulls only.
        int nulls = 0;
        while (sent && PQstatus(conn) == CONNECTION_OK && nulls < 8) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                ++nulls;
                continue;
            }
            nulls = 0;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (status == PGRES_TUPLES_OK && !rows) {
                rows = r;
            } else if (status == PGRES_COMMAND_OK || status == PGRES_PIPELINE_ABORTED || failure) {
                PQclear(r);
            } else {
                failure = r;
            }
        }
        PQexitPipelineMode(conn);
        if (failure || !rows) {
            if (rows) {
                PQclear(rows);
            }
            cursor_.clear();
            if (failure) {
                engine_.failWith(failure);
            }
            engine_.fail({}, QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        }
        take(rows);
    }

    // Takes the result when it has the status, else frees it and throws;
    // `done`: the result is freed either way.
    void check(PGresult* r, ExecStatusType wanted, bool done = false) {
        if (PQresultStatus(r) == wanted) {
            if (done) {
                PQclear(r);
            }
            return;
        }
        cursor_.clear();
        engine_.failWith(r);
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
    PGresult* result_ = nullptr;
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
                                SQLITE_PERM);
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
                            SQLITE_CANTOPEN, QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    }
    setUpSession();
    if (lostWrite) {
        throw DatabaseError(ui("Veza sa serverom baze „%1“ je prekinuta; ništa od ove radnje nije "
                               "upisano, a sledeća radnja ponovo otvara vezu.")
                                .arg(server_),
                            SQLITE_CANTOPEN);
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

namespace {

// The statement in the server's dialect; its parameters are added to
// `parameters` in the order they first appear, shared with the parts
// translated on the way (a call's arguments).
QString translated(const QString& text, QStringList& parameters) {
    static const QRegularExpression dollarTag(QStringLiteral("\\G\\$\\w*\\$"));
    static const QRegularExpression nocase(QStringLiteral("\\G\\s+nocase\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or a quoted name goes through as it is.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += text.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += text.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$') && dollarTag.match(text, i).hasMatch()) {
            // A body in the server's own dollar quotes (a DO block) is its own.
            const QRegularExpressionMatch tag = dollarTag.match(text, i);
            const qsizetype end = text.indexOf(tag.captured(), tag.capturedEnd());
            const qsizetype stop = end < 0 ? n : end + tag.capturedLength();
            out += text.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || text[i - 1] != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(text[j])) {
                ++j;
            }
            const QString name = text.mid(i + 1, j - i - 1).toLower();
            qsizetype index = parameters.indexOf(name);
            if (index < 0) {
                parameters << name;
                index = parameters.size() - 1;
            }
            out += QLatin1Char('$') + QString::number(index + 1);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && isWordChar(text[j])) {
                ++j;
            }
            const QString word = text.mid(i, j - i);
            const QString lower = word.toLower();
            qsizetype k = j;
            while (k < n && text[k].isSpace()) {
                ++k;
            }
            const bool call = k < n && text[k] == QLatin1Char('(');
            if (lower == QLatin1String("true") || lower == QLatin1String("false")) {
                out += lower == QLatin1String("true") ? QLatin1Char('1') : QLatin1Char('0');
                i = j;
            } else if (lower == QLatin1String("like")) {
                out += QStringLiteral("ilike");
                i = j;
            } else if ((lower == QLatin1String("lower") || lower == QLatin1String("upper")) &&
                       call) {
                const qsizetype close = closingParen(text, k);
                out += asciiFolded(lower, translated(text.mid(k + 1, close - k - 1), parameters));
                i = close + 1;
            } else if (lower == QLatin1String("collate") && nocase.match(text, j).hasMatch()) {
                const qsizetype start = operandStart(out);
                const QString operand = out.mid(start);
                out.truncate(start);
                out += asciiFolded(QStringLiteral("lower"), operand.trimmed()) + QLatin1Char(' ');
                i = nocase.match(text, j).capturedEnd();
            } else if (lower == QLatin1String("group_concat") && call) {
                const qsizetype close = closingParen(text, k);
                const QStringList arguments = splitTopLevel(text.mid(k + 1, close - k - 1));
                const QString separator = arguments.size() > 1
                                              ? translated(arguments[1], parameters)
                                              : QStringLiteral("','");
                out += QStringLiteral("string_agg((") + translated(arguments.value(0), parameters) +
                       QStringLiteral(")::text,") + separator + QLatin1Char(')');
                i = close + 1;
            } else if (lower == QLatin1String("last_insert_rowid") && call) {
                out += QStringLiteral("lastval()");
                i = closingParen(text, k) + 1;
            } else if (lower == QLatin1String("in") && call) {
                const qsizetype close = closingParen(text, k);
                if (close > k && text.mid(k + 1, close - k - 1).trimmed().isEmpty()) {
                    out += QStringLiteral("in (null)");
                    i = close + 1;
                } else {
                    out += word;
                    i = j;
                }
            } else {
                out += word;
                i = j;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

PostgresEngine::Translation PostgresEngine::translate(const QString& text) {
    Translation t;
    t.sql = nullsAsOnTheFile(translated(text, t.parameters)).toUtf8();
    return t;
}

std::unique_ptr<EngineStatement> PostgresEngine::prepare(const QString& sql) {
    Translation t = translate(serverDdl(sql));
    if (t.sql.trimmed().isEmpty()) {
        throw DatabaseError(ui("Prazan SQL upit."), SQLITE_MISUSE);
    }
    return std::make_unique<PostgresStatement>(*this, std::move(t));
}

void PostgresEngine::execDirect(const QString& sql) {
    checkStop();
    reconnectIfLost();
    for (const QString& statement : statementsOf(sql)) {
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
        const QByteArray text = translate(serverDdl(statement)).sql;
        PGresult* r = PQexec(conn_, text.constData());
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // A COMMIT the server did not answer with a failure of its own
            // (the connection went, the session was terminated while
            // committing) may have been done.
            const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if (word == QLatin1String("COMMIT") &&
                (PQstatus(conn_) != CONNECTION_OK || state.isEmpty() || state.startsWith("57P") ||
                 state.startsWith("08"))) {
                const QString detail = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
                PQclear(r);
                writing_ = false;
                throw CommitUnknown(ui("Veza sa serverom baze „%1“ je prekinuta dok je upis "
                                       "potvrđivan; nije poznato da li je upisano.")
                                        .arg(server_),
                                    SQLITE_IOERR, detail);
            }
            failWith(r);
        }
        PQclear(r);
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
    PGresult* r = PQexec(conn_, sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        failWith(r);
    }
    PQclear(r);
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
        PQclear(PQexec(conn_, "ROLLBACK"));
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
        PGresult* r = PQexec(conn_, "ROLLBACK");
        PQclear(r);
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
        throw DatabaseError(ui("Rad sa bazom je prekinut."), SQLITE_INTERRUPT);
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
    PGresult* r = PQprepare(conn_, name.constData(), sql.constData(),
                            static_cast<int>(types.size()), types.data());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        failWith(r);
    }
    PQclear(r);
    kept_.emplace(key, name);
    return name;
}

QByteArray PostgresEngine::newName(const char* prefix) {
    return QByteArray(prefix) + "_orvaks_" + QByteArray::number(++names_);
}

void PostgresEngine::fail(const QByteArray& sqlState, const QString& message) const {
    throw PostgresErrors::serverError(server_, sqlState, message, PQstatus(conn_) != CONNECTION_OK);
}

void PostgresEngine::failWith(PGresult* r) const {
    const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    QString message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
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
    PGresult* r = PQexec(conn_, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        failWith(r);
    }
    PQclear(r);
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
    while ((r = PQgetResult(conn_)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && message.isEmpty()) {
            state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        }
        PQclear(r);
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
    PGresult* r = PQexec(conn_, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT) {
        failWith(r);
    }
    PQclear(r);
    for (;;) {
        char* buffer = nullptr;
        const int n = PQgetCopyData(conn_, &buffer, 0);
        if (n < 0) {
            break;
        }
        row(QByteArrayView(buffer, n));
        PQfreemem(buffer);
    }
    while ((r = PQgetResult(conn_)) != nullptr) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            failWith(r);
        }
        PQclear(r);
    }
}
