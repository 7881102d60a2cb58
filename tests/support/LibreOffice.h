#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// LibreOffice headless as a real client of our files: converts a file into
// another format in a folder, with its own profile so runs do not collide.
// Empty when soffice is not installed or the conversion failed.
inline QString libreOfficeConvert(const QString& file, const QString& format,
                                  const QString& outDir) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        return {};
    }
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + outDir +
                          QStringLiteral("/lo-profile"),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                      QStringLiteral("--outdir"), outDir, file});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        return {};
    }
    const QString out =
        QDir(outDir).absoluteFilePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') +
                                      format.section(QLatin1Char(':'), 0, 0));
    return QFileInfo::exists(out) ? out : QString();
}

inline bool hasLibreOffice() {
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}
