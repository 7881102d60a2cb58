/*
 * Writes each fuzz input over one file per process, named by pid and suffix, in /dev/shm if that
 * folder exists or else the temporary folder, and returns the path even when opening fails.
 */
#include "FuzzFile.h"

#include <unistd.h>
#include <QDir>
#include <QFile>

QString fuzzFile(const uint8_t* data, size_t size, const char* suffix) {
    static const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString path =
        QStringLiteral("%1/orvaks-fuzz-%2%3").arg(folder).arg(getpid()).arg(QLatin1String(suffix));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    return path;
}
