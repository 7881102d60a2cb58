// The exports of a register of 100,000 cheques, each beside its baseline:
// CSV against the sqlite3 shell writing the same query as CSV, XLSX against
// a bare libxlsxwriter loop writing the same cells, PDF against reading its
// own rows (and, apart, writing its bytes from memory).
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <vector>

#include "BenchDatabase.h"
#include "core/data/Connection.h"
#include "core/data/Query.h"
#include "core/data/SqlDate.h"
#include "core/exchange/IzvozCekova.h"
#include "core/exchange/PdfFont.h"
#include "core/exchange/PdfIzvoz.h"
#include "core/exchange/PdfTextEncoder.h"

namespace {

const Format::Separators serbian{QStringLiteral(","), QStringLiteral(".")};

QTemporaryDir& out() {
    static QTemporaryDir dir;
    return dir;
}

void ExportCsvAll(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(benchDatabaseWithIndexes());
    for (auto _ : state) {
        IzvozCekova::ExportCSV(c, -1, out().filePath(QStringLiteral("a.csv")), serbian);
    }
}
BENCHMARK(ExportCsvAll)->Unit(benchmark::kMillisecond);

void ExportCsvSqliteShell(benchmark::State& state) {
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(out().filePath(QStringLiteral("shell.csv")));
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-csv"), benchDatabaseWithIndexes(), IzvozCekova::sqlIzvoza(-1)});
        p.waitForFinished(-1);
    }
}
BENCHMARK(ExportCsvSqliteShell)->Unit(benchmark::kMillisecond);

void ExportXlsxAll(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(benchDatabaseWithIndexes());
    for (auto _ : state) {
        IzvozCekova::ExportXLSX(c, -1, out().filePath(QStringLiteral("a.xlsx")),
                                QDateTime::currentDateTime());
    }
}
BENCHMARK(ExportXlsxAll)->Unit(benchmark::kMillisecond);

// The same cells from rows already in memory, straight into libxlsxwriter.
void ExportXlsxBareLoop(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(benchDatabaseWithIndexes());
    struct Row {
        std::array<QByteArray, 4> texts;
        std::optional<QDate> dospece;
        double iznos;
    };
    std::vector<Row> rows;
    IzvozCekova::zaSvakiRed(c, -1, [&rows](const IzvozCekova::Red& r) {
        rows.push_back({{r.firma.toByteArray(), r.serBr.toByteArray(), r.brRn.toByteArray(),
                         QByteArray(r.realizovano ? "Realizovan" : "Nerealizovan")},
                        r.dospece,
                        r.iznos});
    });
    const QByteArray path = QFile::encodeName(out().filePath(QStringLiteral("bare.xlsx")));
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Čekovi");
        lxw_format* datum = workbook_add_format(book);
        format_set_num_format(datum, "dd.mm.yyyy.");
        lxw_format* broj = workbook_add_format(book);
        format_set_num_format(broj, "0.00");
        for (lxw_col_t col = 0; col < 6; ++col) {
            worksheet_write_string(sheet, 0, col, "Naslov", nullptr);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<lxw_row_t>(i + 1);
            worksheet_write_string(sheet, row, 0, rows[i].texts[0].constData(), nullptr);
            worksheet_write_string(sheet, row, 1, rows[i].texts[1].constData(), nullptr);
            worksheet_write_string(sheet, row, 2, rows[i].texts[2].constData(), nullptr);
            if (rows[i].dospece) {
                worksheet_write_number(sheet, row, 3, SqlDate::serialFromDate(*rows[i].dospece),
                                       datum);
            }
            worksheet_write_number(sheet, row, 4, rows[i].iznos, broj);
            worksheet_write_string(sheet, row, 5, rows[i].texts[3].constData(), nullptr);
        }
        workbook_close(book);
    }
}
BENCHMARK(ExportXlsxBareLoop)->Unit(benchmark::kMillisecond);

// Each export writes a new file, as the dialog's proposed name (stamped
// to the minute) does: the previous run's file is removed untimed. Writing
// over a file as large first frees the old one (about 0.1 s at 1,000,000
// cheques on this disk), which is the file system's work, not the export's.
void removeUntimed(benchmark::State& state, const QString& path) {
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
}

void exportPdf(benchmark::State& state, const QString& database) {
    Connection c;
    c.setDatabaseName(database);
    const QString path = out().filePath(QStringLiteral("a.pdf"));
    for (auto _ : state) {
        removeUntimed(state, path);
        PdfIzvoz::ExportPDF(c, -1, {}, path, serbian);
    }
}

