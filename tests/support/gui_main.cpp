// Widget tests run on Qt's offscreen platform with the program's own
// application object, so escaping exceptions behave as in the program.
#include <gtest/gtest.h>

#include <QFile>

#include <QDir>
#include <QTemporaryDir>

#include "gui/app/OrvaksApplication.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    ::testing::InitGoogleTest(&argc, argv);
    OrvaksApplication app(argc, argv);
    app.setDefaultErrorHandler(
        [](const QString& text) { ADD_FAILURE() << "error box: " << text.toStdString(); });
    return RUN_ALL_TESTS();
}
