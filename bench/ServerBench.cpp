// The register on a PostgreSQL server beside the same work on the file and
// beside bare libpq. ORVAKS_BENCH_SERVER names an empty database of a local
// server (scripts/pg-server.sh start DIR prints one); without it these
// cases say so and do nothing.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <charconv>
#include <cstdlib>
#include <map>

#include "BenchDatabase.h"
#include "core/cheques/Cekovi.h"
#include "core/data/Connection.h"
#include "core/data/KopijaRegistra.h"
#include "core/data/PostgresDialect.h"
#include "core/data/PostgresEngine.h"
#include "core/data/Registar.h"
#include "core/data/Schema.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/returns/VraceniCekovi.h"
#include "core/specifications/KreiranjeSpecifikacija.h"
#include "gui/cheques/CekoviModel.h"

namespace {

QString server() {
    return qEnvironmentVariable("ORVAKS_BENCH_SERVER");
}

QString schemaAddress(int cheques) {
    return server() + QStringLiteral(" options='-c search_path=bench_%1'").arg(cheques);
}

// The sample register of a size copied to a schema of its own, once per
// run; the copy's time is kept for ServerCopyToServer.
std::map<int, double> copySeconds;

}  // namespace

const QString& serverRegister(int cheques) {
    static std::map<int, QString> made;
    auto it = made.find(cheques);
    if (it != made.end()) {
        return it->second;
    }
    {
        Connection c;
        c.setDatabaseName(server());
        Transaction t(c);
        c.open();
        c.execDirect(
            QStringLiteral("drop schema if exists bench_%1 cascade; create schema bench_%1")
                .arg(cheques));
        t.commitRetaining();
    }
    Connection izvor;
    Transaction ti(izvor);
    (void)Registar::otvori(izvor, ti, registerDatabase(cheques));
    Connection cilj;
    Transaction tc(cilj);
    Registar::pripremiServer(cilj, tc, schemaAddress(cheques));
    QElapsedTimer timer;
    timer.start();
    KopijaRegistra::kopiraj(izvor, cilj);
    copySeconds[cheques] = timer.nsecsElapsed() / 1e9;
    // Measured as a register in use is: vacuumed, not with autovacuum
    // still at work on a table just loaded (VACUUM runs outside a
    // transaction).
    PGconn* conn = PQconnectdb(schemaAddress(cheques).toUtf8().constData());
    PQclear(PQexec(conn, "vacuum analyze"));
    PQfinish(conn);
    return made.emplace(cheques, schemaAddress(cheques)).first->second;
}

namespace {

bool haveServer(benchmark::State& state) {
    if (server().isEmpty()) {
        state.SkipWithError("ORVAKS_BENCH_SERVER is not set");
        return false;
    }
    return true;
}

void serverSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// COPY of the whole register from the file to the server (made once).
void ServerCopyToServer(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    const int cheques = static_cast<int>(state.range(0));
    serverRegister(cheques);
    for (auto _ : state) {
        state.SetIterationTime(copySeconds[cheques]);
    }
}
BENCHMARK(ServerCopyToServer)->Apply(serverSizes)->Iterations(1)->UseManualTime();

// And back into a new register file.
void ServerCopyToFile(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    const int cheques = static_cast<int>(state.range(0));
    Connection izvor;
    Transaction ti(izvor);
    (void)Registar::otvori(izvor, ti, serverRegister(cheques));
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("baza.db"));
        Schema::createDatabase(file, false);
        Connection cilj;
        Transaction tc(cilj);
        (void)Registar::otvori(cilj, tc, file);
        KopijaRegistra::kopiraj(izvor, cilj);
    }
}
BENCHMARK(ServerCopyToFile)->Apply(serverSizes)->Iterations(1);

