/*
 * A frameless tool window that stays on top and asks the user to wait while work runs on the
 * interface thread. prikazi centres it on the main window and paints it at once; zatvori hides it.
 * showEvent and hideEvent set and restore the application's wait cursor, and cursorSet_ pairs each
 * set with one restore. Pracenje switches the window into progress mode for its lifetime:
 * prikaziNapredak reveals the phase, bar and optional stop button and installs an application-wide
 * event filter, and sakrijNapredak undoes this. javi, called by the job, updates the text and bar,
 * pumps events and reports whether "Prekini" was clicked.
 */
#include "gui/app/Tucitavanje.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/Natpis.h"

Tucitavanje::Tucitavanje(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("ucitavanje"));
    setFixedWidth(360);
    // Auto-fill with a white Window colour gives the frameless window an opaque white background
    // instead of the style's default.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* label = new QLabel(ui("MOLIMO PRIČEKAJTE..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(20);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: red;"));
    // With zero blur and a (1,1) offset, the effect draws a sharp dark-red copy of the text one
    // pixel down and right, so the red caption looks raised.
    auto* raised = new QGraphicsDropShadowEffect(label);
    raised->setOffset(1, 1);
    raised->setBlurRadius(0);
    raised->setColor(QColor(128, 0, 0));
    label->setGraphicsEffect(raised);

    Faza = new QLabel(this);
    Faza->setObjectName(QStringLiteral("Faza"));
    Faza->setAlignment(Qt::AlignCenter);
    Traka = new QProgressBar(this);
    Traka->setObjectName(QStringLiteral("Traka"));
    Traka->setTextVisible(false);
    Prekini = new QPushButton(ui("Prekini"), this);
    Prekini->setObjectName(QStringLiteral("Prekini"));
    // The click only sets the flag and disables the button; the job learns of it from javi's
    // return value, and "Prekidanje..." stays because javi stops writing the phase once prekinuto_
    // is set.
    connect(Prekini, &QPushButton::clicked, this, [this] {
        prekinuto_ = true;
        Prekini->setEnabled(false);
        Faza->setText(ui("Prekidanje..."));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Faza);
    layout->addWidget(Traka);
    layout->addWidget(Prekini, 0, Qt::AlignHCenter);
    // The window starts in plain wait mode, with the progress parts hidden and a fixed 62-pixel
    // height.
    sakrijNapredak();
}

void Tucitavanje::prikazi() {
    // adjustSize runs first so that width() and height() are current for centring: a 360x62 window
    // over a main window centred at (800,500) goes to (620,469).
    adjustSize();
    if (mainWindow_) {
        const QRect frame = mainWindow_->geometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    // repaint paints synchronously, because the event loop may not run again before the work
    // begins.
    repaint();
}

void Tucitavanje::zatvori() {
    hide();
}

void Tucitavanje::prikaziNapredak(bool mozePrekid) {
    prekinuto_ = false;
    // sakrijNapredak fixed the height at 62; these two calls release it so adjustSize can grow the
    // window to fit the extra rows.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    Faza->setText(QString());
    Faza->show();
    // A 0..0 range turns the bar into a busy indicator until javi reports a total.
    Traka->setRange(0, 0);
    Traka->show();
    Prekini->setEnabled(true);
    Prekini->setVisible(mozePrekid);
    prikazi();
    qApp->installEventFilter(this);
}

void Tucitavanje::sakrijNapredak() {
    qApp->removeEventFilter(this);
    Faza->hide();
    Traka->hide();
    Prekini->hide();
    setFixedHeight(62);
}

bool Tucitavanje::eventFilter(QObject* watched, QEvent* event) {
    // While a job runs between repaints, only this window takes input; the
    // rest of the program is in the middle of the job.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Input aimed at anything but this window or its children is swallowed by returning
            // true, including events for objects that are not widgets. This keeps the main window
            // from reacting to clicks, keys or close requests while javi pumps events in the
            // middle of a job.
            if (!widget || (widget != this && !isAncestorOf(widget))) {
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tucitavanje::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The override cursor is a stack, so it is pushed only once per shown period, and hideEvent
    // pops exactly that one.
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

// The timer starts with the object. With a null window, javi only returns true, and the
// constructor and destructor touch nothing.
Tucitavanje::Pracenje::Pracenje(Tucitavanje* window, bool mozePrekid) : window_(window) {
    sat_.start();
    if (window_) {
        window_->prikaziNapredak(mozePrekid);
    }
}

// The destructor also runs when the job throws, so the filter is removed and the window hidden
// either way.
Tucitavanje::Pracenje::~Pracenje() {
    if (window_) {
        window_->sakrijNapredak();
        window_->zatvori();
    }
}

bool Tucitavanje::Pracenje::javi(const QString& faza, qint64 uradjeno, qint64 ukupno) {
    if (!window_) {
        return true;
    }
    // A few repaints a second: the job's own time is not spent on them.
    const qint64 sada = sat_.elapsed();
    // poslednji_ starts at -1, so the first call always paints. Calls within 100 ms of the last
    // paint skip processing events, so a pending click on "Prekini" is seen only at the next
    // paint.
    if (poslednji_ >= 0 && sada - poslednji_ < 100) {
        return !window_->prekinuto_;
    }
    poslednji_ = sada;
    if (!window_->prekinuto_) {
        const QLocale sr(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
        // With a total, the text reads e.g. "Čekovi: 1500 od 20000" with the Serbian locale's
        // digit grouping; with only a count it reads "phase: count"; with neither, only the phase.
        window_->Faza->setText(
            ukupno > 0 ? ui("%1: %2 od %3").arg(faza, sr.toString(uradjeno), sr.toString(ukupno))
            : uradjeno > 0 ? QStringLiteral("%1: %2").arg(faza, sr.toString(uradjeno))
                           : faza);
        if (ukupno > 0) {
            window_->Traka->setRange(0, 1000);
            // The range 0..1000 gives tenths of a percent. uradjeno is clamped to ukupno so the
            // bar never passes full: 1500 of 20000 gives 75.
            window_->Traka->setValue(
                static_cast<int>(std::min<qint64>(uradjeno, ukupno) * 1000 / ukupno));
        } else {
            window_->Traka->setRange(0, 0);
        }
    }
    // The text length changes between calls, so the window is resized to fit it.
    window_->adjustSize();
    // Processing events repaints the window and delivers the "Prekini" click; the event filter
    // drops everything aimed elsewhere.
    QCoreApplication::processEvents();
    return !window_->prekinuto_;
}
