// Reading import workbooks: 10,000 rows against openpyxl in read-only mode
// iterating the same file (timed inside Python, so its start-up is left
// out), and the memory a 100,000-row import takes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "core/spreadsheet/WorkbookReader.h"

extern char** environ;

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
    const QByteArray tool = QByteArrayLiteral(ORVAKS_DB_TOOL);
    const QByteArray db = QFile::encodeName(benchDatabase());
    const QByteArray file = QFile::encodeName(path);
    char* argv[] = {const_cast<char*>(tool.constData()), const_cast<char*>("import"),
                    const_cast<char*>(db.constData()),   const_cast<char*>(file.constData()),
                    const_cast<char*>("--check"),        nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ) == 0) {
        int status = 0;
        wait4(pid, &status, 0, &usage);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["sheet_MB"] = held / (1024 * 1024);
    state.counters["import_check_peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024 * 1024);
}
BENCHMARK(ImportMemory100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
