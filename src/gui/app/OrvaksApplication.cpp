#include "gui/app/OrvaksApplication.h"

#include <QLocale>
#include <QMessageBox>

#include "core/common/Natpis.h"
#include "gui/common/ErrorBoundary.h"

OrvaksApplication::OrvaksApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: Qt would append " — ORVAKS" to every window title.
    setApplicationName(QStringLiteral("ORVAKS"));
    // Qt maps "sr_RS@latin" to Cyrillic; the program writes Serbian in Latin
    // letters whatever script the system names.
    if (QLocale::system().language() == QLocale::Serbian) {
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    }
    // Qt's own texts (button captions, the file dialog, edit menus) in Serbian.
    prevodi_.postaviLatinicu();
}

bool OrvaksApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (const auto error = failureOf([&] { handled = QApplication::notify(receiver, event); })) {
        report(*error);
    }
    return handled;
}

void OrvaksApplication::report(const QString& text) {
    // The error box runs its own event loop; a second failure inside it must
    // not stack boxes without end.
    if (reporting_) {
        return;
    }
    reporting_ = true;
    if (handler_) {
        handler_(text);
    } else if (default_) {
        default_(text);
    } else {
        QMessageBox::critical(activeWindow(), ui("Greška"), text);
    }
    reporting_ = false;
}
