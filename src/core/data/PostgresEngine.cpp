#include "core/data/PostgresEngine.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <exception>

#include "core/common/Natpis.h"
#include "core/common/ProcessSecrets.h"
#include "core/data/DatabaseError.h"
#include "core/data/PgPipeline.h"
#include "core/data/PgResult.h"
#include "core/data/PostgresDialect.h"
#include "core/data/PostgresErrors.h"
#include "core/data/PostgresStatement.h"
#include "core/data/UlogeRegistra.h"

PostgresEngine::PostgresEngine(
    const QString& address, bool readOnly,
    const std::function<std::optional<QString>(const QString&)>& passwordPrompt,
    std::function<void()> serverChanged)
    : server_(withoutPassword(address)), serverChanged_(std::move(serverChanged)) {
    const QByteArray dbname = address.trimmed().toUtf8();
    // Of several hosts only the one that takes writes is used: a standby
    // answers from a moment that may lag behind, and refuses every write.
    bool onlyPrimary = false;
    if (PQconninfoOption* options = PQconninfoParse(dbname.constData(), nullptr)) {
        bool severalHosts = false;
        bool attrsGiven = false;
        for (const PQconninfoOption* o = options; o->keyword; ++o) {
            const QByteArrayView key(o->keyword);
            if ((key == "host" || key == "hostaddr") && o->val && std::strchr(o->val, ',')) {
                severalHosts = true;
            }
            if (key == "target_session_attrs" && o->val && *o->val) {
                attrsGiven = true;
            }
        }
        PQconninfoFree(options);
        onlyPrimary = severalHosts && !attrsGiven;
    }
    const auto connect = [&dbname, onlyPrimary](const QByteArray* password) {
        std::vector<const char*> keys{"dbname", "application_name", "client_encoding",
                                      "connect_timeout"};
        std::vector<const char*> values{dbname.constData(), "orvaks", "UTF8", "10"};
        if (onlyPrimary) {
            keys.push_back("target_session_attrs");
            values.push_back("read-write");
        }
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
    connectedTo_ = connectedTo();
}

QString PostgresEngine::connectedTo() const {
    return QString::fromUtf8(PQhost(conn_)) + QLatin1Char(':') + QString::fromUtf8(PQport(conn_));
}

void PostgresEngine::setUpSession() {
    // In one round trip. Nobody waits forever: a lock another session holds
    // too long fails the statement waiting for it, a statement that runs
    // away is stopped, and a session left inside a transaction (its program
    // frozen) is ended by the server, letting go of what it held. A session
    // that must only read (a backup's snapshot, the check beside the window)
    // is refused rather than left able to write.
    runCommand(readOnly_ ? "SET client_min_messages = warning; SET lock_timeout = '20s'; SET "
                           "statement_timeout = '15min'; SET idle_in_transaction_session_timeout "
                           "= '60s'; SET default_transaction_read_only = on"
                         : "SET client_min_messages = warning; SET lock_timeout = '20s'; SET "
                           "statement_timeout = '15min'; SET idle_in_transaction_session_timeout "
                           "= '60s'");
}

void PostgresEngine::reconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_OK) {
        return;
    }
    // A write of this session's lost transaction is gone with it: the
    // command is told so, never carried on (its COMMIT would find no
    // transaction on the new session and pass as done).
    const bool lostWrite = transactions_.connectionReset();
    // Locks put off in a transaction the connection took with it go too;
    // ones that begin a transaction begin it on the new one.
    if (!pending_.empty() && pending_.front().sql != "BEGIN") {
        pending_.clear();
        pendingWrites_ = 0;
    }
    PQreset(conn_);
    ++generation_;
    kept_.clear();
    savepoints_ = 0;
    if (PQstatus(conn_) != CONNECTION_OK) {
        throw DatabaseError(ui("Server baze „%1“ nije dostupan. Proverite da li server radi i "
                               "da li je adresa ispravna (Opcije.ini, Server=).")
                                .arg(server_),
                            DatabaseError::Kind::CantOpen,
                            QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    }
    setUpSession();
    if (const QString now = connectedTo(); now != connectedTo_) {
        connectedTo_ = now;
        if (serverChanged_) {
            serverChanged_();
        }
    }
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

namespace {

// A URI's parts as libpq reads them, "scheme://userinfo@hosts/db?query";
// QUrl cannot hold the several hosts of a primary and its standbys.
const QRegularExpression& uriParts() {
    static const QRegularExpression parts(
        QStringLiteral("^(postgres(?:ql)?://)(?:([^@/?]*)@)?([^?]*)(?:\\?(.*))?$"),
        QRegularExpression::DotMatchesEverythingOption);
    return parts;
}

bool isUri(const QString& a) {
    return a.startsWith(QLatin1String("postgresql://")) ||
           a.startsWith(QLatin1String("postgres://"));
}

bool isSecretParameter(const QString& item) {
    const QString key = item.section(QLatin1Char('='), 0, 0);
    return key == QLatin1String("password") || key == QLatin1String("sslpassword");
}

}  // namespace

bool PostgresEngine::hasPassword(const QString& address) {
    const QString a = address.trimmed();
    if (isUri(a)) {
        const QRegularExpressionMatch m = uriParts().match(a);
        if (m.captured(2).contains(QLatin1Char(':'))) {
            return true;
        }
        const QStringList items = m.captured(4).split(QLatin1Char('&'), Qt::SkipEmptyParts);
        return std::any_of(items.begin(), items.end(), isSecretParameter);
    }
    static const QRegularExpression key(QStringLiteral("\\b(ssl)?password\\s*="));
    return key.match(a).hasMatch();
}

QString PostgresEngine::withoutPassword(const QString& address) {
    const QString a = address.trimmed();
    if (isUri(a)) {
        const QRegularExpressionMatch m = uriParts().match(a);
        QString out = m.captured(1);
        if (m.hasCaptured(2)) {
            out += m.captured(2).section(QLatin1Char(':'), 0, 0) + QLatin1Char('@');
        }
        out += m.captured(3);
        QStringList items = m.captured(4).split(QLatin1Char('&'), Qt::SkipEmptyParts);
        items.removeIf(isSecretParameter);
        if (!items.isEmpty()) {
            out += QLatin1Char('?') + items.join(QLatin1Char('&'));
        }
        return out;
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
    return makePostgresStatement(*this, std::move(t));
}

void PostgresEngine::execDirect(const QString& sql) {
    checkStop();
    reconnectIfLost();
    for (const QString& statement : PostgresDialect::statementsOf(sql)) {
        const QString word = statement.trimmed().toUpper();
        if (word == QLatin1String("BEGIN")) {
            transactions_.begin();
            continue;
        }
        if (word.startsWith(QLatin1String("SAVEPOINT")) ||
            word.startsWith(QLatin1String("RELEASE"))) {
            // Nothing to answer: goes with the next statement, a RELEASE
            // right before COMMIT not at all (COMMIT releases it).
            putOff(statement);
            continue;
        }
        bool begins = false;
        std::vector<Pending> before;
        const bool ends = word == QLatin1String("COMMIT") || word == QLatin1String("ROLLBACK");
        if (ends) {
            // Locks and savepoints put off with nothing after them hold
            // nothing; writes put off go with a COMMIT, and are undone by a
            // ROLLBACK as anything else.
            before = takePending(begins);
            if (word == QLatin1String("ROLLBACK") || !hasWrites(before)) {
                before.clear();
                begins = false;
            }
            if (!transactions_.end() && !begins) {
                continue;
            }
        } else {
            before = takePending(begins);
            if (!word.startsWith(QLatin1String("ROLLBACK TO"))) {
                begins = transactions_.beginWithStatement() || begins;
            }
        }
        if (begins && (before.empty() || before.front().sql != "BEGIN")) {
            before.insert(before.begin(), Pending::of("BEGIN"));
        }
        const PgPipeline::Step step{
            PgPipeline::Step::Kind::Query,
            {},
            PostgresDialect::translate(PostgresDialect::serverDdl(statement)).sql,
            nullptr,
            nullptr};
        std::vector<PgResult> results = sendWith(std::move(before), &step);
        PgResult r = firstFailure(results);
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
                transactions_.forgetWrite();
                throw CommitUnknown(ui("Veza sa serverom baze „%1“ je prekinuta dok je upis "
                                       "potvrđivan; nije poznato da li je upisano.")
                                        .arg(server_),
                                    DatabaseError::Kind::ConnectionLost, detail);
            }
            failWith(std::move(r));
        }
        if (ends) {
            transactions_.end();
        }
    }
}

