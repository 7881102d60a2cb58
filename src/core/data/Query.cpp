/*
 * Wraps one engine statement for the Connection. Text is collected in lines and values are bound
 * under lower-case names without the colon. The statement is prepared lazily by open, exec or
 * execLater and reused until the text changes. Each typed getter first checks that a row is
 * current and the column in range. Misuse such as an unbound parameter, an unknown column or a bad
 * stored date throws DatabaseError of kind Misuse.
 */
#include "core/data/Query.h"

#include <algorithm>
#include <limits>

#include "core/common/Natpis.h"
#include "core/data/Connection.h"
#include "core/data/DatabaseError.h"
#include "core/data/SqlDate.h"

namespace {
// Strips one leading colon and lower-cases, so ":Danas" and "danas" bind the same value.
QString parameterKey(const QString& name) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    return key.toLower();
}
}  // namespace

// Registered with the connection for its lifetime; the destructor drops the statement before
// detaching.
Query::Query(Connection& connection) : connection_(connection) {
    connection_.attach(this);
}

Query::~Query() {
    unprepare();
    connection_.detach(this);
}

void Query::clear() {
    unprepare();
    fewRows_ = false;
    wholeResult_ = false;
    lines_.clear();
    values_.clear();
}

// Appending a line drops the prepared statement and the bound values but keeps the few-rows and
// whole-result settings, which only clear() resets.
void Query::add(const QString& line) {
    unprepare();
    values_.clear();
    lines_.append(line);
}

void Query::setSql(const QString& text) {
    clear();
    lines_.append(text);
}

void Query::setValue(const QString& name, BoundValue value) {
    values_[parameterKey(name)] = std::move(value);
}

void Query::bindInt(const QString& name, qint64 value) {
    setValue(name, {BoundValue::Kind::Int, value, 0, {}});
}

void Query::bindDouble(const QString& name, double value) {
    setValue(name, {BoundValue::Kind::Double, 0, value, {}});
}

void Query::bindText(const QString& name, const QString& value) {
    setValue(name, {BoundValue::Kind::Text, 0, 0, value.toUtf8()});
}

// A date goes through its day serial and then SqlDate::toJulian, so it is bound as a double, like
// bindDateTime.
void Query::bindDate(const QString& name, const QDate& value) {
    bindDateTime(name, SqlDate::serialFromDate(value));
}

void Query::bindDateTime(const QString& name, double serial) {
    bindDouble(name, SqlDate::toJulian(serial));
}

void Query::bindFlag(const QString& name, bool value) {
    setValue(name, {BoundValue::Kind::Int, value ? 1 : 0, 0, {}});
}

void Query::bindNull(const QString& name) {
    setValue(name, {});
}

// Returns at once while a statement is prepared, so reopening with new values reuses it; the two
// settings reach the statement only here.
void Query::prepare() {
    if (stmt_) {
        return;
    }
    stmt_ = connection_.engine().prepare(sql());
    if (fewRows_) {
        stmt_->setFewRows();
    }
    if (wholeResult_) {
        stmt_->setWholeResult();
    }
}

void Query::unprepare() {
    stmt_.reset();
    open_ = false;
    eof_ = true;
}

// Each parameter the statement names must have a bound value; the first missing one throws before
// anything runs. Values go as pointers into values_, which nothing changes during the call.
void Query::run(bool later) {
    const QStringList& names = stmt_->parameters();
    std::vector<const BoundValue*> values;
    values.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) {
        const auto it = values_.find(name);
        if (it == values_.end()) {
            throw DatabaseError(ui("Parametar :%1 nema vrednost.").arg(name),
                                DatabaseError::Kind::Misuse);
        }
        values.push_back(&it->second);
    }
    connection_.run(*stmt_, values, later);
    columns_ = stmt_->columnCount();
    eof_ = !stmt_->atRow();
}

void Query::step() {
    try {
        stmt_->next();
    } catch (...) {
        open_ = false;
        eof_ = true;
        connection_.statementFailed();
        throw;
    }
    eof_ = !stmt_->atRow();
}

qint64 Query::lastInsertRowId(Connection& connection, const QString& alias) {
    Query q(connection);
    // The alias is pasted into the text as given; the value is then read by position 0.
    q.setSql(QStringLiteral("select last_insert_rowid() as ") + alias);
    q.setFewRows();
    q.open();
    return q.asInteger(0);
}

