// The register at 10,000, 100,000 and 1,000,000 cheques: start-up as a whole
// process beside the work it cannot skip, the cheque list beside its bare
// SQLite read, sorting and select-all, with the memory each holds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "core/cheques/Cekovi.h"
#include "core/data/Connection.h"
#include "core/data/Transaction.h"
#include "gui/cheques/CekoviModel.h"

namespace {

// A program folder per size: the program file and a fresh baza.db.
QString programFolder(int cheques, const QString& program) {
    static QTemporaryDir dir;
    const QString folder = dir.filePath(QString::number(cheques));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(program, folder + QStringLiteral("/program"));
    QFile::copy(registerDatabase(cheques), folder + QStringLiteral("/baza.db"));
    return folder;
}

// Runs the program of a fresh folder to its end; the wall time.
void runWhole(benchmark::State& state, const QString& program, const QStringList& args) {
    const int cheques = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const QString folder = programFolder(cheques, program);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        QElapsedTimer t;
        t.start();
        p.start(folder + QStringLiteral("/program"), args);
        p.waitForFinished(-1);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the program did not start");
        }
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

// Every cheque of the sample, realised ones included.
Cekovi::Filter allCheques() {
    Cekovi::Filter f;
    f.samoNerealizovani = false;
    f.dpOD = f.ddOD = QDate(2000, 1, 1);
    f.dpDO = f.ddDO = QDate(2100, 12, 31);
    return f;
}

struct Open {
    explicit Open(int cheques) { connection.setDatabaseName(registerDatabase(cheques)); }
    Connection connection;
    Transaction transaction{connection};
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
    sqlite3* db = nullptr;
    sqlite3_open_v2(
        QFile::encodeName(registerDatabase(static_cast<int>(state.range(0)))).constData(), &db,
        SQLITE_OPEN_READWRITE, nullptr);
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

// A column sorted by its shown text, the order turned at each iteration.
void sortColumn(benchmark::State& state, Cekovi::Kolona column) {
    Open db(static_cast<int>(state.range(0)));
    CekoviModel model;
    fill(model, db.connection);
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        model.sort(static_cast<int>(column), order);
        order = order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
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