bool PostgresEngine::beganOnLostSession(bool begins) {
    if (!begins || PQstatus(conn_) == CONNECTION_OK) {
        return false;
    }
    // An idle session the server had ended (a restart): nothing of a
    // transaction was on it, so the work begins again on a new one.
    transactions_.forgetWrite();
    reconnectIfLost();
    transactions_.beginWithStatement();
    return true;
}

bool PostgresEngine::failed(const PgResult& r) {
    return r.status() != PGRES_COMMAND_OK && r.status() != PGRES_TUPLES_OK;
}

PgResult PostgresEngine::firstFailure(std::vector<PgResult>& results) {
    // What follows a failure in a pipeline was not run (aborted); a step
    // without an answer (the connection broke) is a failure too.
    for (PgResult& r : results) {
        if (failed(r)) {
            return std::move(r);
        }
    }
    return std::move(results.back());
}

bool PostgresEngine::hasWrites(const std::vector<Pending>& statements) {
    return std::any_of(statements.begin(), statements.end(),
                       [](const Pending& p) { return p.write; });
}

void PostgresEngine::putOff(const QString& sql) {
    checkStop();
    reconnectIfLost();
    beginWithNext();
    pending_.push_back(
        Pending::of(PostgresDialect::translate(PostgresDialect::serverDdl(sql)).sql));
}

