#include "core/data/Transaction.h"

#include <QString>

#include "core/data/Connection.h"

bool Transaction::active() const {
    return connection_.connected() && connection_.engine_->inTransaction();
}

void Transaction::rollbackRetaining() noexcept {
    if (connection_.connected()) {
        connection_.engine_->rollbackAndBegin();
    }
}

void Transaction::commitRetaining() {
    if (active()) {
        try {
            connection_.engine_->execDirect(QStringLiteral("COMMIT"));
            ++connection_.statementsRun_;
        } catch (...) {
            // The command is told it failed: what it wrote must not ride in
            // with the next command's commit.
            connection_.engine_->rollbackAndBegin();
            throw;
        }
    }
    connection_.execDirect(QStringLiteral("BEGIN"));
}
