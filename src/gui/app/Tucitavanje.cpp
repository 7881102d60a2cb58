#include "gui/app/Tucitavanje.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

Tucitavanje::Tucitavanje(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("ucitavanje"));
    setFixedSize(320, 62);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* label = new QLabel(QStringLiteral("MOLIMO PRIČEKAJTE..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(20);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: red;"));
    auto* raised = new QGraphicsDropShadowEffect(label);
    raised->setOffset(1, 1);
    raised->setBlurRadius(0);
    raised->setColor(QColor(128, 0, 0));
    label->setGraphicsEffect(raised);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void Tucitavanje::prikazi() {
    if (mainWindow_) {
        const QRect frame = mainWindow_->geometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    repaint();
}

void Tucitavanje::zatvori() {
    hide();
}

void Tucitavanje::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
}

void Tucitavanje::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}
