#include <QCoreApplication>
#include <cstdio>

#include "app/Program.h"
#include "gui/app/OrvaksApplication.h"
#include "gui/common/QtPrompts.h"

namespace {
// Without a display Qt would abort with a page of plugin errors.
bool imaEkrana() {
#if defined(Q_OS_LINUX)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}
}  // namespace

int main(int argc, char** argv) {
    if (!imaEkrana()) {
        std::fputs(
            "ORVAKS: nema ekrana (DISPLAY nije postavljen); pokrenite program u grafičkom "
            "okruženju ili pod Xvfb.\n",
            stderr);
        return 2;
    }
    OrvaksApplication app(argc, argv);
    QtPrompts prompts;
    app.setErrorHandler(
        [&prompts](const QString& text) { prompts.error(QStringLiteral("Greška"), text); });

    Program program(QCoreApplication::applicationDirPath(), prompts);
    prompts.setParentWindow(&program.Pocetna);
    if (!program.Pocetna.FormCreate()) {
        return 1;
    }
    program.Pocetna.show();
    return app.exec();
}
