/*
 * Draws a nine-bar chart of cheque amounts. Bar 0 is the overdue total from
 * Pregled::Nedelje::kasni, and bars 1 to 8 are the weekly amounts in iznosi, each week starting 7
 * days after the previous one, counted from the stored date. postavi stores both inputs and
 * schedules a repaint. paintEvent scales every bar to the largest value. The tool-tip handler uses
 * the same column geometry from kolona, so hovering a bar shows opis for exactly the bar drawn
 * there.
 */
#include "gui/overview/GrafikonDospeca.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "core/common/Natpis.h"

namespace {

// One overdue bar plus eight weekly bars; vrednost, natpis, opis and kolona all take indices 0 to
// 8.
constexpr int brojStubova = 9;
constexpr int naslovVisina = 20;
constexpr int natpisVisina = 18;
constexpr int vrednostVisina = 16;

// Whole dinars with digit groups: a bar's label must fit its column.
QString celiDinari(double value) {
    const Format::Separators s = Format::regionalSeparators();
    // Rounds before formatting, so the three characters cut at the end (one separator and two
    // digits) hold no lost fraction; e.g. 1234.6 is formatted as 1235 before the cut.
    QString text = Format::iznos(std::round(value), s);
    return text.left(text.size() - 1 - 2);
}

}  // namespace

GrafikonDospeca::GrafikonDospeca(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrafikonDospeca"));
    // paintEvent first fills the whole rect with the Base colour, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GrafikonDospeca::postavi(const Pregled::Nedelje& nedelje, const QDate& danas) {
    nedelje_ = nedelje;
    danas_ = danas;
    update();
}

double GrafikonDospeca::vrednost(int stub) const {
    // Stub 3 reads iznosi[2], the third week.
    return stub == 0 ? nedelje_.kasni : nedelje_.iznosi[stub - 1];
}

QString GrafikonDospeca::natpis(int stub) const {
    if (stub == 0) {
        return ui("Kasni");
    }
    // Stub 3 starts 14 days after danas_, shown as day and month.
    return danas_.addDays(7 * (stub - 1)).toString(QStringLiteral("dd.MM."));
}

QString GrafikonDospeca::opis(int stub) const {
    const QString iznos = Format::iznos(vrednost(stub)) + QStringLiteral(" RSD");
    if (stub == 0) {
        return ui("Dospeli nerealizovani čekovi (pre ") + Format::datum(danas_) +
               QStringLiteral("): ") + iznos;
    }
    // A week runs seven days inclusive, od through od plus 6.
    const QDate od = danas_.addDays(7 * (stub - 1));
    return ui("Dospeva od ") + Format::datum(od) + ui(" do ") + Format::datum(od.addDays(6)) +
           QStringLiteral(": ") + iznos;
}

QSize GrafikonDospeca::sizeHint() const {
    return {600, 150};
}

QSize GrafikonDospeca::minimumSizeHint() const {
    return {360, 72};
}

QRect GrafikonDospeca::kolona(int stub) const {
    // The 16 pixels are an 8-pixel margin on each side; e.g. a widget 616 pixels wide gives
    // columns of 66, so stub 2 starts at x 140. Any remainder of the division stays empty on the
    // right.
    const int sirina = (width() - 16) / brojStubova;
    return {8 + stub * sirina, 0, sirina, height()};
}

void GrafikonDospeca::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setRenderHint(QPainter::Antialiasing, false);

    QFont naslov = font();
    naslov.setBold(true);
    p.setFont(naslov);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(8, 2, width() - 16, naslovVisina), Qt::AlignLeft | Qt::AlignVCenter,
               ui("Nerealizovani čekovi po nedeljama dospeća (RSD)"));

    double najveci = 0;
    for (int s = 0; s < brojStubova; ++s) {
        najveci = std::max(najveci, vrednost(s));
    }
    // Room above the tallest bar for the title and its value label: 20 + 16 + 4 = 40 pixels from
    // the top.
    const int vrh = naslovVisina + vrednostVisina + 4;
    const int dno = height() - natpisVisina - 2;
    // With a height of 150 the baseline sits at 130 and bars may be up to 90 pixels tall; max(1,
    // ...) keeps the scale positive when the widget is squeezed.
    const int visina = std::max(1, dno - vrh);
    QFont mali = font();
    mali.setPointSizeF(std::max(7.0, font().pointSizeF() - 1));
    p.setFont(mali);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(8, dno, width() - 8, dno);
    for (int s = 0; s < brojStubova; ++s) {
        const QRect k = kolona(s);
        const double v = vrednost(s);
        // The largest value fills the full height; e.g. with visina 90 and a maximum of 200000, a
        // value of 50000 gets round(22.5) = 23 pixels. When every value is zero or less, no bar is
        // drawn.
        const int h = najveci > 0 ? static_cast<int>(std::round(visina * v / najveci)) : 0;
        // The bar takes the middle two thirds of its column.
        const QRect stub(k.left() + k.width() / 6, dno - h, k.width() * 2 / 3, h);
        const QColor boja = s == 0 ? QColor(204, 0, 0) : QColor(0, 82, 164);
        if (h > 0) {
            p.fillRect(stub, boja);
        }
        // The overdue bar's value is written in the bar's red, the others in the normal text
        // colour.
        p.setPen(s == 0 ? boja : palette().color(QPalette::Text));
        // The value label sits just above the bar's top, so it rises with the bar.
        p.drawText(QRect(k.left(), dno - h - vrednostVisina - 2, k.width(), vrednostVisina),
                   Qt::AlignHCenter | Qt::AlignBottom, celiDinari(v));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRect(k.left(), dno + 2, k.width(), natpisVisina),
                   Qt::AlignHCenter | Qt::AlignTop, natpis(s));
    }
}

bool GrafikonDospeca::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (int s = 0; s < brojStubova; ++s) {
            // Points in the side margins or in the leftover pixels belong to no column, and the
            // tip is hidden.
            if (kolona(s).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), opis(s), this);
                return true;
            }
        }
        QToolTip::hideText();
        // Returning true in both cases keeps the base class from showing a tool tip of its own.
        return true;
    }
    return QWidget::event(event);
}
