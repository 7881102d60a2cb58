/*
 * Begins an engine snapshot when built and ends it when destroyed, unless disconnected.
 */
#include "core/data/ReadSnapshot.h"

#include "core/data/Connection.h"

ReadSnapshot::ReadSnapshot(Connection& connection) : connection_(connection) {
    connection_.engine().beginSnapshot();
}

ReadSnapshot::~ReadSnapshot() {
    if (connection_.connected()) {
        connection_.engine().endSnapshot();
    }
}
