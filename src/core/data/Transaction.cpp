#include "core/data/Transaction.h"

#include <sqlite3.h>

#include <QString>

#include "core/data/Connection.h"

bool Transaction::active() const {
    return connection_.connected() && sqlite3_get_autocommit(connection_.rawHandle()) == 0;
}

void Transaction::commitRetaining() {
    if (active()) {
        connection_.execDirect(QStringLiteral("COMMIT"));
    }
    connection_.execDirect(QStringLiteral("BEGIN"));
}
