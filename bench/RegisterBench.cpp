// The register at 10,000, 100,000 and 1,000,000 cheques: start-up as a whole
// process beside the work it cannot skip, the cheque list beside its bare
// SQLite read, sorting and select-all, with the memory each holds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

#include "BenchDatabase.h"
#include "core/cheques/Cekovi.h"
#include "core/data/Connection.h"
#include "core/data/Transaction.h"
#include "gui/cheques/CekoviModel.h"

namespace {

// A program folder per size: the program file and a fresh baza.db.
QString programFolder(int cheques, const QString& program, bool naServeru = false) {
    static QTemporaryDir dir;
    const QString folder = dir.filePath(QString::number(cheques));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(program, folder + QStringLiteral("/program"));
    if (naServeru) {
        QFile ini(folder + QStringLiteral("/Opcije.ini"));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(
                QStringLiteral("[Program]\r\nServer=%1\r\n").arg(serverRegister(cheques)).toUtf8());
        }
    } else {
        QFile::copy(registerDatabase(cheques), folder + QStringLiteral("/baza.db"));
    }
    return folder;
}

// The processor time (user and system) of the children waited for so far.
double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QProcessEnvironment offscreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the program of a fresh folder to its end. The iteration's time is
// from launch until its window shows (the moment the program prints), so
// stopping the background check and the rest of the way out are not
// counted; "whole_s" is launch to the process's end and "cpu_s" its
// processor time.
void runWhole(benchmark::State& state, const QString& program, const QStringList& args,
              bool naServeru = false) {
    const int cheques = static_cast<int>(state.range(0));
    double cpu = 0;
    double whole = 0;
    double posleUpozorenja = 0;
    for (auto _ : state) {
        const QString folder = programFolder(cheques, program, naServeru);
        QProcess p;
        p.setProcessEnvironment(offscreen());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double cpuBefore = childCpuSeconds();
        const qint64 pocetak = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        p.start(folder + QStringLiteral("/program"), args);
        p.waitForFinished(-1);
        const qint64 kraj = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        cpu += childCpuSeconds() - cpuBefore;
        whole += static_cast<double>(kraj - pocetak) / 1e9;
        qint64 prozor = kraj;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> polja = line.trimmed().split(' ');
            if (polja.size() != 2) {
                continue;
            }
            if (polja[0] == "prozor") {
                prozor = polja[1].toLongLong();
            } else if (polja[0] == "posle-upozorenja") {
                posleUpozorenja += polja[1].toDouble() / 1e6;
            }
        }
        state.SetIterationTime(static_cast<double>(prozor - pocetak) / 1e9);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the program did not start");
        }
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["whole_s"] = benchmark::Counter(whole, benchmark::Counter::kAvgIterations);
    if (posleUpozorenja > 0) {
        state.counters["ok_to_window_ms"] =
            benchmark::Counter(posleUpozorenja, benchmark::Counter::kAvgIterations);
    }
}

// From launch until the main window shows (the program ends there).
void RegisterStartup(benchmark::State& state) {
    runWhole(state, QStringLiteral(ORVAKS_PROGRAM), {QStringLiteral("--startup-benchmark")});
}
BENCHMARK(RegisterStartup)->Apply(registerSizes)->UseManualTime();

// What start-up cannot skip, also as a whole process: the main window with
// its tabs, the backup copy, the dashboard filled.
void RegisterStartupFloor(benchmark::State& state) {
    runWhole(state, QStringLiteral(ORVAKS_STARTUP_FLOOR), {});
}
BENCHMARK(RegisterStartupFloor)->Apply(registerSizes)->UseManualTime();

// The same two on the register of a server (ORVAKS_BENCH_SERVER): the
// folder's Opcije.ini names it; no start-up copy is made there.
void ServerStartup(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("ORVAKS_BENCH_SERVER")) {
        state.SkipWithError("ORVAKS_BENCH_SERVER is not set");
        return;
    }
    runWhole(state, QStringLiteral(ORVAKS_PROGRAM), {QStringLiteral("--startup-benchmark")}, true);
}
BENCHMARK(ServerStartup)->Arg(100000)->Arg(1000000)->UseManualTime();

void ServerStartupFloor(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("ORVAKS_BENCH_SERVER")) {
        state.SkipWithError("ORVAKS_BENCH_SERVER is not set");
        return;
    }
    runWhole(state, QStringLiteral(ORVAKS_STARTUP_FLOOR), {}, true);
}
BENCHMARK(ServerStartupFloor)->Arg(100000)->Arg(1000000)->UseManualTime();

