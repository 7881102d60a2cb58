/*
 * Checks a printer name against the printers the system lists, explains in the user's words why
 * printing cannot go ahead, looks up a paper size by name, and sends chosen pages of a prepared
 * report to a printer. Each function asks QPrinterInfo afresh, so a printer added or removed while
 * the program runs is seen on the next call. print checks the printer first, then draws each page
 * through ReportPainter at the printer's resolution, and turns every refusal into an Error naming
 * the printer.
 */
#include "gui/print/ReportPrinter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/report/ReportPainter.h"

namespace ReportPrinter {

// An empty name is rejected before the list is read, so it never counts as installed.
bool isInstalled(const QString& printer) {
    return !printer.isEmpty() && QPrinterInfo::availablePrinterNames().contains(printer);
}

QString zastoNeStampa(const QString& printer, Namena namena) {
    if (isInstalled(printer)) {
        return {};
    }
    // The PDF hint ends every message, whatever the cause.
    const QString pdf = ui(" Izveštaj možete sačuvati kao PDF.");
    // With no printers at all, choosing another printer would not help, so only the PDF hint
    // follows.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        return ui("Nijedan štampač nije instaliran, pa štampa nije moguća.") + pdf;
    }
    const QString izbor =
        namena == Namena::Virmani
            ? ui(" Izaberite štampač: kartica „Opcije“, grupa „Virmana“, polje „Štampač“.")
            : ui(" Izaberite štampač: kartica „Opcije“, grupa „Specifikacija“, polje „Štampač“.");
    if (printer.isEmpty()) {
        return ui("Štampač nije izabran.") + izbor + pdf;
    }
    return ui("Štampač „%1“ nije instaliran na ovom računaru.").arg(printer) + izbor + pdf;
}

std::optional<QSizeF> paperSize(const QString& printer, const QString& paper) {
    if (paper.isEmpty()) {
        return std::nullopt;
    }
    // Matched by the name exactly as the printer lists it; a printer name the system does not know
    // gives no sizes and so no paper.
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes()) {
        if (size.name() == paper) {
            return size.size(QPageSize::Millimeter);
        }
    }
    return std::nullopt;
}

void print(const PreparedReport& report, const std::vector<int>& pages, int copies,
           const QString& printer) {
    if (!isInstalled(printer)) {
        throw Error(printer.isEmpty() ? ui("Štampač za izveštaje nije izabran (Opcije → Štampač).")
                                      : ui("Štampač „%1“ nije instaliran.").arg(printer));
    }
    QPrinter out(QPrinter::HighResolution);
    out.setPrinterName(printer);
    out.setDocName(report.title);
    // Full page with zero margins: the report's coordinates start at the paper's corner, not
    // inside the printable area.
    out.setFullPage(true);
    out.setPageSize(QPageSize(report.pageSize, QPageSize::Millimeter));
    out.setPageOrientation(QPageLayout::Portrait);
    out.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&out)) {
        throw Error(ui("Štampač „%1“ ne prihvata štampu.").arg(printer));
    }
    // Dots per inch over 25.4 gives dots per millimetre, the unit the report's pages use; at 600
    // dpi that is about 23.6.
    const double dotsPerMm = out.resolution() / 25.4;
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (const int page : pages) {
            // A new sheet before every page but the first, across copies too, so copies follow one
            // another in one job: pages {1,3} with 2 copies print 1,3,1,3.
            if (!first && !out.newPage()) {
                painter.end();
                throw Error(ui("Štampa na štampaču „%1“ je prekinuta.").arg(printer));
            }
            first = false;
            // Page numbers count from 1, so page 1 is the first entry of report.pages.
            ReportPainter::paint(report.pages.at(page - 1), painter, dotsPerMm);
        }
    }
    // A failing end is reported as an unfinished print rather than passing silently.
    if (!painter.end()) {
        throw Error(ui("Štampa na štampaču „%1“ nije završena.").arg(printer));
    }
}

}  // namespace ReportPrinter
