#include "core/data/Transaction.h"

#include <sqlite3.h>

#include <QString>

#include "core/data/Connection.h"

bool Transaction::active() const {
    return connection_.connected() && sqlite3_get_autocommit(connection_.rawHandle()) == 0;
}

void Transaction::commitRetaining() {
    if (active()) {
        try {
            connection_.execDirect(QStringLiteral("COMMIT"));
        } catch (...) {
            // The command is told it failed: what it wrote must not ride in
            // with the next command's commit.
            sqlite3_exec(connection_.rawHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_exec(connection_.rawHandle(), "BEGIN", nullptr, nullptr, nullptr);
            throw;
        }
    }
    connection_.execDirect(QStringLiteral("BEGIN"));
}
