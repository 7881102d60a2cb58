#include "gui/app/OrvaksApplication.h"

#include <QMessageBox>

#include "gui/common/ErrorBoundary.h"

OrvaksApplication::OrvaksApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("ORVAKS"));
    setApplicationDisplayName(QStringLiteral("ORVAKS"));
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
        QMessageBox::critical(activeWindow(), QStringLiteral("Greška"), text);
    }
    reporting_ = false;
}
