#pragma once

#include <QByteArray>
#include <vector>

#include "core/data/PgResult.h"

// Several statements sent to the server in one message and answered in one
// round trip (libpq's pipeline mode). A statement after a failed one is not
// run: its result is PGRES_PIPELINE_ABORTED.
namespace PgPipeline {

struct Step {
    enum class Kind {
        Query,     // sql with its parameters, on the unnamed statement
        Prepare,   // sql prepared under name
        Prepared,  // the statement prepared under name, with its parameters
    };
    Kind kind = Kind::Query;
    QByteArray name;
    QByteArray sql;
    const std::vector<Oid>* types = nullptr;
    const std::vector<const char*>* values = nullptr;
};

// Each step's result, in order; null for a step whose answer never came
// (the connection broke).
std::vector<PgResult> run(PGconn* conn, const std::vector<Step>& steps);

}  // namespace PgPipeline