void PostgresEngine::putOffWrite(const QByteArray& sql, const std::vector<Oid>& types,
                                 const std::vector<const char*>& values) {
    beginWithNext();
    Pending p{sql, types, {}, {}, true};
    for (const char* v : values) {
        p.nulls.push_back(v == nullptr);
        p.values.emplace_back(v ? QByteArray(v) : QByteArray());
    }
    pending_.push_back(std::move(p));
    // The server answers each in the same round trip: a few hundred answers
    // fit the socket's buffers while the rest is still being sent.
    if (++pendingWrites_ >= 500) {
        sendPending();
    }
}

std::vector<PostgresEngine::Pending> PostgresEngine::takePending(bool& begins) {
    begins = !pending_.empty() && pending_.front().sql == "BEGIN";
    pendingWrites_ = 0;
    return std::exchange(pending_, {});
}

std::vector<PgResult> PostgresEngine::sendWith(std::vector<Pending> before,
                                               const PgPipeline::Step* last) {
    const bool begins = !before.empty() && before.front().sql == "BEGIN";
    for (int attempt = 0;; ++attempt) {
        std::vector<PgResult> results;
        if (!hasWrites(before) &&
            (!last || (last->kind == PgPipeline::Step::Kind::Query && !last->values))) {
            // Statements without parameters: one message of the simple
            // protocol, whose answer is the last one's (or the first
            // failure).
            QByteArrayList texts;
            for (const Pending& p : before) {
                texts << p.sql;
            }
            if (last) {
                texts << last->sql;
            }
            results.emplace_back(PQexec(conn_, texts.join(';').constData()));
        } else {
            std::vector<std::vector<const char*>> pointers;
            std::vector<PgPipeline::Step> steps = stepsOf(before, pointers);
            if (last) {
                steps.push_back(*last);
            }
            results = PgPipeline::run(conn_, steps);
        }
        if (attempt == 0 && beganOnLostSession(begins)) {
            continue;
        }
        return results;
    }
}

void PostgresEngine::sendPending() {
    if (pending_.empty()) {
        return;
    }
    bool begins = false;
    std::vector<PgResult> results = sendWith(takePending(begins), nullptr);
    if (PgResult r = firstFailure(results); failed(r)) {
        failWith(std::move(r));
    }
}