void ServerListFill(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    OpenRegister db(serverRegister(static_cast<int>(state.range(0))));
    Connection& c = db.connection;
    c.open();
    const double empty = heapBytes();
    CekoviModel model;
    for (auto _ : state) {
        model.napuni([&c](ListaCekova& lista) { Cekovi::UcitajCekove(c, allCheques(), lista); });
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
    state.counters["bytes_per_row"] = (heapBytes() - empty) / model.rowCount();
}
BENCHMARK(ServerListFill)->Apply(serverSizes);

// The same statement through bare libpq in single-row mode, every value
// converted once.
void ServerListFillBareLibpq(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    const QByteArray address = serverRegister(static_cast<int>(state.range(0))).toUtf8();
    PGconn* conn = PQconnectdb(address.constData());
    const PostgresDialect::Translation t =
        PostgresDialect::translate(Cekovi::sqlListe(allCheques()));
    std::vector<QByteArray> values;
    for (const QString& name : t.parameters) {
        const QDate d =
            name.endsWith(QLatin1String("od")) ? QDate(2000, 1, 1) : QDate(2100, 12, 31);
        values.push_back(QByteArray::number(SqlDate::toJulian(SqlDate::serialFromDate(d)), 'f', 1));
    }
    std::vector<const char*> params;
    for (const QByteArray& v : values) {
        params.push_back(v.constData());
    }
    long rows = 0;
    for (auto _ : state) {
        PQsendQueryParams(conn, t.sql.constData(), static_cast<int>(params.size()), nullptr,
                          params.data(), nullptr, nullptr, 0);
        PQsetSingleRowMode(conn);
        rows = 0;
        double sink = 0;
        while (PGresult* r = PQgetResult(conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                for (int col = 0; col < PQnfields(r); ++col) {
                    const char* p = PQgetvalue(r, 0, col);
                    double v = 0;
                    std::from_chars(p, p + PQgetlength(r, 0, col), v);
                    sink += v;
                }
                ++rows;
            }
            PQclear(r);
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["rows"] = static_cast<double>(rows);
    PQfinish(conn);
}
BENCHMARK(ServerListFillBareLibpq)->Apply(serverSizes);

// The counter's look at a drawer's account on the server.
void ServerAccountHistory(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    OpenRegister db(serverRegister(static_cast<int>(state.range(0))));
    Connection& c = db.connection;
    c.open();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            VraceniCekovi::istorijaRacuna(c, QStringLiteral("160-0000000012345-95"), 0));
    }
}
BENCHMARK(ServerAccountHistory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same for a drawer with unsettled returns in two firms: the warning
// then also names the shops.
void ServerAccountHistoryReturned(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    OpenRegister db(serverRegister(static_cast<int>(state.range(0))));
    Connection& c = db.connection;
    const QString racun = QStringLiteral("160-0000000077777-77");
    c.execDirect(
        QStringLiteral(
            "update cekovi set br_rn='%1' where id in (select id from cekovi where realizovano<>0 "
            "and "
            "id_firme=1 limit 3) or id in (select id from cekovi where realizovano<>0 and "
            "id_firme=2 "
            "limit 2) or id in (select id from cekovi where realizovano=0 limit 4);"
            "insert into vraceni_cekovi (id_ceka, d_vracanja, razlog) select c.id, c.d_dospeca + "
            "3, "
            "1 from cekovi c where c.br_rn='%1' and c.realizovano<>0 and not exists (select 1 from "
            "vraceni_cekovi v where v.id_ceka=c.id)")
            .arg(racun));
    db.transaction.commitRetaining();
    VraceniCekovi::Istorija i;
    for (auto _ : state) {
        i = VraceniCekovi::istorijaRacuna(c, racun);
        benchmark::DoNotOptimize(i);
    }
    state.counters["returned"] = i.vraceni;
    state.counters["shops"] = static_cast<double>(i.radnje.size());
}
BENCHMARK(ServerAccountHistoryReturned)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The automatic creation of specifications on the server: N unrealised
// cheques of one firm on 20 banks, all due in the run's range (as
// SpecificationBench on the file), through the program's layer and as the
// same statements through bare libpq. Each run starts from the cheques
// unrealised again (not timed).

QString dueOnServer(int cheques) {
    static std::map<int, QString> made;
    if (const auto it = made.find(cheques); it != made.end()) {
        return it->second;
    }
    const QString address =
        server() + QStringLiteral(" options='-c search_path=bench_spec_%1'").arg(cheques);
    {
        Connection c;
        c.setDatabaseName(server());
        Transaction t(c);
        c.execDirect(QStringLiteral(
                         "drop schema if exists bench_spec_%1 cascade; create schema bench_spec_%1")
                         .arg(cheques));
        t.commitRetaining();
    }
    Connection c;
    Transaction t(c);
    Registar::pripremiServer(c, t, address);
    const double danas = SqlDate::toJulian(SqlDate::serialFromDate(specificationDay));
    c.execDirect(
        QStringLiteral("insert into firme (naziv) values ('F');"
                       "insert into banke (naziv) select 'B' from generate_series(1, 20);"
                       "insert into cekovi (id_firme, id_radnje, id_banke, iznos, d_prijema, "
                       "d_dospeca, realizovano, id_spec) select 1, 1 + i %% 7, 1 + i %% 20, "
                       "500 + i %% 4500, %1 - i %% 7, %1 - i %% 7, 0, 0 from generate_series(0, "
                       "%2 - 1) i;"
                       "analyze cekovi")
            .replace(QStringLiteral("%%"), QStringLiteral("%"))
            .arg(danas, 0, 'f', 1)
            .arg(cheques));
    t.commitRetaining();
    return made.emplace(cheques, address).first->second;
}

void unrealiseAgain(const QString& address) {
    {
        Connection c;
        c.setDatabaseName(address);
        Transaction t(c);
        c.execDirect(
            QStringLiteral("delete from specifikacije; update cekovi set realizovano=0, id_spec=0, "
                           "d_realizacije=null, d_dospeca=d_prijema where realizovano<>0"));
        t.commitRetaining();
    }
    // Every run finds the table as the first did, not grown by the dead
    // rows of the runs before (VACUUM runs outside a transaction).
    PGconn* conn = PQconnectdb(address.toUtf8().constData());
    PQclear(PQexec(conn, "vacuum analyze cekovi, specifikacije"));
    PQfinish(conn);
}

void ServerSpecificationRun(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    const QString address = dueOnServer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        unrealiseAgain(address);
        state.ResumeTiming();
        Connection c;
        c.setDatabaseName(address);
        Transaction t(c);
        if (KreiranjeSpecifikacija::kreiraj(c, t, weekOfDueCheques()) != 20) {
            state.SkipWithError("expected 20 specifications");
        }
    }
}
BENCHMARK(ServerSpecificationRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same statements through bare libpq: the firm held, the groups with
// their cheques in one pass, then per group the next number, the insert and
// the update of its cheques by id, one transaction.
void ServerSpecificationRunBareLibpq(benchmark::State& state) {
    if (!haveServer(state)) {
        return;
    }
    const QString address = dueOnServer(static_cast<int>(state.range(0)));
    const QByteArray dod = QByteArray::number(
        SqlDate::toJulian(SqlDate::serialFromDate(specificationDay.addDays(-7))), 'f', 1);
    const QByteArray ddo =
        QByteArray::number(SqlDate::toJulian(SqlDate::serialFromDate(specificationDay)), 'f', 1);
    const QByteArray valuta = QByteArray::number(
        SqlDate::toJulian(SqlDate::serialFromDate(specificationDay.addDays(1))), 'f', 1);
    for (auto _ : state) {
        state.PauseTiming();
        unrealiseAgain(address);
        state.ResumeTiming();
        PGconn* conn = PQconnectdb(address.toUtf8().constData());
        PQclear(PQexec(conn, "BEGIN"));
        PQclear(PQexec(conn, "select id from firme where id=1 for no key update"));
        const char* groupParams[] = {dod.constData(), ddo.constData()};
        PGresult* groups = PQexecParams(
            conn,
            "select id_banke,sum(iznos) as vrednost,string_agg((id)::text,',') from cekovi C "
            "where realizovano=0 and (d_dospeca>=$1 and d_dospeca<=$2) and id_firme=1 "
            "group by id_banke order by id_banke nulls first",
            2, nullptr, groupParams, nullptr, nullptr, 0);
        const int n = PQntuples(groups);
        for (int g = 0; g < n; ++g) {
            PGresult* max = PQexec(conn, "select max(br) from specifikacije where id_firme=1");
            const QByteArray br = QByteArray::number(std::atoi(PQgetvalue(max, 0, 0)) + 1);
            PQclear(max);
            const char* insertParams[] = {br.constData(), PQgetvalue(groups, g, 0), ddo.constData(),
                                          PQgetvalue(groups, g, 1), valuta.constData()};
            PGresult* spec = PQexecParams(
                conn,
                "insert into specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,"
                "dospece) values ($1,$2,1,1,$3,$4,$5) returning id",
                5, nullptr, insertParams, nullptr, nullptr, 0);
            const QByteArray sql =
                QByteArray(
                    "update cekovi set id_spec=$1,realizovano=1,d_realizacije=$2,"
                    "d_dospeca=$2 where id in (") +
                PQgetvalue(groups, g, 2) + ')';
            const char* updateParams[] = {PQgetvalue(spec, 0, 0), valuta.constData()};
            PQclear(
                PQexecParams(conn, sql.constData(), 2, nullptr, updateParams, nullptr, nullptr, 0));
            PQclear(spec);
        }
        PQclear(groups);
        PQclear(PQexec(conn, "COMMIT"));
        PQfinish(conn);
        if (n != 20) {
            state.SkipWithError("expected 20 groups");
        }
    }
}
BENCHMARK(ServerSpecificationRunBareLibpq)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
