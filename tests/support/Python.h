#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Debian's own interpreter, which sees python3-openpyxl and python3-xlwt
// (a python3 earlier on PATH may not).
inline const QString pythonProgram = QStringLiteral("/usr/bin/python3");

struct PythonRun {
    int code = -1;
    QString output;  // standard output and error
};

// Runs a script given as text; args reach it as sys.argv[1:].
inline PythonRun runPython(const QString& script, const QStringList& args = {}) {
    QProcess p;
    p.start(pythonProgram, QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Whether the spreadsheet modules the fixtures are made with are there.
inline bool pythonHasSpreadsheets() {
    return runPython(QStringLiteral("import openpyxl, xlwt")).code == 0;
}