PgResult PostgresEngine::runWithPending(const QByteArray& sql, const std::vector<Oid>& types,
                                        const std::vector<const char*>& values, bool kept) {
    bool begins = false;
    const std::vector<Pending> before = takePending(begins);
    QByteArray key;
    if (kept) {
        key = sql;
        for (const Oid t : types) {
            key += '\0' + QByteArray::number(t);
        }
    }
    for (int attempt = 0;; ++attempt) {
        // The kept statement is prepared in the same round trip the first
        // time (and on a new connection, which has none).
        const auto it = kept ? kept_.find(key) : kept_.end();
        const bool prepares = kept && it == kept_.end();
        const QByteArray name = !kept ? QByteArray() : prepares ? newName("k") : it->second;
        std::vector<std::vector<const char*>> pointers;
        std::vector<PgPipeline::Step> steps = stepsOf(before, pointers);
        if (prepares) {
            steps.push_back({PgPipeline::Step::Kind::Prepare, name, sql, &types, nullptr});
        }
        steps.push_back(
            kept ? PgPipeline::Step{PgPipeline::Step::Kind::Prepared, name, {}, nullptr, &values}
                 : PgPipeline::Step{PgPipeline::Step::Kind::Query, {}, sql, &types, &values});
        std::vector<PgResult> results = PgPipeline::run(conn_, steps);
        if (attempt == 0 && beganOnLostSession(begins)) {
            continue;
        }
        if (prepares && results[before.size()].status() == PGRES_COMMAND_OK) {
            kept_.emplace(key, name);
        }
        PgResult r = firstFailure(results);
        if (failed(r)) {
            failWith(std::move(r));
        }
        return r;
    }
}

std::vector<PgPipeline::Step> PostgresEngine::stepsOf(
    const std::vector<Pending>& statements, std::vector<std::vector<const char*>>& pointers) {
    pointers.assign(statements.size(), {});
    std::vector<PgPipeline::Step> steps;
    for (size_t i = 0; i < statements.size(); ++i) {
        const Pending& p = statements[i];
        for (size_t v = 0; v < p.values.size(); ++v) {
            pointers[i].push_back(p.nulls[v] ? nullptr : p.values[v].constData());
        }
        steps.push_back({PgPipeline::Step::Kind::Query, {}, p.sql, &p.types, &pointers[i]});
    }
    return steps;
}

bool PostgresEngine::mayRunReadAgain() const {
    return transactions_.mayRunReadAgain();
}

bool PostgresEngine::inTransaction() {
    return transactions_.inTransaction();
}

void PostgresEngine::beginForWrite() {
    sendPending();
    transactions_.beginForWrite();
}

void PostgresEngine::beginWithNext() {
    if (transactions_.beginWithStatement() &&
        (pending_.empty() || pending_.front().sql != "BEGIN")) {
        pending_.insert(pending_.begin(), Pending::of("BEGIN"));
    }
}

void PostgresEngine::runCommand(const char* sql) {
    PgResult r(PQexec(conn_, sql));
    if (r.status() != PGRES_COMMAND_OK) {
        failWith(std::move(r));
    }
}

bool PostgresEngine::cursorOpening(const QByteArray& name) {
    return transactions_.cursorOpening(name);
}

bool PostgresEngine::cursorClosing(const QByteArray& name) {
    return transactions_.cursorClosing(name);
}

void PostgresEngine::rollbackAndBegin() noexcept {
    pending_.clear();
    pendingWrites_ = 0;
    transactions_.rollbackAndBegin();
    savepoints_ = 0;
}

void PostgresEngine::beginSnapshot() {
    sendPending();
    transactions_.beginSnapshot();
}

void PostgresEngine::endSnapshot() noexcept {
    pending_.clear();
    pendingWrites_ = 0;
    transactions_.endSnapshot();
}

void PostgresEngine::statementFailed() {
    if (transactions_.statementFailed(savepoints_ > 0)) {
        rollbackAndBegin();
    }
}

QStringList PostgresEngine::tableNames() {
    auto st = prepare(QStringLiteral("select lower(c.relname) from pg_class c where c.relkind in "
                                     "('r','p') and c.relnamespace=") +
                      UlogeRegistra::semaRegistraSql());
    st->setWholeResult();
    QStringList out;
    for (st->run({}); st->atRow(); st->next()) {
        out << QString::fromUtf8(st->text(0));
    }
    return out;
}

void PostgresEngine::lockRow(const QString& table, qint64 id) {
    // Not through prepare(): a row lock cannot be read through a cursor
    // that outlives the transaction. Put off to go with the next statement.
    putOff(QStringLiteral("select id from %1 where id=%2 for no key update")
               .arg(table, QString::number(id)));
}

