#pragma once

#include <QString>
#include <optional>

#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Registar.h"
#include "core/data/Schema.h"
#include "core/data/Transaction.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

// An empty register with the program's tables, and its connection: a file,
// or a schema on the test server.
class TestDatabase {
public:
    TestDatabase() {
        if (testOnServer()) {
            server_.emplace();
            Connection c;
            Transaction t(c);
            Registar::pripremiServer(c, t, path());
            ServerSchema::numberLikeTheFile(c);
            t.commitRetaining();
        } else {
            Schema::createDatabase(path(), false);
        }
        connection.setDatabaseName(path());
    }
    QString path() const {
        return server_ ? server_->address() : folder.file(QStringLiteral("baza.db"));
    }

    // Runs one statement and returns the first column of its first row.
    QString scalar(const QString& sql) {
        Query q(connection);
        q.setSql(sql);
        q.open();
        return q.eof() ? QString() : q.asText(0);
    }

    TempFolder folder;

private:
    // Dropped after the connection below has closed.
    std::optional<ServerSchema> server_;

public:
    Connection connection;
    Transaction transaction{connection};
};
