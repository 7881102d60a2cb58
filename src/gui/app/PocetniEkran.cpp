/*
 * Paints the start-up picture once, in memory, and hands it to QSplashScreen. The picture is a
 * blue band with the title, the name ORVAKS below it, a grey loading line and a one-pixel blue
 * border.
 */
#include "gui/app/PocetniEkran.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "core/common/Natpis.h"

namespace {

QPixmap slika() {
    QPixmap p(420, 150);
    p.fill(Qt::white);
    QPainter painter(&p);
    // The band is 56 pixels high; the title's rectangle spans the same 56 pixels, so AlignVCenter
    // centres the title in the band.
    painter.fillRect(0, 0, p.width(), 56, QColor(0, 82, 164));
    QFont naslov = painter.font();
    naslov.setBold(true);
    naslov.setPixelSize(20);
    painter.setFont(naslov);
    painter.setPen(Qt::white);
    painter.drawText(QRect(16, 0, p.width() - 32, 56), Qt::AlignVCenter | Qt::AlignLeft,
                     ui("EVIDENCIJA ČEKOVA GRAĐANA"));
    QFont ime = naslov;
    ime.setPixelSize(30);
    painter.setFont(ime);
    painter.setPen(QColor(0, 82, 164));
    painter.drawText(QRect(16, 64, p.width() - 32, 44), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("ORVAKS"));
    QFont tekst = naslov;
    tekst.setBold(false);
    tekst.setPixelSize(14);
    painter.setFont(tekst);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(16, 110, p.width() - 32, 30), Qt::AlignVCenter | Qt::AlignLeft,
                     ui("Učitavanje..."));
    painter.setPen(QColor(0, 82, 164));
    // width()-1 and height()-1 keep the outline's right and bottom edges inside the 420×150
    // pixmap.
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return p;
}

}  // namespace

PocetniEkran::PocetniEkran() : QSplashScreen(slika()) {
    setObjectName(QStringLiteral("PocetniEkran"));
}
