// The dashboard's refresh and the calendar's reload of all unrealised
// cheques on a register of 100,000 cheques, each beside its statement run
// with bare SQLite calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>

#include "BenchDatabase.h"
#include "core/data/Connection.h"
#include "core/data/SqlDate.h"
#include "core/data/Transaction.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"

namespace {

const QDate danas = QDate::currentDate();
const QDate od(danas.year(), 1, 1);
const QDate do_(danas.year(), 12, 31);

double julian(const QDate& d) {
    return SqlDate::toJulian(SqlDate::serialFromDate(d));
}

void OsveziPregledAllFirms(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(benchDatabaseWithIndexes());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Pregled::OsveziPregled(c, -1, od, do_, danas));
    }
}
BENCHMARK(OsveziPregledAllFirms)->Unit(benchmark::kMillisecond);

void OsveziPregledBareSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(benchDatabaseWithIndexes()).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray sql = Pregled::sqlPregleda(-1).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":do7"), julian(danas.addDays(7)));
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":periodod"), julian(od));
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":perioddo"), julian(do_));
        double sink = 0;
        if (sqlite3_step(st) == SQLITE_ROW) {
            for (int col = 0; col < 8; ++col) {
                sink += sqlite3_column_double(st, col);
            }
        }
        benchmark::DoNotOptimize(sink);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}
BENCHMARK(OsveziPregledBareSqlite)->Unit(benchmark::kMillisecond);

// A day far ahead lists every unrealised cheque of the register.
const Kalendar::Period sve{QDate(2100, 1, 1), QDate(2100, 1, 1)};

void OsveziKalendarAllUnrealised(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(benchDatabaseWithIndexes());
    size_t rows = 0;
    for (auto _ : state) {
        const std::vector<Kalendar::Red> r = Kalendar::OsveziKalendar(c, 0, sve, true);
        rows = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(OsveziKalendarAllUnrealised)->Unit(benchmark::kMillisecond);

void OsveziKalendarBareSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(benchDatabaseWithIndexes()).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray sql = Kalendar::sqlKalendara(true).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    long rows = 0;
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, ":firma"), 0);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":od"), julian(sve.od));
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dodat"), julian(sve.dodat));
        rows = 0;
        double sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sink += sqlite3_column_double(st, 0) + sqlite3_column_bytes(st, 1) +
                    sqlite3_column_double(st, 2) + sqlite3_column_int(st, 3) +
                    sqlite3_column_bytes(st, 4);
            ++rows;
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}
BENCHMARK(OsveziKalendarBareSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
