// The dashboard's figures and the due-date calendar at the three register
// sizes, each beside its statement stepped with bare SQLite calls: the
// dashboard of a firm (as the program opens on one) and of all firms, the
// calendar's first view (today, unrealised cheques) and a day far ahead
// (every unrealised cheque).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <functional>

#include "BenchDatabase.h"
#include "core/data/Connection.h"
#include "core/data/SqlDate.h"
#include "core/overview/Kalendar.h"
#include "core/overview/Pregled.h"

namespace {

const QDate danas = QDate::currentDate();
const QDate od(danas.year(), 1, 1);
const QDate do_(danas.year(), 12, 31);

double julian(const QDate& d) {
    return SqlDate::toJulian(SqlDate::serialFromDate(d));
}

// A statement prepared once on a bare connection, bound and stepped to its
// end at every iteration, every column of every row read.
void bare(benchmark::State& state, const QString& sql,
          const std::function<void(sqlite3_stmt*)>& bind) {
    sqlite3* db = openBare(registerDatabase(static_cast<int>(state.range(0))));
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr);
    long rows = 0;
    for (auto _ : state) {
        sqlite3_reset(st);
        bind(st);
        rows = 0;
        double sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int col = 0; col < sqlite3_column_count(st); ++col) {
                sink += sqlite3_column_type(st, col) == SQLITE_TEXT
                            ? sqlite3_column_bytes(st, col)
                            : sqlite3_column_double(st, col);
            }
            ++rows;
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

void bindDouble(sqlite3_stmt* st, const char* name, double value) {
    sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, name), value);
}

void pregled(benchmark::State& state, qint64 firma) {
    Connection c;
    c.setDatabaseName(registerDatabase(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Pregled::OsveziPregled(c, firma, od, do_, danas));
    }
}

void pregledBare(benchmark::State& state, qint64 firma) {
    bare(state, Pregled::sqlPregleda(firma), [](sqlite3_stmt* st) {
        bindDouble(st, ":do7", julian(danas.addDays(7)));
        bindDouble(st, ":periodod", julian(od));
        bindDouble(st, ":perioddo", julian(do_));
    });
}

void OsveziPregledFirm(benchmark::State& state) {
    pregled(state, 1);
}
BENCHMARK(OsveziPregledFirm)->Apply(registerSizes);

void OsveziPregledFirmBareSqlite(benchmark::State& state) {
    pregledBare(state, 1);
}
BENCHMARK(OsveziPregledFirmBareSqlite)->Apply(registerSizes);

void OsveziPregledAllFirms(benchmark::State& state) {
    pregled(state, -1);
}
BENCHMARK(OsveziPregledAllFirms)->Apply(registerSizes);

void OsveziPregledAllFirmsBareSqlite(benchmark::State& state) {
    pregledBare(state, -1);
}
BENCHMARK(OsveziPregledAllFirmsBareSqlite)->Apply(registerSizes);

// The calendar's first view: today, unrealised cheques, and those overdue.
const Kalendar::Period prviPrikaz{danas, danas};
// A day far ahead lists every unrealised cheque of the register.
const Kalendar::Period sve{QDate(2100, 1, 1), QDate(2100, 1, 1)};

void kalendar(benchmark::State& state, const Kalendar::Period& p) {
    Connection c;
    c.setDatabaseName(registerDatabase(static_cast<int>(state.range(0))));
    size_t rows = 0;
    for (auto _ : state) {
        const Kalendar::Redovi r = Kalendar::OsveziKalendar(c, 0, p, true);
        rows = r.size();
        benchmark::DoNotOptimize(r.redovi.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void kalendarBare(benchmark::State& state, const Kalendar::Period& p) {
    bare(state, Kalendar::sqlKalendara(true), [&p](sqlite3_stmt* st) {
        sqlite3_bind_int(st, sqlite3_bind_parameter_index(st, ":firma"), 0);
        bindDouble(st, ":od", julian(p.od));
        bindDouble(st, ":dodat", julian(p.dodat));
    });
}

void OsveziKalendarToday(benchmark::State& state) {
    kalendar(state, prviPrikaz);
}
BENCHMARK(OsveziKalendarToday)->Apply(registerSizes)->Unit(benchmark::kMillisecond);

void OsveziKalendarTodayBareSqlite(benchmark::State& state) {
    kalendarBare(state, prviPrikaz);
}
BENCHMARK(OsveziKalendarTodayBareSqlite)->Apply(registerSizes)->Unit(benchmark::kMillisecond);

void OsveziKalendarAllUnrealised(benchmark::State& state) {
    kalendar(state, sve);
}
BENCHMARK(OsveziKalendarAllUnrealised)->Apply(registerSizes)->Unit(benchmark::kMillisecond);

void OsveziKalendarAllUnrealisedBareSqlite(benchmark::State& state) {
    kalendarBare(state, sve);
}
BENCHMARK(OsveziKalendarAllUnrealisedBareSqlite)
    ->Apply(registerSizes)
    ->Unit(benchmark::kMillisecond);

}  // namespace
