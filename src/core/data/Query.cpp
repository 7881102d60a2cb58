#include "core/data/Query.h"

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/SqlDate.h"

namespace {
QString parameterKey(const QString& name) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    return key.toLower();
}
}  // namespace

Query::Query(Connection& connection) : connection_(connection) {
    connection_.attach(this);
}

Query::~Query() {
    unprepare();
    connection_.detach(this);
}

void Query::clear() {
    unprepare();
    lines_.clear();
    values_.clear();
}

void Query::add(const QString& line) {
    unprepare();
    values_.clear();
    lines_.append(line);
}

void Query::setSql(const QString& text) {
    clear();
    lines_.append(text);
}

void Query::setValue(const QString& name, Value value) {
    values_[parameterKey(name)] = std::move(value);
}

void Query::bindInt(const QString& name, qint64 value) {
    setValue(name, {Kind::Int, value, 0, {}});
}

void Query::bindDouble(const QString& name, double value) {
    setValue(name, {Kind::Double, 0, value, {}});
}

void Query::bindText(const QString& name, const QString& value) {
    setValue(name, {Kind::Text, 0, 0, value.toUtf8()});
}

void Query::bindDate(const QString& name, const QDate& value) {
    bindDateTime(name, SqlDate::serialFromDate(value));
}

void Query::bindDateTime(const QString& name, double serial) {
    bindDouble(name, SqlDate::toJulian(serial));
}

void Query::bindFlag(const QString& name, bool value) {
    setValue(name, {Kind::Int, value ? 1 : 0, 0, {}});
}

void Query::bindNull(const QString& name) {
    setValue(name, {});
}

void Query::prepare() {
    if (stmt_) {
        return;
    }
    const QByteArray utf8 = sql().toUtf8();
    sqlite3* db = connection_.handle();
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        stmt_ = nullptr;
        connection_.fail(rc);
    }
    if (!stmt_) {
        throw DatabaseError(QStringLiteral("Prazan SQL upit."), SQLITE_MISUSE);
    }
}

void Query::unprepare() {
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    open_ = false;
    eof_ = true;
}

void Query::bindAll() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    const int count = sqlite3_bind_parameter_count(stmt_);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt_, i);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const auto it = values_.find(parameterKey(name));
        if (it == values_.end()) {
            throw DatabaseError(QStringLiteral("Parametar %1 nema vrednost.").arg(name),
                                SQLITE_RANGE);
        }
        const Value& v = it->second;
        int rc = SQLITE_OK;
        switch (v.kind) {
            case Kind::Null:
                rc = sqlite3_bind_null(stmt_, i);
                break;
            case Kind::Int:
                rc = sqlite3_bind_int64(stmt_, i, v.integer);
                break;
            case Kind::Double:
                rc = sqlite3_bind_double(stmt_, i, v.real);
                break;
            case Kind::Text:
                rc = sqlite3_bind_text(stmt_, i, v.text.constData(),
                                       static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
        }
        if (rc != SQLITE_OK) {
            connection_.fail(rc);
        }
    }
}

void Query::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        eof_ = false;
        return;
    }
    eof_ = true;
    if (rc != SQLITE_DONE) {
        open_ = false;
        // The message must be read before the reset replaces it.
        try {
            connection_.fail(rc);
        } catch (...) {
            sqlite3_reset(stmt_);
            throw;
        }
    }
}

qint64 Query::lastInsertRowId(Connection& connection, const QString& alias) {
    Query q(connection);
    q.setSql(QStringLiteral("select last_insert_rowid() as ") + alias);
    q.open();
    return q.asInteger(0);
}

void Query::open() {
    close();
    prepare();
    bindAll();
    connection_.countStatement();
    open_ = true;
    step();
}

int Query::exec() {
    open();
    while (!eof_) {
        step();
    }
    close();
    return sqlite3_changes(connection_.rawHandle());
}

void Query::close() {
    if (stmt_) {
        sqlite3_reset(stmt_);
    }
    open_ = false;
    eof_ = true;
}

void Query::next() {
    if (!open_ || eof_) {
        return;
    }
    step();
}

int Query::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Query::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

int Query::column(QStringView name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (QString::compare(columnName(i), name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw DatabaseError(QStringLiteral("Kolona '%1' nije pronađena.").arg(name), SQLITE_ERROR);
}

void Query::checkRow(int column) const {
    if (!open_ || eof_) {
        throw DatabaseError(QStringLiteral("Upit nema tekući red."), SQLITE_MISUSE);
    }
    if (column < 0 || column >= columnCount()) {
        throw DatabaseError(QStringLiteral("Kolona %1 ne postoji.").arg(column), SQLITE_RANGE);
    }
}

bool Query::isNull(int column) const {
    checkRow(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Query::value(int column) const {
    checkRow(column);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        default:
            return QVariant(asText(column));
    }
}

qint64 Query::asInteger(int column) const {
    checkRow(column);
    return sqlite3_column_int64(stmt_, column);
}

int Query::asInt(int column) const {
    return static_cast<int>(std::clamp<qint64>(asInteger(column), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

double Query::asDouble(int column) const {
    checkRow(column);
    return sqlite3_column_double(stmt_, column);
}

QString Query::asText(int column) const {
    checkRow(column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QByteArrayView Query::asUtf8(int column) const {
    checkRow(column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

bool Query::asFlag(int column) const {
    checkRow(column);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return false;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt_, column) != 0;
        default:
            return sqlite3_column_double(stmt_, column) != 0.0;
    }
}

double Query::asDateTime(int column) const {
    checkRow(column);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return SqlDate::serialFromStoredNumber(sqlite3_column_double(stmt_, column));
        default: {
            const QString text = asText(column);
            const auto serial = SqlDate::serialFromIsoText(text);
            if (!serial) {
                throw DatabaseError(QStringLiteral("Neispravan datum u bazi: '%1' (kolona %2).")
                                        .arg(text, columnName(column)),
                                    SQLITE_MISMATCH);
            }
            return *serial;
        }
    }
}

QDate Query::asDate(int column) const {
    return SqlDate::dateFromSerial(asDateTime(column));
}
