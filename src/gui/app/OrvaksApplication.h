#pragma once

#include <QApplication>
#include <functional>

#include "gui/app/Prevodi.h"

// An exception that escapes an event handler is shown to the user with its
// text; the rest of that handler is skipped and the program goes on.
class OrvaksApplication final : public QApplication {
    Q_OBJECT
public:
    OrvaksApplication(int& argc, char** argv);

    using ErrorHandler = std::function<void(const QString&)>;
    // Where the error text goes; an empty handler falls back to the default.
    void setErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }
    // Without one, Qt's own message box.
    void setDefaultErrorHandler(ErrorHandler handler) { default_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

    // The interface in Cyrillic: the program's texts and Qt's own. Before
    // any window is made; the data is never transliterated.
    void postaviCirilicu() { prevodi_.postaviCirilicu(); }

private:
    void report(const QString& text);

    Prevodi prevodi_;
    ErrorHandler handler_;
    ErrorHandler default_;
    bool reporting_ = false;
};
