#pragma once

#include <QCoreApplication>

#include "gui/app/OrvaksApplication.h"
#include "support/ScriptedPrompts.h"

// While it lives, errors escaping a handler reach the user through the
// scripted prompts as "Greška" boxes, as in the program.
class ErrorsToPrompts {
public:
    explicit ErrorsToPrompts(ScriptedPrompts& prompts) {
        app()->setErrorHandler(
            [&prompts](const QString& text) { prompts.error(QStringLiteral("Greška"), text); });
    }
    ~ErrorsToPrompts() { app()->setErrorHandler({}); }
    ErrorsToPrompts(const ErrorsToPrompts&) = delete;
    ErrorsToPrompts& operator=(const ErrorsToPrompts&) = delete;

private:
    static OrvaksApplication* app() {
        return qobject_cast<OrvaksApplication*>(QCoreApplication::instance());
    }
};
