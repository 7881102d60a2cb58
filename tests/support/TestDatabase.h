#pragma once

#include <QString>

#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Schema.h"
#include "core/data/Transaction.h"
#include "support/TempFolder.h"

// An empty database file with the program's tables, and its connection.
class TestDatabase {
public:
    TestDatabase() {
        Schema::createDatabase(path(), false);
        connection.setDatabaseName(path());
    }
    QString path() const { return folder.file(QStringLiteral("baza.db")); }

    // Runs one statement and returns the first column of its first row.
    QString scalar(const QString& sql) {
        Query q(connection);
        q.setSql(sql);
        q.open();
        return q.eof() ? QString() : q.asText(0);
    }

    TempFolder folder;
    Connection connection;
    Transaction transaction{connection};
};