// The floor under the PDF export: its own statement, every row read as the
// export reads it (both texts, the due date as a date, the amount, the
// status), before any byte of the document is made.
double readAsTheExportReads(Connection& c) {
    Query q(c);
    q.setSql(
        QStringLiteral("select c.ser_br,c.br_rn,c.d_dospeca,c.iznos,c.realizovano "
                       "from cekovi c order by c.d_dospeca,c.id"));
    double sink = 0;
    for (q.open(); !q.eof(); q.next()) {
        sink += static_cast<double>(q.asUtf8(0).size() + q.asUtf8(1).size()) +
                (q.isNull(2) ? 0 : q.asDate(2).day()) + q.asDouble(3) + (q.asFlag(4) ? 1 : 0);
    }
    return sink;
}

void exportPdfQueryOnly(benchmark::State& state, const QString& database) {
    Connection c;
    c.setDatabaseName(database);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readAsTheExportReads(c));
    }
}

void ExportPdfAll(benchmark::State& state) {
    exportPdf(state, benchDatabaseWithIndexes());
}
BENCHMARK(ExportPdfAll)->Unit(benchmark::kMillisecond);

void ExportPdfQueryOnly(benchmark::State& state) {
    exportPdfQueryOnly(state, benchDatabaseWithIndexes());
}
BENCHMARK(ExportPdfQueryOnly)->Unit(benchmark::kMillisecond);

void RegisterExportPdf(benchmark::State& state) {
    exportPdf(state, registerDatabase(static_cast<int>(state.range(0))));
}
BENCHMARK(RegisterExportPdf)->Apply(registerSizes);

void RegisterExportPdfQueryOnly(benchmark::State& state) {
    exportPdfQueryOnly(state, registerDatabase(static_cast<int>(state.range(0))));
}
BENCHMARK(RegisterExportPdfQueryOnly)->Apply(registerSizes);

// The export and its statement alone taken in pairs, back to back: on a
// shared machine whose speed moves by a third from one minute to the next,
// two runs a moment apart see the same machine. "ratio" is the median of
// the pairs' ratios (export / statement); the time is both together.
void RegisterExportPdfOverQuery(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(registerDatabase(static_cast<int>(state.range(0))));
    const QString path = out().filePath(QStringLiteral("p.pdf"));
    std::vector<double> ratios;
    std::vector<double> exports;
    std::vector<double> queries;
    for (auto _ : state) {
        removeUntimed(state, path);
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(readAsTheExportReads(c));
        const auto query = static_cast<double>(t.nsecsElapsed());
        t.restart();
        PdfIzvoz::ExportPDF(c, -1, {}, path, serbian);
        const auto pdf = static_cast<double>(t.nsecsElapsed());
        ratios.push_back(pdf / query);
        exports.push_back(pdf / 1e6);
        queries.push_back(query / 1e6);
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["ratio"] = median(ratios);
    state.counters["export_ms"] = median(exports);
    state.counters["query_ms"] = median(queries);
}
BENCHMARK(RegisterExportPdfOverQuery)->Arg(10000)->Iterations(41)->Unit(benchmark::kMillisecond);
BENCHMARK(RegisterExportPdfOverQuery)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(RegisterExportPdfOverQuery)->Arg(1000000)->Iterations(7)->Unit(benchmark::kMillisecond);

// The page thread's own work, alone on one thread: the content of pages of
// 26 typical rows (serial, account, date, amount, status), per row.
void PdfPageContent(benchmark::State& state) {
    PdfTextEncoder e(PdfFont::standard());
    std::vector<PdfIzvoz::Red> rows;
    for (int i = 0; i < 26; ++i) {
        rows.push_back({"QK" + QByteArray::number(1946609 + i * 7919),
                        "170-0000881903451-" + QByteArray::number(10 + i), "05.03.2026.",
                        QByteArray::number(1000 + i * 37) + ".829,36 RSD",
                        i % 3 ? "Realizovan" : "Nerealizovan"});
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes += PdfIzvoz::PdfPage(0, 1, rows, {}, e).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(PdfPageContent);

// Writing the document's bytes, already made, to a file: what the disk
// adds. Beside the rows read, not instead of them.
void ExportPdfBytesFromMemory(benchmark::State& state) {
    Connection c;
    c.setDatabaseName(benchDatabaseWithIndexes());
    const QString made = out().filePath(QStringLiteral("made.pdf"));
    PdfIzvoz::ExportPDF(c, -1, {}, made, serbian);
    QFile source(made);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : state) {
        QFile f(out().filePath(QStringLiteral("bare.pdf")));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(ExportPdfBytesFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace
