#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// psql, the server's own client, as an independent reader and writer of a
// register: one command on a connection string (its user is the role it
// runs as), its output and whether it succeeded.
struct PsqlResult {
    bool ok = false;
    QString out;
    QString err;
};

inline PsqlResult psql(const QString& conninfo, const QString& command) {
    QProcess p;
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
             conninfo, QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}
