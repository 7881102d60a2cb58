/*
 * Draws prepared pages and writes them as PDF. paint scales the painter so one logical unit is
 * 1/100 mm, then draws line items as strokes and text items as fill, clipped text and frame.
 * writePdf builds a PDF writer on a ReplacingFile with the report's page size and no margins,
 * paints the chosen pages, and replaces the target only once painting has ended without an error.
 */
#include "core/report/ReportPainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "core/common/Error.h"
#include "core/common/Natpis.h"
#include "core/common/ReplacingFile.h"
#include "core/report/ReportFonts.h"

namespace ReportPainter {

namespace {

// Millimetres to logical units: 12.5 mm becomes 1250.
QRectF units(const QRectF& mm) {
    const double u = ReportFonts::unitsPerMm;
    return {mm.x() * u, mm.y() * u, mm.width() * u, mm.height() * u};
}

// Each edge is drawn on its own, so any set of sides works; paint calls this after the text, so
// the frame lies over it.
void frame(QPainter& p, const PreparedItem& item) {
    const ReportTemplate::Frame& f = item.frame;
    if (!f.any()) {
        return;
    }
    QPen pen(item.color);
    pen.setWidthF(f.width * ReportFonts::unitsPerMm);
    p.setPen(pen);
    const QRectF r = units(item.rect);
    if (f.left) {
        p.drawLine(r.topLeft(), r.bottomLeft());
    }
    if (f.top) {
        p.drawLine(r.topLeft(), r.topRight());
    }
    if (f.right) {
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (f.bottom) {
        p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

}  // namespace

void paint(const PreparedPage& page, QPainter& painter, double dotsPerMm) {
    painter.save();
    painter.scale(dotsPerMm / ReportFonts::unitsPerMm, dotsPerMm / ReportFonts::unitsPerMm);
    // The font is sized for the painter's own resolution, so its points come out in logical units
    // like the layout's measurements.
    const double dpi = painter.device()->logicalDpiY();
    const double inset = ReportFonts::inset * ReportFonts::unitsPerMm;
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Line) {
            QPen pen(item.color);
            pen.setWidthF(item.lineWidth * ReportFonts::unitsPerMm);
            painter.setPen(pen);
            const QRectF r = units(item.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            continue;
        }
        const QRectF box = units(item.rect);
        if (item.fill.isValid()) {
            painter.fillRect(box, item.fill);
        }
        painter.setFont(
            ReportFonts::font(item.fontFamily, item.fontSize, item.bold, item.italic, dpi));
        painter.setPen(item.color);
        // Insets apply left and right only, as in textHeight's width.
        const QRectF inner = box.adjusted(inset, 0, -inset, 0);
        int flags = static_cast<int>(item.align);
        if (item.wrap) {
            flags |= Qt::TextWordWrap;
        }
        // A text longer than its box is cut at the box, never drawn over the
        // next column.
        painter.save();
        painter.setClipRect(box);
        painter.drawText(inner, flags, item.text);
        painter.restore();
        frame(painter, item);
    }
    painter.restore();
}

void writePdf(const PreparedReport& report, const QString& path, const std::vector<int>& pages) {
    ReplacingFile file(path);
    {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(report.title);
        pdf.setCreator(QStringLiteral("ORVAKS"));
        pdf.setPageLayout(QPageLayout(QPageSize(report.pageSize, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            throw Error(ui("PDF nije moguće napraviti."));
        }
        const double dotsPerMm = pdf.resolution() / 25.4;
        bool first = true;
        // Page numbers are 1-based; an empty list prints every page, and numbers past the last are
        // never visited.
        for (int n = 1; n <= report.pageCount(); ++n) {
            if (!pages.empty() && std::find(pages.begin(), pages.end(), n) == pages.end()) {
                continue;
            }
            // The writer starts on a page, so only later pages call newPage.
            if (!first) {
                pdf.newPage();
            }
            first = false;
            paint(report.pages[n - 1], painter, dotsPerMm);
        }
        painter.end();
    }
    // The inner scope has ended the painter and writer before the file replaces its target.
    file.replaceTarget();
}

}  // namespace ReportPainter
