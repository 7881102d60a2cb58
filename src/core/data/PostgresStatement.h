#pragma once

#include <memory>

#include "core/data/Engine.h"
#include "core/data/PostgresDialect.h"

class PostgresSession;

// One statement on the server, in the server's dialect: a query read
// through a cursor a few thousand rows at a time (or at once, for a few-row
// read), or another statement prepared once and run with its parameters.
std::unique_ptr<EngineStatement> makePostgresStatement(PostgresSession& session,
                                                       PostgresDialect::Translation translation);