void PostgresEngine::hold(const QString& what, qint64 id, bool shared) {
    // An advisory lock of this transaction, keyed by the register's schema
    // and the name beside the id (ids past 2^32 may share a key with another:
    // then one waits for the other, nothing worse).
    putOff(QStringLiteral("select %1((hashtext(current_schema() || '.%2')::bigint << 32) # %3)")
               .arg(shared ? QLatin1String("pg_advisory_xact_lock_shared")
                           : QLatin1String("pg_advisory_xact_lock"),
                    what, QString::number(id)));
}

QString PostgresEngine::userName() {
    reconnectIfLost();
    return QString::fromUtf8(PQuser(conn_));
}

std::vector<bool> PostgresEngine::mayDo(const std::vector<Right>& rights) {
    if (rights.empty()) {
        return {};
    }
    // A right granted on some columns only (a counter's corrections) is a
    // right to the command; deleting is the table's alone. All of them in one
    // statement.
    QStringList columns;
    std::vector<BoundValue> values;
    values.reserve(rights.size() * 2);
    for (const Right& r : rights) {
        const int n = static_cast<int>(values.size());
        columns << (QLatin1String(r.privilege) == QLatin1String("DELETE")
                        ? QStringLiteral("has_table_privilege(:p%1, :p%2)")
                        : QStringLiteral("has_any_column_privilege(:p%1, :p%2)"))
                       .arg(n)
                       .arg(n + 1);
        values.push_back({BoundValue::Kind::Text, 0, 0, r.table.toUtf8()});
        values.push_back({BoundValue::Kind::Text, 0, 0, QByteArray(r.privilege)});
    }
    auto st =
        prepare(QStringLiteral("select not current_setting('transaction_read_only')::bool, ") +
                columns.join(QStringLiteral(", ")));
    st->setWholeResult();
    std::vector<const BoundValue*> bound;
    for (const BoundValue& v : values) {
        bound.push_back(&v);
    }
    st->run(bound);
    std::vector<bool> out;
    const bool writes = st->integer(0) != 0;
    for (size_t i = 0; i < rights.size(); ++i) {
        out.push_back(writes && st->integer(static_cast<int>(i) + 1) != 0);
    }
    return out;
}

bool PostgresEngine::readOnly() {
    auto st = prepare(QStringLiteral("select current_setting('transaction_read_only')='on' or "
                                     "not coalesce((select has_table_privilege(c.oid,'INSERT') "
                                     "from pg_class c where c.relname='cekovi' and "
                                     "c.relnamespace=") +
                      UlogeRegistra::semaRegistraSql() + QStringLiteral("), 1=0)"));
    st->setWholeResult();
    st->run({});
    return st->integer(0) != 0;
}

QString PostgresEngine::whyNoAccess() {
    auto st = prepare(QStringLiteral("select current_user, coalesce((select "
                                     "has_schema_privilege(c.relnamespace,'USAGE') and "
                                     "has_table_privilege(c.oid,'SELECT') from pg_class c where "
                                     "c.relname='cekovi' and c.relnamespace=") +
                      UlogeRegistra::semaRegistraSql() +
                      QStringLiteral("), 1=1), current_database(), (select nspname from "
                                     "pg_namespace where oid=") +
                      UlogeRegistra::semaRegistraSql() + QStringLiteral(")"));
    st->setWholeResult();
    st->run({});
    if (st->integer(1) != 0) {
        return {};
    }
    const QString user = QString::fromUtf8(st->text(0));
    const UlogeRegistra::Nazivi uloge =
        UlogeRegistra::zaRegistar(QString::fromUtf8(st->text(2)), QString::fromUtf8(st->text(3)));
    return ui("Korisnik „%1“ nema prava na registar čekova na serveru „%2“. Administrator mu "
              "dodeljuje ulogu blagajne ili kancelarije, npr. u psql-u: GRANT %3 TO %4; (ili "
              "%5).")
        .arg(user, server_, UlogeRegistra::identifikator(uloge.blagajna),
             UlogeRegistra::identifikator(user), UlogeRegistra::identifikator(uloge.kancelarija));
}

int PostgresEngine::schemaVersion() {
    if (!tableNames().contains(QStringLiteral("orvaks_sema"))) {
        return 0;
    }
    auto st = prepare(QStringLiteral("select coalesce(max(verzija),0) from orvaks_sema"));
    st->setWholeResult();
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
    sendPending();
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
    sendPending();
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
