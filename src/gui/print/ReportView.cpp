/*
 * Shows a prepared report as a column of white pages on a grey ground inside a scroll area.
 * ReportView holds the report pointer and the zoom; the inner Pages widget takes its size from
 * them and draws. setReport and setZoom both resize that widget through relayout, and pageSize
 * turns the report's millimetre page size into screen pixels at the current zoom, the same scale
 * paintEvent uses to draw.
 */
#include "gui/print/ReportView.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "core/report/ReportPainter.h"

namespace {
// Pixels of grey around and between pages.
constexpr int gap = 12;
}

class ReportView::Pages final : public QWidget {
public:
    explicit Pages(ReportView* view) : QWidget(view), view_(view) {}

    void relayout() {
        const QSize page = view_->pageSize();
        const int count = view_->report_ ? view_->report_->pageCount() : 0;
        // Width is one page plus a gap each side; height stacks each page with a gap below it plus
        // one gap on top: three 1000-pixel pages give 3*1012+12 = 3048.
        resize(page.width() + 2 * gap, count * (page.height() + gap) + gap);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(128, 128, 128));
        if (!view_->report_) {
            return;
        }
        const QSize page = view_->pageSize();
        const double dotsPerMm = logicalDpiX() / 25.4 * view_->zoom_ / 100.0;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < view_->report_->pageCount(); ++i) {
            const QRect box(gap, gap + i * (page.height() + gap), page.width(), page.height());
            // Pages outside the repainted rectangle are skipped, so scrolling draws only the pages
            // in sight.
            if (!box.intersects(event->rect())) {
                continue;
            }
            // A dark copy offset by 3 pixels, drawn first, shows as a shadow right of and below
            // the white page.
            p.fillRect(box.translated(3, 3), QColor(80, 80, 80));
            p.fillRect(box, Qt::white);
            p.save();
            p.translate(box.topLeft());
            // Clipped to the page so nothing drawn past its edges spills onto the ground.
            p.setClipRect(QRect(QPoint(0, 0), box.size()));
            ReportPainter::paint(view_->report_->pages[i], p, dotsPerMm);
            p.restore();
        }
    }

private:
    ReportView* view_;
};

ReportView::ReportView(QWidget* parent) : QScrollArea(parent), pages_(new Pages(this)) {
    setObjectName(QStringLiteral("frPreview1"));
    setWidget(pages_);
    // Not resizable: the scroll area keeps the size relayout sets, so the scroll bars follow the
    // pages.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Dark);
}

void ReportView::setReport(const PreparedReport* report) {
    report_ = report;
    pages_->relayout();
}

void ReportView::setZoom(int percent) {
    zoom_ = percent;
    pages_->relayout();
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Home) {
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
            return;
        }
        if (event->key() == Qt::Key_End) {
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
            return;
        }
    }
    QScrollArea::keyPressEvent(event);
}

QSize ReportView::pageSize() const {
    if (!report_) {
        return {};
    }
    // At 96 logical dpi and zoom 100 this is about 3.78 pixels per mm, so a 210 mm wide page is
    // 794 pixels.
    const double dotsPerMm = logicalDpiX() / 25.4 * zoom_ / 100.0;
    return {qRound(report_->pageSize.width() * dotsPerMm),
            qRound(report_->pageSize.height() * dotsPerMm)};
}
