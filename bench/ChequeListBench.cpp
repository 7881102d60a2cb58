// The cheque list on a register of 100,000 cheques: the fill through the
// program's layer and model beside a bare SQLite read of the same statement,
// a column sort, and select-all with the totals.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QItemSelectionModel>

#include "BenchDatabase.h"
#include "core/cheques/Cekovi.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/Transaction.h"
#include "gui/cheques/CekoviModel.h"

namespace {

// Every cheque of the sample, realised ones included.
Cekovi::Filter allCheques() {
    Cekovi::Filter f;
    f.samoNerealizovani = false;
    f.dpOD = f.ddOD = QDate(2000, 1, 1);
    f.dpDO = f.ddDO = QDate(2100, 12, 31);
    return f;
}

// transaction is declared after connection, so it is constructed on a connection that already
// exists and already names the indexed sample.
struct Open {
    Open() { connection.setDatabaseName(benchDatabaseWithIndexes()); }
    Connection connection;
    Transaction transaction{connection};
};

void UcitajCekoveIntoModel(benchmark::State& state) {
    Open db;
    CekoviModel model;
    for (auto _ : state) {
        // Each iteration reads the whole list and replaces the model's rows, so the time covers
        // the layer's read and the model's fill together.
        model.setRows(Cekovi::UcitajCekove(db.connection, allCheques()));
        benchmark::DoNotOptimize(model.rowCount());
    }
    // The rows of the last fill, reported beside the time.
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(UcitajCekoveIntoModel)->Unit(benchmark::kMillisecond);

// The same statement stepped with bare SQLite calls, each column read once.
void UcitajCekoveBareSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    // Opened in the library's default threading mode, unlike openBare.
    sqlite3_open_v2(QFile::encodeName(benchDatabaseWithIndexes()).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    // This is the program's own list statement, so the baseline steps exactly the SQL the layer
    // runs.
    const QByteArray sql = Cekovi::sqlListe(allCheques()).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    long rows = 0;
    for (auto _ : state) {
        // reset rewinds the statement so each iteration steps from its first row; the parameters
        // are then bound again by name.
        sqlite3_reset(st);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dpOD"), 2415018.5 + 36526);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":dpDO"), 2415018.5 + 73415);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":ddOD"), 2415018.5 + 36526);
        sqlite3_bind_double(st, sqlite3_bind_parameter_index(st, ":ddDO"), 2415018.5 + 73415);
        rows = 0;
        // The column count is read once per iteration, not once per row.
        const int columns = sqlite3_column_count(st);
        double sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Text columns count their byte length. Every other type is read as a double, and
                // a NULL gives 0.
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    sink += sqlite3_column_bytes(st, c);
                } else {
                    sink += sqlite3_column_double(st, c);
                }
            }
            ++rows;
        }
        // Keeps the column reads from being optimised away.
        benchmark::DoNotOptimize(sink);
    }
    state.counters["rows"] = static_cast<double>(rows);
    // The statement is finalised before its connection closes.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}
BENCHMARK(UcitajCekoveBareSqlite)->Unit(benchmark::kMillisecond);

void SortAmountColumn(benchmark::State& state) {
    Open db;
    CekoviModel model;
    // The fill is outside the loop, so it is not timed.
    model.setRows(Cekovi::UcitajCekove(db.connection, allCheques()));
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        model.sort(static_cast<int>(Cekovi::Kolona::Iznos), order);
        // The order flips after each sort, so every timed sort reverses the last one instead of
        // meeting rows already in order.
        order = order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
}
BENCHMARK(SortAmountColumn)->Unit(benchmark::kMillisecond);

void SelectAllWithTotals(benchmark::State& state) {
    Open db;
    CekoviModel model;
    model.setRows(Cekovi::UcitajCekove(db.connection, allCheques()));
    QItemSelectionModel selection(&model);
    for (auto _ : state) {
        // Clearing first makes each iteration select starting from an empty selection.
        selection.clearSelection();
        // A single range from the first row to the last in column 0, which the Rows flag widens to
        // whole rows.
        selection.select(QItemSelection(model.index(0, 0), model.index(model.rowCount() - 1, 0)),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Cekovi::Zbir z;
        // ukupno and sve cover every row of the model. The loop below fills realizovano,
        // nerealizovano and izabrano from the selected rows only, which here are all of them.
        z.ukupno = model.rowCount();
        for (int r = 0; r < z.ukupno; ++r) {
            z.sve += model.record(r).iznos;
        }
        for (const QItemSelectionRange& range : selection.selection()) {
            for (int r = range.top(); r <= range.bottom(); ++r) {
                const TCekovi& c = model.record(r);
                (c.realizovano ? z.realizovano : z.nerealizovano) += c.iznos;
                ++z.izabrano;
            }
        }
        // The status text is built from the totals, so its formatting is timed too.
        benchmark::DoNotOptimize(Cekovi::tekstStatusa(z, Format::regionalSeparators()));
    }
}
BENCHMARK(SelectAllWithTotals)->Unit(benchmark::kMillisecond);

}  // namespace
