#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's statements are written in the file's dialect (SQLite);
// these give the server the same statements in its own, so that both
// engines find, order and count alike. Pure text work: no server needed.
namespace PostgresDialect {

struct Translation {
    QByteArray sql;
    QStringList parameters;  // by position, lower-case, without ':'
};

// A statement for the server: ":name" parameters become $1, $2… in the
// order they first appear; LIKE, lower(), upper() and COLLATE NOCASE fold
// ASCII alone as the file does; true/false are 1/0; group_concat() is
// string_agg(); last_insert_rowid() is lastval(); "in ()" matches nothing;
// each ORDER BY key puts NULL where the file puts it.
Translation translate(const QString& sql);

// The file's CREATE TABLE and CREATE INDEX as the server takes them (its
// integer key an identity, texts compared by their bytes, an index in the
// file's NULL order); any other statement as it is.
QString serverDdl(const QString& statement);

// The statements of a script, split at the semicolons outside quotes,
// comments and dollar bodies; a statement of comments alone is none.
QStringList statementsOf(const QString& script);

}  // namespace PostgresDialect
