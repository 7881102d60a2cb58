#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

#include "core/data/Engine.h"

class Connection;

// A statement on the shared connection, built from lines, with named
// parameters (":name") bound by kind. A name used twice in the text is one
// parameter. Rows are read in order; columns are found by name without regard
// to case, or by position. NULL reads as 0, the empty text, false or day 0.
class Query {
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // The statement text. Changing it drops the prepared statement and the
    // bound values.
    void clear();
    void add(const QString& line);
    void setSql(const QString& text);
    QString sql() const { return lines_.join(QLatin1Char('\n')); }
    Connection& connection() const { return connection_; }

    void bindInt(const QString& name, qint64 value);
    void bindDouble(const QString& name, double value);
    void bindText(const QString& name, const QString& value);
    void bindDate(const QString& name, const QDate& value);
    // A day count since 30 December 1899, fraction kept.
    void bindDateTime(const QString& name, double serial);
    void bindFlag(const QString& name, bool value);
    void bindNull(const QString& name);

    // The id of the row this connection inserted last, read the one way
    // every insert reads it: "select last_insert_rowid() as <alias>".
    static qint64 lastInsertRowId(Connection& connection,
                                  const QString& alias = QStringLiteral("br"));

    // The statement gives a few rows at most (a lookup by key), or it is a
    // write run again and again with the same text (an entry's insert); on a
    // server it then runs in one round trip on a plan kept for the
    // connection, not prepared for this query and let go after it. Not for a
    // text made anew each time (a list of ids written into it). Until the
    // text changes.
    void setFewRows() { fewRows_ = true; }
    // The statement's rows are wanted whole (a page of a list, a line of
    // totals): on a server they come in one round trip, without a cursor,
    // on a plan made for this run only. Until the text changes.
    void setWholeResult() { wholeResult_ = true; }

    // Runs the statement and stands on its first row (eof() when none).
    void open();
    // Runs the statement to its end; returns the number of changed rows.
    int exec();
    // The same for a write whose count nobody reads (a row of an import):
    // on a server it goes with the next statement that needs an answer, a
    // few hundred in one round trip, and a failure is that statement's.
    void execLater();
    void close();
    bool isOpen() const { return open_; }
    bool eof() const { return eof_; }
    void next();

    int columnCount() const;
    QString columnName(int column) const;
    // Throws when the result has no such column.
    int column(QStringView name) const;

    // Ids and other integers as stored: 64 bits.
    qint64 asInteger(int column) const;
    // A small integer (a count, a code, a number per firm): 32 bits,
    // anything beyond them taken to the nearest end.
    int asInt(int column) const;
    double asDouble(int column) const;
    QString asText(int column) const;
    // The text's UTF-8 bytes as the engine holds them, valid until the next
    // row; for copying texts out without a conversion.
    QByteArrayView asUtf8(int column) const;
    bool asFlag(int column) const;
    QDate asDate(int column) const;
    double asDateTime(int column) const;
    bool isNull(int column) const;
    // The value as the register holds it: a 64-bit integer, a double, a
    // text, or an invalid QVariant for NULL.
    QVariant value(int column) const;

    qint64 asInteger(QStringView name) const { return asInteger(column(name)); }
    int asInt(QStringView name) const { return asInt(column(name)); }
    double asDouble(QStringView name) const { return asDouble(column(name)); }
    QString asText(QStringView name) const { return asText(column(name)); }
    bool asFlag(QStringView name) const { return asFlag(column(name)); }
    QDate asDate(QStringView name) const { return asDate(column(name)); }
    double asDateTime(QStringView name) const { return asDateTime(column(name)); }

private:
    friend class Connection;

    void unprepare();
    void prepare();
    void run(bool later = false);
    void step();
    void setValue(const QString& name, BoundValue value);
    void checkRow(int column) const {
        if (!open_ || eof_ || column < 0 || column >= columns_) [[unlikely]] {
            noRow(column);
        }
    }
    [[noreturn]] void noRow(int column) const;

    Connection& connection_;
    QStringList lines_;
    std::map<QString, BoundValue> values_;
    std::unique_ptr<EngineStatement> stmt_;
    bool fewRows_ = false;
    bool wholeResult_ = false;
    // The open statement's column count, so reading a column asks the
    // engine nothing but the value.
    int columns_ = 0;
    bool open_ = false;
    bool eof_ = true;
};
