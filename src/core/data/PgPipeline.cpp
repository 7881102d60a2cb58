#include "core/data/PgPipeline.h"

namespace PgPipeline {

namespace {

int count(const std::vector<Oid>* types) {
    return types ? static_cast<int>(types->size()) : 0;
}

const Oid* typesOf(const std::vector<Oid>* types) {
    return types && !types->empty() ? types->data() : nullptr;
}

const char* const* valuesOf(const std::vector<const char*>* values) {
    return values && !values->empty() ? values->data() : nullptr;
}

bool send(PGconn* conn, const Step& s) {
    switch (s.kind) {
        case Step::Kind::Query:
            return PQsendQueryParams(conn, s.sql.constData(), count(s.types), typesOf(s.types),
                                     valuesOf(s.values), nullptr, nullptr, 0) == 1;
        case Step::Kind::Prepare:
            return PQsendPrepare(conn, s.name.constData(), s.sql.constData(), count(s.types),
                                 typesOf(s.types)) == 1;
        case Step::Kind::Prepared:
            return PQsendQueryPrepared(conn, s.name.constData(),
                                       s.values ? static_cast<int>(s.values->size()) : 0,
                                       valuesOf(s.values), nullptr, nullptr, 0) == 1;
    }
    return false;
}

// One at a time, for a connection that cannot enter pipeline mode: sent
// as in a pipeline, its first result taken and the rest read away.
PgResult runAlone(PGconn* conn, const Step& s) {
    if (!send(conn, s)) {
        return {};
    }
    PgResult first(PQgetResult(conn));
    while (PgResult more{PQgetResult(conn)}) {
    }
    return first;
}

bool failed(const PgResult& r) {
    const ExecStatusType s = r.status();
    return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK;
}

}  // namespace

std::vector<PgResult> run(PGconn* conn, const std::vector<Step>& steps) {
    std::vector<PgResult> out(steps.size());
    if (PQenterPipelineMode(conn) != 1) {
        for (size_t i = 0; i < steps.size(); ++i) {
            out[i] = runAlone(conn, steps[i]);
            if (failed(out[i])) {
                break;
            }
        }
        return out;
    }
    bool sent = true;
    for (const Step& s : steps) {
        sent = sent && send(conn, s);
    }
    sent = sent && PQpipelineSync(conn) == 1;
    bool synced = false;
    for (size_t i = 0; sent && i < steps.size(); ++i) {
        PgResult r(PQgetResult(conn));
        if (!r) {
            break;
        }
        out[i] = std::move(r);
        // Each step's results end with a null. A broken connection gives
        // no more but nulls.
        while (PgResult more{PQgetResult(conn)}) {
            if (more.status() == PGRES_PIPELINE_SYNC) {
                synced = true;
                break;
            }
        }
        if (synced || PQstatus(conn) != CONNECTION_OK) {
            break;
        }
    }
    // What is left up to the sync's own result; a connection that breaks
    // meanwhile gives nulls only.
    for (int nulls = 0; sent && !synced && PQstatus(conn) == CONNECTION_OK && nulls < 8;) {
        PgResult r(PQgetResult(conn));
        nulls = r ? 0 : nulls + 1;
        synced = r && r.status() == PGRES_PIPELINE_SYNC;
    }
    PQexitPipelineMode(conn);
    return out;
}

}  // namespace PgPipeline