// close() first resets a previous run; open_ is set before running so a failure can clear it
// again.
void Query::open() {
    close();
    prepare();
    connection_.countStatement();
    open_ = true;
    try {
        run();
    } catch (...) {
        open_ = false;
        eof_ = true;
        throw;
    }
}

void Query::execLater() {
    close();
    prepare();
    connection_.countStatement();
    run(true);
    // Nothing is read from a deferred write, so eof() is forced true whatever run reported.
    eof_ = true;
}

int Query::exec() {
    open();
    while (!eof_) {
        step();
    }
    // The change count is read before close(), which resets the statement.
    const int changed = stmt_->changes();
    close();
    return changed;
}

void Query::close() {
    if (stmt_ && open_) {
        stmt_->reset();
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
    return stmt_ ? stmt_->columnCount() : 0;
}

QString Query::columnName(int column) const {
    return stmt_ ? stmt_->columnName(column) : QString();
}

// A linear search without regard to case; with two columns of the same name the first wins.
int Query::column(QStringView name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        if (QString::compare(columnName(i), name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    throw DatabaseError(ui("Kolona '%1' nije pronađena.").arg(name), DatabaseError::Kind::Misuse);
}

// Tells apart the two reasons checkRow fails: no current row, or a column outside the result.
void Query::noRow(int column) const {
    if (!open_ || eof_) {
        throw DatabaseError(ui("Upit nema tekući red."), DatabaseError::Kind::Misuse);
    }
    throw DatabaseError(ui("Kolona %1 ne postoji.").arg(column), DatabaseError::Kind::Misuse);
}

bool Query::isNull(int column) const {
    checkRow(column);
    return stmt_->type(column) == ColumnType::Null;
}

QVariant Query::value(int column) const {
    checkRow(column);
    switch (stmt_->type(column)) {
        case ColumnType::Null:
            return {};
        case ColumnType::Integer:
            return QVariant(static_cast<qlonglong>(stmt_->integer(column)));
        case ColumnType::Real:
            return QVariant(stmt_->real(column));
        case ColumnType::Text:
            break;
    }
    return QVariant(asText(column));
}

qint64 Query::asInteger(int column) const {
    checkRow(column);
    return stmt_->integer(column);
}

// Clamped, not truncated: 3000000000 reads as 2147483647, and anything below the int range as its
// minimum.
int Query::asInt(int column) const {
    return static_cast<int>(std::clamp<qint64>(asInteger(column), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

double Query::asDouble(int column) const {
    checkRow(column);
    return stmt_->real(column);
}

QString Query::asText(int column) const {
    checkRow(column);
    const QByteArrayView text = stmt_->text(column);
    // A null view gives a null QString.
    return text.isNull() ? QString() : QString::fromUtf8(text);
}

QByteArrayView Query::asUtf8(int column) const {
    checkRow(column);
    return stmt_->text(column);
}

bool Query::asFlag(int column) const {
    checkRow(column);
    switch (stmt_->type(column)) {
        case ColumnType::Null:
            return false;
        case ColumnType::Integer:
            return stmt_->integer(column) != 0;
        default:
            return stmt_->real(column) != 0.0;
    }
}

// NULL gives day 0; integers and reals go through serialFromStoredNumber; text must parse as ISO
// date text, otherwise it throws naming the text and the column.
double Query::asDateTime(int column) const {
    checkRow(column);
    switch (stmt_->type(column)) {
        case ColumnType::Null:
            return 0;
        case ColumnType::Integer:
        case ColumnType::Real:
            return SqlDate::serialFromStoredNumber(stmt_->real(column));
        case ColumnType::Text:
            break;
    }
    const QString text = asText(column);
    const auto serial = SqlDate::serialFromIsoText(text);
    if (!serial) {
        throw DatabaseError(
            ui("Neispravan datum u bazi: '%1' (kolona %2).").arg(text, columnName(column)),
            DatabaseError::Kind::Misuse);
    }
    return *serial;
}

QDate Query::asDate(int column) const {
    return SqlDate::dateFromSerial(asDateTime(column));
}