// The program closed at a random moment of its first seconds, mostly while
// the background database check reads the file: the time from the close
// to the end of the process (the program prints the moment it closes).
// Fifty closes per size; "max_s" is the slowest.
void RegisterExitDuringCheck(benchmark::State& state) {
    const int cheques = static_cast<int>(state.range(0));
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> moment(0, 4000);
    double slowest = 0;
    for (auto _ : state) {
        const QString folder = programFolder(cheques, QStringLiteral(ORVAKS_PROGRAM));
        QProcess p;
        p.setProcessEnvironment(offscreen());
        p.start(folder + QStringLiteral("/program"),
                {QStringLiteral("--close-after"), QString::number(moment(random))});
        p.waitForFinished(-1);
        const qint64 end = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
        bool ok = false;
        const qint64 closed = p.readAllStandardOutput().trimmed().toLongLong(&ok);
        if (!ok || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the program did not close");
            break;
        }
        const double seconds = static_cast<double>(end - closed) / 1e9;
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_s"] = slowest;
}
BENCHMARK(RegisterExitDuringCheck)->Apply(registerSizes)->UseManualTime()->Iterations(50);

// Every cheque of the sample, realised ones included.
struct Open : OpenRegister {
    explicit Open(int cheques) : OpenRegister(registerDatabase(cheques)) {}
};

void fill(CekoviModel& model, Connection& c) {
    model.napuni([&c](ListaCekova& lista) { Cekovi::UcitajCekove(c, allCheques(), lista); });
}

void RegisterListFill(benchmark::State& state) {
    Open db(static_cast<int>(state.range(0)));
    const double empty = heapBytes();
    CekoviModel model;
    for (auto _ : state) {
        fill(model, db.connection);
        benchmark::DoNotOptimize(model.rowCount());
    }
    const double rows = model.rowCount();
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = (heapBytes() - empty) / rows;
    state.counters["resident_MB"] = residentMegabytes();
    // A full list replaced by another: what the reload adds at its peak.
    resetPeakResident();
    const double before = residentMegabytes();
    fill(model, db.connection);
    state.counters["reload_peak_extra_MB"] = peakResidentMegabytes() - before;
}
BENCHMARK(RegisterListFill)->Apply(registerSizes);

// The same statement stepped with bare SQLite calls, each column read once.
void RegisterListFillBareSqlite(benchmark::State& state) {
    sqlite3* db = openBare(registerDatabase(static_cast<int>(state.range(0))));
    const QByteArray sql = Cekovi::sqlListe(allCheques()).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    long rows = 0;
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dpOD"), 2415018.5 + 36526);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dpDO"), 2415018.5 + 73415);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":ddOD"), 2415018.5 + 36526);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":ddDO"), 2415018.5 + 73415);
        rows = 0;
        const int columns = sqlite3_column_count(st);
        double sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    sink += sqlite3_column_bytes(st, c);
                } else {
                    sink += sqlite3_column_double(st, c);
                }
            }
            ++rows;
        }
        benchmark::DoNotOptimize(sink);
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}
BENCHMARK(RegisterListFillBareSqlite)->Apply(registerSizes);

// A column sorted by its shown text from the list's own order (newest due
// date first), as a click on its header does: each iteration starts from
// that order again, outside the time. (Sorting a column already in order,
// only turned, is far cheaper and says nothing of the click.)
void sortColumn(benchmark::State& state, Cekovi::Kolona column) {
    Open db(static_cast<int>(state.range(0)));
    CekoviModel model;
    fill(model, db.connection);
    for (auto _ : state) {
        state.PauseTiming();
        model.sort(static_cast<int>(Cekovi::Kolona::DDospeca), Qt::DescendingOrder);
        state.ResumeTiming();
        model.sort(static_cast<int>(column), Qt::AscendingOrder);
    }
}

void RegisterListSortAmount(benchmark::State& state) {
    sortColumn(state, Cekovi::Kolona::Iznos);
}
BENCHMARK(RegisterListSortAmount)->Apply(registerSizes);

void RegisterListSortSerial(benchmark::State& state) {
    sortColumn(state, Cekovi::Kolona::SerBr);
}
BENCHMARK(RegisterListSortSerial)->Apply(registerSizes);

void RegisterListSortFirm(benchmark::State& state) {
    sortColumn(state, Cekovi::Kolona::Firma);
}
BENCHMARK(RegisterListSortFirm)->Apply(registerSizes);

void RegisterListSelectAllWithTotals(benchmark::State& state) {
    Open db(static_cast<int>(state.range(0)));
    CekoviModel model;
    fill(model, db.connection);
    QItemSelectionModel selection(&model);
    for (auto _ : state) {
        selection.clearSelection();
        selection.select(QItemSelection(model.index(0, 0), model.index(model.rowCount() - 1, 0)),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        benchmark::DoNotOptimize(
            Cekovi::tekstStatusa(model.zbir(selection.selection()), Format::regionalSeparators()));
    }
}
BENCHMARK(RegisterListSelectAllWithTotals)->Apply(registerSizes);

}  // namespace
