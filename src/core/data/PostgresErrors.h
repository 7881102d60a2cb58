#pragma once

#include <QByteArray>
#include <QString>

#include "core/data/DatabaseError.h"

// The server's failures as the user reads them: what happened, where, and
// what to mend, in Serbian, with the server's own words after it. The same
// sentence as the file's for the same trouble (DatabaseError's kinds).
namespace PostgresErrors {

// A connection the server refused or could not be made: `address` as
// written (its options), `detail` libpq's text.
DatabaseError connectionRefused(const QString& server, const QString& address,
                                const QString& detail, bool needsPassword);
// A failed statement, by its SQLSTATE; `connectionLost` when the connection
// went with it.
DatabaseError serverError(const QString& server, const QByteArray& sqlState, const QString& message,
                          bool connectionLost);

}  // namespace PostgresErrors
