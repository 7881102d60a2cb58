// A specification of 10,000 cheques: prepared by the report engine and
// rendered to PDF, beside drawing the same texts and lines straight onto a
// QPdfWriter in a loop.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "core/report/ReportEngine.h"
#include "core/report/ReportFonts.h"
#include "core/report/ReportPainter.h"
#include "core/report/ReportTemplate.h"

namespace {

// Fonts and PDF writing need a QGuiApplication.
void ensureGuiApplication() {
    // Creates an application only when none exists yet, so the second benchmark to run reuses the
    // first one's and never makes a second instance.
    if (!QCoreApplication::instance()) {
        // A platform already chosen in the environment is kept; otherwise offscreen lets fonts and
        // PDF writing work without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // These are static because QGuiApplication requires its argc and argv to stay valid for as
        // long as it lives, and this application is never deleted.
        static int argc = 1;
        static char name[] = "orvaks_bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

// One header dataset with a single row, plus a detail dataset of the requested size that is
// returned for every header row.
ReportData specificationOf(int cheques) {
    ReportData d;
    d.datasets[QStringLiteral("frDBDataSet1")] = ReportDataset(
        {QStringLiteral("id"), QStringLiteral("br"), QStringLiteral("firma"),
         QStringLiteral("mesto"), QStringLiteral("br_rn"), QStringLiteral("datum"),
         QStringLiteral("dospece"), QStringLiteral("trasat"), QStringLiteral("bmesto"),
         QStringLiteral("bbr_rn"), QStringLiteral("pm_banka"), QStringLiteral("pm_mesto"),
         QStringLiteral("pm_br_rn")},
        {{qlonglong(1), qlonglong(12), QStringLiteral("Trgovina Đurđevak d.o.o."),
          QStringLiteral("Beograd"), QStringLiteral("160-0000001234567-89"), 2461391.5, 2461392.5,
          QStringLiteral("Banka Sever a.d."), QStringLiteral("Beograd"),
          QStringLiteral("908-16001-11"), QStringLiteral("Dunavska banka a.d."),
          QStringLiteral("Novi Sad"), QStringLiteral("908-17002-13")}});
    std::vector<ReportDataset::Row> rows;
    rows.reserve(cheques);
    for (int i = 0; i < cheques; ++i) {
        // Rows cycle through shop labels P1 to P9 and sixty receipt days, and amounts run 500 to
        // 4999; for example, i = 4501 gives P2 and an amount of 501.
        rows.push_back({QStringLiteral("P%1").arg(i % 9 + 1),
                        QStringLiteral("AB%1").arg(1000000 + i),
                        QStringLiteral("160-%1-42").arg(1000000000000LL + i), 2461300.5 + i % 60,
                        500.0 + i % 4500});
    }
    const ReportDataset details(
        {QStringLiteral("OZNAKA"), QStringLiteral("ser_br"), QStringLiteral("br_rn"),
         QStringLiteral("d_prijema"), QStringLiteral("iznos")},
        std::move(rows));
    // The lambda holds its own copy of the rows and ignores both the header row and the index it
    // is given.
    d.details = [details](const ReportDataset&, int) { return details; };
    return d;
}

ReportTemplate specTemplate() {
    return ReportTemplate::load(QStringLiteral(ORVAKS_TEMPLATES_DIR "/spec.lrf"));
}

// Each iteration times the preparation and the PDF writing together; "pages" comes from the last
// iteration.
void ReportPrepareAndPdf(benchmark::State& state) {
    ensureGuiApplication();
    const ReportTemplate t = specTemplate();
    const ReportData data = specificationOf(10000);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        // A fixed date keeps every iteration's output the same, so iterations are comparable.
        const PreparedReport r =
            ReportEngine({QStringLiteral(","), QStringLiteral(".")}, QDate(2026, 12, 16))
                .prepare(t, data);
        ReportPainter::writePdf(r, dir.filePath(QStringLiteral("spec.pdf")));
        pages = r.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(ReportPrepareAndPdf)->Unit(benchmark::kMillisecond);

// The same texts and lines, drawn with no engine between: one font per
// item, drawText and drawLine at the prepared places.
void ReportBarePdfWriter(benchmark::State& state) {
    ensureGuiApplication();
    // Prepared once, outside the loop, so only the drawing is timed.
    const PreparedReport r =
        ReportEngine({QStringLiteral(","), QStringLiteral(".")}, QDate(2026, 12, 16))
            .prepare(specTemplate(), specificationOf(10000));
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter pdf(dir.filePath(QStringLiteral("bare.pdf")));
        // The page is sized in millimetres with no margins, so item places need no offset.
        pdf.setPageLayout(QPageLayout(QPageSize(r.pageSize, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        const double u = ReportFonts::unitsPerMm;
        // Item places in millimetres are multiplied by u, and this scale turns those units back
        // into device pixels; at 1200 dpi, one millimetre comes to about 47.2 pixels.
        p.scale(pdf.resolution() / 25.4 / u, pdf.resolution() / 25.4 / u);
        // The writer's own DPI is passed so that font sizes match the device being drawn on.
        const double dpi = pdf.logicalDpiY();
        for (int page = 0; page < r.pageCount(); ++page) {
            // The writer starts with one page open, so newPage is called only between pages.
            if (page > 0) {
                pdf.newPage();
            }
            for (const PreparedItem& item : r.pages[page].items) {
                const QRectF box(item.rect.x() * u, item.rect.y() * u, item.rect.width() * u,
                                 item.rect.height() * u);
                if (item.kind == PreparedItem::Kind::Line) {
                    p.drawLine(box.topLeft(), box.bottomRight());
                } else {
                    p.setFont(ReportFonts::font(item.fontFamily, item.fontSize, item.bold,
                                                item.italic, dpi));
                    p.drawText(box, static_cast<int>(item.align), item.text);
                    // The whole box is drawn whenever any side of the frame is set.
                    if (item.frame.any()) {
                        p.drawRect(box);
                    }
                }
            }
        }
    }
}
BENCHMARK(ReportBarePdfWriter)->Unit(benchmark::kMillisecond);

}  // namespace
