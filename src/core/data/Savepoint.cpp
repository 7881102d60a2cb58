#include "core/data/Savepoint.h"

#include "core/data/Connection.h"

#include <atomic>

namespace {
// Connections of several threads (clerks in one process) take names here.
std::atomic<int> nextSavepoint{0};
}  // namespace

Savepoint::Savepoint(Connection& connection)
    : connection_(connection), name_(QStringLiteral("sp%1").arg(++nextSavepoint)) {
    connection_.execDirect(QStringLiteral("SAVEPOINT ") + name_);
    connection_.engine().savepointOpened();
}

Savepoint::~Savepoint() {
    if (done_ || !connection_.connected()) {
        return;
    }
    connection_.engine().savepointClosed();
    try {
        connection_.execDirect(QStringLiteral("ROLLBACK TO ") + name_);
        connection_.execDirect(QStringLiteral("RELEASE ") + name_);
    } catch (...) {
        // A destructor must not throw; the failure that brought us here is
        // already on its way to the caller.
    }
}

void Savepoint::release() {
    connection_.execDirect(QStringLiteral("RELEASE ") + name_);
    done_ = true;
    connection_.engine().savepointClosed();
}
