// Reading import workbooks: 10,000 rows against openpyxl in read-only mode
// iterating the same file (timed inside Python, so its start-up is left
// out), and the memory a 100,000-row import takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "core/data/Registar.h"
#include "core/exchange/UvozCekova.h"
#include "core/spreadsheet/Sheet.h"
#include "core/spreadsheet/WorkbookReader.h"

namespace {

QTemporaryDir& out() {
    static QTemporaryDir dir;
    return dir;
}

const QString python = QStringLiteral("/usr/bin/python3");

// A workbook laid out like the template, written by openpyxl.
QString workbook(int rows) {
    const QString path = out().filePath(QStringLiteral("uvoz-%1.xlsx").arg(rows));
    if (QFile::exists(path)) {
        return path;
    }
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet('Cekovi')
ws.append(['Firma', 'Jedinica', 'Banka', 'Serijski broj', 'Broj računa', 'Datum prijema', 'Datum dospeća', 'Iznos', 'Realizovano'])
for i in range(int(sys.argv[2])):
    ws.append(['Trgovina Đurđevak d.o.o.', 'P01', 'Banka Sever a.d.', 'B-%07d' % i, '160-0000000012345-67',
               datetime.date(2026, 1, 1), datetime.date(2026, 1, 1) + datetime.timedelta(days=i % 365),
               1000 + i % 5000 / 100, 'NE'])
wb.save(sys.argv[1])
)PY"),
                     path, QString::number(rows)});
    p.waitForFinished(-1);
    return path;
}

void ImportReadXlsx10k(benchmark::State& state) {
    const QString path = workbook(10000);
    for (auto _ : state) {
        const Sheet sheet = WorkbookReader::open(path)->readSheet(0);
        qsizetype chars = 0;
        for (int r = 0; r <= sheet.lastRow(); ++r) {
            for (int c = 0; c <= sheet.lastColumn(); ++c) {
                chars += sheet.text(r, c).size();
            }
        }
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(ImportReadXlsx10k)->Unit(benchmark::kMillisecond);

void ImportOpenpyxlReadOnly10k(benchmark::State& state) {
    const QString path = workbook(10000);
    for (auto _ : state) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, time, openpyxl
start = time.perf_counter()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
chars = 0
for row in wb.worksheets[0].iter_rows(values_only=True):
    for v in row:
        chars += len(str(v)) if v is not None else 0
wb.close()
print(time.perf_counter() - start)
)PY"),
                         path});
        p.waitForFinished(-1);
        state.SetIterationTime(p.readAllStandardOutput().trimmed().toDouble());
    }
}
BENCHMARK(ImportOpenpyxlReadOnly10k)->UseManualTime()->Unit(benchmark::kMillisecond);

// The heap a read 100,000-row sheet holds, and the peak memory of a whole
// import check of it (orvaks-db import --check, a process of its own).
void ImportMemory100k(benchmark::State& state) {
    const QString path = workbook(100000);
    double held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        const Sheet sheet = WorkbookReader::open(path)->readSheet(0);
        held = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(sheet.cellCount());
    }
    // The check's own peak. A process spawned from this one would start
    // its count with this process's peak (the kernel keeps the larger of the
    // two across exec), so GNU time starts it from its own small process
    // and reports the child's peak alone (kilobytes, on standard error).
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("/usr/bin/time"),
            {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral(ORVAKS_DB_TOOL),
             QStringLiteral("import"), benchDatabase(), path, QStringLiteral("--check")});
    p.waitForFinished(-1);
    const QList<QByteArray> lines = p.readAllStandardError().trimmed().split('\n');
    bool ok = false;
    const double peakKb = lines.isEmpty() ? 0 : lines.last().trimmed().toDouble(&ok);
    if (!ok) {
        state.SkipWithError("GNU time (/usr/bin/time) did not report the peak");
    }
    state.counters["sheet_MB"] = held / (1024 * 1024);
    state.counters["import_check_peak_MB"] = peakKb / 1024;
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024 * 1024);
}
BENCHMARK(ImportMemory100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// The 10,000 rows of a workbook written into the 100,000-cheque register as
// the import writes them, read and checked once before; on the file (a
// fresh copy each time) and on a server (ORVAKS_BENCH_SERVER, the rows taken
// out after each time).
void importWrite(benchmark::State& state, bool server) {
    const Sheet sheet = WorkbookReader::open(workbook(10000))->readSheet(0);
    for (auto _ : state) {
        state.PauseTiming();
        const QString address =
            server ? serverRegister(benchCheques) : freshCopy(registerDatabase(benchCheques));
        OpenRegister db(address);
        (void)Registar::otvori(db.connection, db.transaction, address);
        const TUvozRedovi redovi = UvozCekova::UcitajList(db.connection, sheet);
        if (UvozCekova::brojGresaka(redovi) > 0) {
            state.SkipWithError("the workbook's rows do not check");
            return;
        }
        state.ResumeTiming();
        UvozCekova::UveziRedove(db.connection, db.transaction, redovi);
        state.PauseTiming();
        if (server) {
            db.connection.execDirect(QStringLiteral("delete from cekovi where ser_br like 'B-%'"));
            db.transaction.commitRetaining();
        }
        state.ResumeTiming();
    }
}

void ImportWrite10kFile(benchmark::State& state) {
    importWrite(state, false);
}
BENCHMARK(ImportWrite10kFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void ImportWrite10kServer(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("ORVAKS_BENCH_SERVER")) {
        state.SkipWithError("ORVAKS_BENCH_SERVER is not set");
        return;
    }
    importWrite(state, true);
}
BENCHMARK(ImportWrite10kServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
